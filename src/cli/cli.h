// geninst-cli's commands as a library: one command line parsed, one command
// run, its outcome said on the streams given. The program's main gives the
// process's standard output and error; the tests give strings.
#pragma once

#include "cli/output.h"

#include <string>
#include <vector>

namespace geninst::cli {

// Runs the command line `arguments` (in UTF-8, without the program's name). Exit status: 0 done, 1
// a failure (its text on `output.Err`, as the window's failure box would show it), or results that
// `output.Out` could not take, 2 wrong usage; check's are those of TExit (command.h).
// `installedFolder` is where the program is installed, the program folder unless --folder gives one
// or a per-user one stands for it.
int Run(const std::vector<std::string>& arguments, TOutput output,
        const std::string& installedFolder);

} // namespace geninst::cli
