// Starting a program: detached and not waited for, as the window starts
// gnuplot's front end, or run to its end, as the command line does so that
// the pictures are there when it returns (posix_programstart.cpp,
// win_programstart.cpp).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace geninst {

// What to install when no gnuplot is found, in the same words wherever it
// is said.
inline constexpr const char* GnuplotToInstall =
    "install gnuplot 5 on PATH (Debian: apt-get install gnuplot-qt on a desktop, which also "
    "shows the plot on screen, or gnuplot-nox on a server, for the pictures alone)";

// Variables that a program started gets in its environment on top of the
// caller's, replacing those of the same names: "NAME", "value". The
// caller's own environment stays as it is.
struct TVariable {
    std::string Name;
    std::string Value;
};
using TVariables = std::vector<TVariable>;

// Starts `program` with one parameter in `workingFolder`, without a shell
// and without waiting; leaves no zombie behind. Returns false when it could
// not be started, and then puts the system's reason into `failure` when one
// is given. On POSIX systems SIGPIPE is the default in the program even
// where the caller ignores it, here and in the programs run below.
bool StartDetached(const std::string& program, const std::string& parameter,
                   const std::string& workingFolder, std::string* failure = nullptr,
                   const TVariables& variables = {});

// How a program run to its end went.
struct TProgramRun {
    bool Started = false; // false: it could not be started; Failure says why
    int ExitStatus = 0;   // its exit status, when it was started
    std::string Failure;  // the system's reason when it could not be started
};

// Runs `program` with one parameter in `workingFolder`, without a shell, and
// waits until it has ended.
TProgramRun RunAndWait(const std::string& program, const std::string& parameter,
                       const std::string& workingFolder, const TVariables& variables = {});

#ifdef _WIN32
// StartDetached with `parentWindow` (a HWND) as the window that the start
// belongs to; the shell shows no message of its own when it fails.
bool StartDetachedFrom(void* parentWindow, const std::string& program, const std::string& parameter,
                       const std::string& workingFolder, std::string* failure);
#else
// Runs `program` with `arguments` in the working folder, `input` on its
// standard input and its standard output and error into the open file
// `output`, and waits for it. It gets none of the caller's standard streams,
// so what it leaves running (gnuplot's screen window) cannot hold them
// after the caller has ended. SIGPIPE is the default in the program even
// where the caller ignores it. A program ended by a signal has the exit
// status 128 + signal.
TProgramRun RunFeeding(const std::string& program, const std::vector<std::string>& arguments,
                       std::string_view input, int output);

// The program `name` as the shell would find it on PATH; empty when it is
// not there.
std::string FindProgramOnPath(const std::string& name);
#endif

} // namespace geninst
