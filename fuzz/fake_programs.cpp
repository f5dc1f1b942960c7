/*
 * Takes the place of the functions that start programs, so that no process is started. Each start
 * is recorded in one shared TFakePrograms, whose Outcome, read at that moment, decides the result
 * the caller sees.
 */
#include "fake_programs.h"

#include "platform/clock.h"
#include "platform/programstart.h"

namespace geninst {

namespace {

TProgramRun Recorded(const std::string& program, const std::string& parameter,
                     const std::string& workingFolder) {
    fuzz::TFakePrograms& fake = fuzz::FakePrograms();
    // Recorded before Outcome is looked at, so a start that fails is in Calls too.
    fake.Calls.push_back({program, parameter, workingFolder});
    if (!fake.Outcome.Started) return {false, 0, "No such file or directory"};
    return {true, fake.Outcome.ExitStatus, {}};
}

} // namespace

bool StartDetached(const std::string& program, const std::string& parameter,
                   const std::string& workingFolder, std::string* failure,
                   const TVariables& /*variables*/) {
    const TProgramRun run = Recorded(program, parameter, workingFolder);
    // A null failure is allowed; on success the string keeps its old content.
    if (!run.Started && failure) *failure = run.Failure;
    return run.Started;
}

TProgramRun RunAndWait(const std::string& program, const std::string& parameter,
                       const std::string& workingFolder, const TVariables& /*variables*/) {
    return Recorded(program, parameter, workingFolder);
}

TProgramRun RunFeeding(const std::string& program, const std::vector<std::string>& arguments,
                       std::string_view /*input*/, int /*errors*/) {
    // Only the first argument is kept: {"a", "b"} is recorded as "a", no arguments as an empty
    // parameter.
    return Recorded(program, arguments.empty() ? std::string() : arguments.front(), {});
}

std::string FindProgramOnPath(const std::string& name) {
    const fuzz::TFakePrograms& fake = fuzz::FakePrograms();
    // The flag answers for every name, and no separator is added between folder and name.
    return fake.Outcome.GnuplotOnPath ? fake.FakeBinFolder + name : std::string();
}

// The tests' moment: the dates written do not change from one run to the next.
TLocalDateTime LocalNow() {
    return {2006, 12, 20, 14, 30, 0};
}

} // namespace geninst

namespace geninst::fuzz {

TFakePrograms& FakePrograms() {
    // One object for the whole process: Calls and Outcome carry over until someone resets them.
    static TFakePrograms fake;
    return fake;
}

} // namespace geninst::fuzz
