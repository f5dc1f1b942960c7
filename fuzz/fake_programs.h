// What the command-line target links in the place of the system's program
// start and clock: no program is ever started, each call is recorded, and
// the clock stands still. Linked before the platform library, these
// definitions keep its posix_programstart and posix_clock out of the
// program; were those linked too, the link would fail on the names defined
// twice.
#pragma once

#include <string>
#include <vector>

namespace geninst::fuzz {

struct TProgramCall {
    std::string Program;
    std::string Parameter; // the first one
    std::string WorkingFolder;
};

// How the programs "went", the same for every call until set again.
struct TProgramOutcome {
    bool Started = true;
    int ExitStatus = 0;
    bool GnuplotOnPath = true; // FindProgramOnPath finds it in `FakeBinFolder`
};

struct TFakePrograms {
    TProgramOutcome Outcome;
    std::vector<TProgramCall> Calls;
    // Where FindProgramOnPath says the programs are, ending in '/'.
    std::string FakeBinFolder = "/nonexistent/";
};

TFakePrograms& FakePrograms();

} // namespace geninst::fuzz
