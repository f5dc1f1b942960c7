// How geninst-cli prints: each line about a problem starts with
// "geninst-cli: ", and every path it prints is absolute, with the system's
// folder separators.
#pragma once

#include <string>

namespace geninst::cli {

// One line about a problem on standard error, "geninst-cli: " first.
void SayProblem(const std::string& text);

// `path` as geninst-cli prints it: absolute (against the working folder),
// with the system's separators. Empty stays empty.
std::string PrintedPath(const std::string& path);

// A path that a command wrote or made, on standard output, one a line.
void PrintPath(const std::string& path);

} // namespace geninst::cli
