// The table of command lines in tests/cli/usage.txt, shared by the systems:
// each case is read as this system sees it, and rewritten from the
// program's answers on this system alone (GENINST_RECORD=1), the other
// system's lines left as they are.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace geninst::testing {

// This system's prefix in the table: "posix" or "windows".
const char* UsageTableSystem();

// One line of a case: "out: ...", "err: ...", "exit N", with the system it
// belongs to ("" for both).
struct TUsageLine {
    std::string System;
    std::string Text;
};

struct TUsageCase {
    std::string Line; // the arguments, after "$ "
    std::vector<TUsageLine> Lines;

    // This system's answer as the table gives it, placeholders and all.
    std::string Out() const;
    std::string Err() const;
    int Exit() const;
};

struct TUsageTable {
    std::vector<std::string> Header; // the comment lines before the first case
    std::vector<TUsageCase> Cases;

    // The case of exactly `line`, or null.
    const TUsageCase* Find(const std::string& line) const;
};

// Reads the table; a line that belongs to no case's form fails the test.
// A line "out: {help of NAME}" stands for the out lines of the case
// "$ NAME --help" ("$ --help" for NAME geninst-cli), both systems', and is
// read as them.
TUsageTable ReadUsageTable(const std::string& path);

// What this system answered to a case.
struct TUsageAnswer {
    std::string Out, Err;
    int Exit = -1;
};

// A line of the table as the program says it (its placeholders filled in),
// and back.
using TUsageText = std::function<std::string(const std::string&)>;

// `old` with this system's lines made those of `answer`: a line both systems
// give stays shared, as it was written; one that only the other gives keeps
// or takes the other's prefix, one that only this system gives takes this
// one's (its placeholders put back by `placeholders`).
TUsageCase RecordedCase(const TUsageCase& old, const TUsageAnswer& answer, const TUsageText& filled,
                        const TUsageText& placeholders);

// Writes the table; a case whose out lines are one help's, in one run, gets
// that help's placeholder in their place.
void WriteUsageTable(const std::string& path, const TUsageTable& table);

// Whether the table is to be rewritten rather than checked: GENINST_RECORD=1.
bool RecordingUsage();

} // namespace geninst::testing
