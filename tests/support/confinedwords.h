// The words of a command line that a fuzz target makes up, made harmless as
// paths: whichever word the command line takes as a path, and wherever it
// takes it from, it names something inside one folder. The fuzz targets run
// as root in CI, so a made-up "--folder /" or "--output /etc/x" must not
// reach the system's folders. The rule is POSIX's, as the fuzz build is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace geninst::testing {

// `word` with no ".." in it (the second point of each pair becomes '_'), and
// with the slashes that start it, or that follow an '=' (where the parser
// starts an option's value), replaced by `root`, an absolute folder ending
// in '/' that has neither ".." nor '=' in it. A relative path is left
// relative: it names something below the working folder, which the caller
// makes `root`.
std::string ConfinedWord(std::string_view word, std::string_view root);

std::vector<std::string> ConfinedWords(const std::vector<std::string>& words,
                                       std::string_view root);

} // namespace geninst::testing
