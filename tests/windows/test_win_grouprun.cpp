// RunInGroup on Windows: the solver's output and exit status, and at the
// timeout the end of its job, the processes it started with it.
#include "platform/grouprun.h"
#include "support/programs.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>

using namespace geninst;
using geninst::testing::ReadWholeFile;
using geninst::testing::TTempFolder;
using geninst::testing::WaitUntil;

namespace {

HANDLE CreateOutput(const std::string& path) {
    // CREATE_ALWAYS empties a file that is already there, and the share mode lets others read the
    // log while it is written.
    return CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0,
                       nullptr);
}

} // namespace

TEST(WinGroupRun, OutputAndExitStatus) {
    TTempFolder folder;
    const std::string output = folder.Path() + "out.log";
    const HANDLE file = CreateOutput(output);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const TGroupRun run = RunInGroup({GENINST_GROUPRUN_PROBE, "exit", "3"}, file, {30, 1});
    // The handle stays the caller's: RunInGroup gets it open, and the test closes it before
    // reading the log.
    CloseHandle(file);
    EXPECT_TRUE(run.Started) << run.Failure;
    EXPECT_FALSE(run.TimedOut);
    EXPECT_EQ(run.ExitStatus, 3);
    EXPECT_EQ(ReadWholeFile(output), "probe ran\r\n"); // the C runtime's text mode
}

TEST(WinGroupRun, TimeoutEndsTheSolverAndTheProcessItStarted) {
    TTempFolder folder;
    const std::string pidFile = folder.Path() + "child.pid";
    const HANDLE file = CreateOutput(folder.Path() + "out.log");
    const TGroupRun run = RunInGroup({GENINST_GROUPRUN_PROBE, "spawn", pidFile}, file, {1, 1});
    CloseHandle(file);
    EXPECT_TRUE(run.Started) << run.Failure;
    EXPECT_TRUE(run.TimedOut);
    const std::string pid = ReadWholeFile(pidFile);
    // Without this check an empty text would reach std::stoul, which throws.
    ASSERT_FALSE(pid.empty()) << "the probe started no child";
    const HANDLE child =
        OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, static_cast<DWORD>(std::stoul(pid)));
    // A null handle means that no process with this number could be opened, as when it is already
    // gone, and the test then has nothing to wait for.
    if (child) {
        // A process may take a moment to end after it is told to, hence a wait of up to ten
        // seconds instead of a single look.
        const bool ended = WaitForSingleObject(child, 10000) == WAIT_OBJECT_0;
        EXPECT_TRUE(ended) << "the solver's child still runs";
        // A child that outlived its job is ended here, so that a failed test leaves no process
        // running.
        if (!ended) TerminateProcess(child, 1);
        CloseHandle(child);
    }
}

TEST(WinGroupRun, AProgramThatIsNotThere) {
    TTempFolder folder;
    const HANDLE file = CreateOutput(folder.Path() + "out.log");
    const TGroupRun run = RunInGroup({folder.Path() + "missing.exe"}, file, {});
    CloseHandle(file);
    // A program that cannot be started is reported in the result, with a reason in Failure.
    EXPECT_FALSE(run.Started);
    EXPECT_FALSE(run.Failure.empty());
}
