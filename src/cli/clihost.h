// The host of geninst-cli: a process on this system whose messages go to
// standard error, one a line.
#pragma once

#include "platform/systemhost.h"

#include <string>

namespace geninst::cli {

class TCommandLineHost : public TSystemHost {
public:
    using TSystemHost::TSystemHost;

    void ShowMessage(const std::string& text) override;
    bool StartProgram(const std::string& program, const std::string& parameter,
                      const std::string& workingFolder) override;

    // What went wrong with the program last started, said for the user:
    // empty when it went well.
    const std::string& StartProblem() const { return StartProblem_; }

private:
    std::string StartProblem_;
};

} // namespace geninst::cli
