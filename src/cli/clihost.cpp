#include "cli/clihost.h"

#include <cstdio>

namespace geninst::cli {

void TCommandLineHost::ShowMessage(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
}

bool TCommandLineHost::StartProgram(const std::string& program, const std::string& parameter,
                                    const std::string& workingFolder) {
    StartProblem_.clear();
    const bool started = TSystemHost::StartProgram(program, parameter, workingFolder);
    if (!started) StartProblem_ = "could not start " + program;
    return started;
}

} // namespace geninst::cli
