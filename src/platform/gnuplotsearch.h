// Where the gnuplot that the front end runs is found: the front end looks
// there, and the window looks the same way before it starts the front end,
// so that a missing gnuplot is said rather than nothing shown.
#pragma once

#include <string>
#include <vector>

namespace geninst {

struct TGnuplotSearch {
    std::string Found;               // the program; empty when none was found
    std::vector<std::string> Looked; // where it looked, in order, as the user reads it
};

// On POSIX systems "gnuplot" on PATH. On Windows GENINST_GNUPLOT when set,
// else gnuplot's usual install places (%ProgramFiles%, %ProgramFiles(x86)%,
// %LOCALAPPDATA%\Programs), else wgnuplot.exe or gnuplot.exe on PATH.
TGnuplotSearch FindGnuplot();

} // namespace geninst
