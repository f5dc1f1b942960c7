// Running a solver for an experiment: in a process group of its own (on
// Windows a job object), its output into a file, ended with everything it
// started once its time is up (posix_grouprun.cpp, win_grouprun.cpp).
#pragma once

#include "platform/file.h"

#include <string>
#include <vector>

namespace geninst {

struct TGroupRunLimits {
    double TimeoutSeconds = 0; // 0: no limit
    double GraceSeconds = 5;   // between the request to end and the kill
};

// How a run in a group went.
struct TGroupRun {
    bool Started = false;  // false: it could not be started; Failure says why
    int ExitStatus = 0;    // its exit status; 128 + signal when a signal ended it
    bool TimedOut = false; // its time was up and the group was ended
    // POSIX: the signal (SIGTERM, SIGINT, SIGHUP) that asked the caller to
    // end while the solver ran, passed on to the group, which was then ended
    // as at the timeout; 0 for none.
    int Signal = 0;
    double WallSeconds = 0;
    std::string Failure;
};

// Runs `arguments` (the program first, looked for on PATH where it holds no
// folder separator) in a new group, its standard input the null device and
// its standard output and error the open file `output`, and waits for it.
// When the time is up the whole group is asked to end (SIGTERM; on Windows
// the job is ended at once), and what is still in it after the grace is
// killed (SIGKILL), so that a solver's children do not outlive the run. On
// POSIX systems SIGTERM, SIGINT and SIGHUP sent to the caller meanwhile are
// passed on to the group in the same way.
TGroupRun RunInGroup(const std::vector<std::string>& arguments, platform::TFileHandle output,
                     const TGroupRunLimits& limits);

} // namespace geninst
