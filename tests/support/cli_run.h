// geninst-cli's commands run inside the test, as the program runs them: the
// same library, its two outputs caught in strings.
#pragma once

#include "support/programs.h"

#include <string>
#include <vector>

namespace geninst::testing {

// geninst-cli `arguments`, run in `workingFolder` with the environment
// changed by `setEnvironment` as for RunProgram, and the built program's
// folder as the folder it is installed in. The working folder and the
// environment are given back afterwards.
TProgramResult RunCommandLine(const std::vector<std::string>& arguments,
                              const std::string& workingFolder = RootFolder,
                              const std::vector<std::string>& setEnvironment = {});

} // namespace geninst::testing
