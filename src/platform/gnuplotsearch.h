// Where the gnuplot that the front end runs is found: the front end looks
// there, and the window and the command line look the same way before they
// start the front end, so that a missing gnuplot is said rather than nothing
// shown.
#pragma once

#include <string>
#include <vector>

namespace geninst {

struct TGnuplotSearch {
    std::string Found;               // the program; empty when none was found
    std::vector<std::string> Looked; // where it looked, in order, as the user reads it
    std::string Chosen;              // the program GENINST_GNUPLOT names, where it is set
};

// On POSIX systems "gnuplot" on PATH. On Windows GENINST_GNUPLOT when set,
// else gnuplot's usual install places (%ProgramFiles%, %ProgramFiles(x86)%,
// %LOCALAPPDATA%\Programs), else wgnuplot.exe or gnuplot.exe on PATH.
TGnuplotSearch FindGnuplot();

// The program of the gnuplot `found` that runs a script without a window
// of its own: on Windows the console gnuplot.exe beside a wgnuplot.exe,
// elsewhere `found` itself.
std::string ConsoleGnuplot(const std::string& found);

// What every command says when the search found nothing: where it looked
// and how to install gnuplot, or that GENINST_GNUPLOT names no program.
std::string NoGnuplotText(const TGnuplotSearch& search);

} // namespace geninst
