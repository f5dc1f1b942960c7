// What the two plot commands share: the instance chosen for the title or
// the points, and the start of gnuplot's front end.
#pragma once

#include "cli/command.h"
#include "cli/instancechoice.h"
#include "cli/plotoutput.h"

namespace geninst::cli {

#ifdef _WIN32
// The host never waits here: the Windows gnuplot would keep the command
// waiting for the user. The flag stays for scripts that other systems share.
inline constexpr const char* NoWaitHelp =
    "return once gnuplot has started, as every plot command does on Windows (gnuplot writes "
    "the pictures, then waits for you in its window), so that the pictures are not checked";
#else
inline constexpr const char* NoWaitHelp =
    "return once gnuplot's front end has started, before the pictures are written, so that "
    "they are not checked (by default the command returns when they are complete, and fails "
    "when gnuplot did not write them)";
#endif

inline constexpr TArgument NoWaitArgument{
    .Name = "--no-wait", .ValueName = "", .Description = NoWaitHelp, .Kind = TArgumentKind::Flag};
inline constexpr TArgument PlotOutputArgument{
    .Name = "--output",
    .ValueName = "PREFIX",
    .Description = "copy the pictures to PREFIX.emf, PREFIX.png and PREFIX.gif (folders made "
                   "as needed) and print those paths; waits for gnuplot, and fails when it did "
                   "not write them",
    .Excludes = "--no-wait"};

// Both plot with PRESET, --a, --b, then NoWaitArgument, PlotOutputArgument
// and VerboseArgument; the solution adds --sol.
class TPlotCommand : public TCommand {
public:
    int Run(TCommandLineHost& host, const TGivenArguments& given) override;
    // The point table's: the plots are the window's.
    int32_t PointLimit() const override { return MaxPoints; }

protected:
    // The command of the plot module, ShowInstance or ShowSolution.
    virtual void Show(TCommandLineHost& host, const TGivenArguments& given, int32_t A,
                      int32_t B) = 0;
    // The pictures' name in tmp/, without extension.
    virtual const char* PictureName() const = 0;
};

} // namespace geninst::cli
