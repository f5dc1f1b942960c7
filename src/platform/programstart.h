// Starting a program: detached and not waited for, as the window starts
// gnuplot's front end, or run to its end, as the command line does so that
// the pictures are there when it returns. Each platform has its own.
#pragma once

#include <string>

namespace geninst {

// Starts `program` with one parameter in `workingFolder`, without a shell
// and without waiting; leaves no zombie behind. Returns false when it could
// not be started.
bool StartDetached(const std::string& program, const std::string& parameter,
                   const std::string& workingFolder);

// How a program run to its end went.
struct TProgramRun {
    bool Started = false; // false: it could not be started; Failure says why
    int ExitStatus = 0;   // its exit status, when it was started
    std::string Failure;  // the system's reason when it could not be started
};

// Runs `program` with one parameter in `workingFolder`, without a shell, and
// waits until it has ended.
TProgramRun RunAndWait(const std::string& program, const std::string& parameter,
                       const std::string& workingFolder);

} // namespace geninst
