// The host of geninst-cli: a process on this system whose messages go to
// standard error, one a line, and which by default runs gnuplot's front end
// to its end, so that the pictures are there when a plot command returns.
#pragma once

#include "platform/systemhost.h"

#include <string>

namespace geninst::cli {

class TCommandLineHost : public TSystemHost {
public:
    using TSystemHost::TSystemHost;

    void ShowMessage(const std::string& text) override;
    void NoteCoordinateOutOfRange(const TCoordinateOutOfRange& coordinate) override;
    bool StartProgram(const std::string& program, const std::string& parameter,
                      const std::string& workingFolder) override;

    // false: programs are started detached, as the window starts them.
    void WaitForPrograms(bool wait) { Wait_ = wait; }
    // Whether the front end shows gnuplot's informational lines, through
    // the environment that the programs started inherit.
    void ShowGnuplotInformation(bool show);
    // What went wrong with the program last started, said for the user:
    // what happened and what to do. Empty when it went well.
    const std::string& StartProblem() const { return StartProblem_; }

private:
#ifdef _WIN32
    // The Windows gnuplot waits for the user at the script's last line, so a
    // command that waited for it would wait for the user too.
    bool Wait_ = false;
#else
    bool Wait_ = true;
#endif
    std::string StartProblem_;
};

} // namespace geninst::cli
