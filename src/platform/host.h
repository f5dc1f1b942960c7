// Everything a command needs from outside comes through this interface, so
// the window, the command line and the tests each give their own.
#pragma once

#include "base/localdatetime.h"
#include "base/regionalsettings.h"

#include <cstdint>
#include <string>

namespace geninst {

// Folder names end with this; programs' file names end with ProgramSuffix.
#ifdef _WIN32
constexpr char PathSeparator = '\\';
constexpr const char* ProgramSuffix = ".exe";
#else
constexpr char PathSeparator = '/';
constexpr const char* ProgramSuffix = "";
#endif

// A coordinate of the point set outside -300..300: point `Point` (from 1)
// of circle `Circle` (from 1), its coordinate 'X' or 'Y' and its value.
struct TCoordinateOutOfRange {
    int32_t Circle = 0;
    int32_t Point = 0;
    char Coordinate = 'X';
    double Value = 0;
};

class THost {
public:
    virtual ~THost() = default;

    // The folder of the running program, ending in PathSeparator.
    virtual std::string ProgramFolder() const = 0;
    virtual TLocalDateTime Now() const = 0;
    virtual const TRegionalSettings& RegionalSettings() const = 0;
    // The simple message box: the caller waits until it is dismissed.
    virtual void ShowMessage(const std::string& text) = 0;
    // Said just before the message "error" of such a coordinate, for a host
    // that can say more than the message box; the window says nothing more.
    virtual void NoteCoordinateOutOfRange(const TCoordinateOutOfRange&) {}
    // How many points of an instance made for the solvers lie outside
    // -300..300: one count in place of a message for each coordinate.
    virtual void NotePointsOutsideFrame(int32_t /*count*/) {}
    // Starts `program` with one parameter in `workingFolder`, detached and
    // not waited for. Returns false when it could not be started.
    virtual bool StartProgram(const std::string& program, const std::string& parameter,
                              const std::string& workingFolder) = 0;
};

} // namespace geninst
