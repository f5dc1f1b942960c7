// How geninst-cli prints: its results on one stream, its messages on the
// other; each line about a problem starts with "geninst-cli: ", and every
// path it prints is absolute, with the system's folder separators.
#pragma once

#include <ostream>
#include <string>

namespace geninst::cli {

// Where a command writes: its results (the paths it wrote, the presets, a
// check's report) to `Out`, its messages, failures and usage to `Err`.
struct TOutput {
    std::ostream& Out;
    std::ostream& Err;
};

// One line about a problem, "geninst-cli: " first.
void SayProblem(std::ostream& err, const std::string& text);

// `path` as geninst-cli prints it: absolute (against the working folder),
// with the system's separators. Empty stays empty.
std::string PrintedPath(const std::string& path);

// A path that a command wrote or made, one a line.
void PrintPath(std::ostream& out, const std::string& path);

} // namespace geninst::cli
