// The host of geninst-cli: a process on this system whose messages go to
// standard error, one a line, and which by default runs gnuplot's front end
// to its end, so that the pictures are there when a plot command returns.
#pragma once

#include "platform/posix_host.h"

#include <string>

namespace geninst::cli {

class TCommandLineHost : public TPosixHost {
public:
    using TPosixHost::TPosixHost;

    void ShowMessage(const std::string& text) override;
    bool StartProgram(const std::string& program, const std::string& parameter,
                      const std::string& workingFolder) override;

    // false: programs are started detached, as the window starts them.
    void WaitForPrograms(bool wait) { Wait_ = wait; }
    // What went wrong with the program last started, said for the user:
    // what happened and what to do. Empty when it went well.
    const std::string& StartProblem() const { return StartProblem_; }

private:
    bool Wait_ = true;
    std::string StartProblem_;
};

} // namespace geninst::cli
