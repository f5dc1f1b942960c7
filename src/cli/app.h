// geninst-cli's command line: the arguments parsed, one command run, its
// outcome said.
#pragma once

namespace geninst::cli {

// Exit status: 0 done, 1 a failure (its text on standard error, as the
// window's failure box would show it), 2 wrong usage.
int Run(int argc, char** argv);

} // namespace geninst::cli
