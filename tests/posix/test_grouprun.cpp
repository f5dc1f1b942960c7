// RunInGroup, which runs a suite's solver: its output in the file given, its
// exit status, and at the timeout the end of the solver and of every process
// it started, asked first and killed after the grace.
#include "platform/grouprun.h"
#include "support/programs.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace geninst;
using geninst::testing::ReadWholeFile;
using geninst::testing::TTempFolder;
using geninst::testing::WaitUntil;

namespace {

// Whether the process `pid` still runs: a zombie waiting for its parent has
// ended.
bool Runs(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    const std::size_t end = line.rfind(')');
    return end != std::string::npos && end + 2 < line.size() && line[end + 2] != 'Z';
}

pid_t PidIn(const std::string& path) {
    const std::string text = ReadWholeFile(path);
    return text.empty() ? 0 : static_cast<pid_t>(std::stol(text));
}

struct TRun {
    TGroupRun Run;
    std::string Output;
};

TRun RunScript(const TTempFolder& folder, const std::string& script, double timeout,
               double grace = 0.3) {
    const std::string output = folder.Path() + "out.log";
    const int file = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    EXPECT_GE(file, 0);
    TRun run;
    run.Run = RunInGroup({"/bin/sh", "-c", script}, file, {timeout, grace});
    close(file);
    run.Output = ReadWholeFile(output);
    return run;
}

} // namespace

TEST(GroupRun, OutputAndExitStatusOfASolverThatEnds) {
    TTempFolder folder;
    const TRun run =
        RunScript(folder, "echo out; echo err >&2; read x || echo no-input; exit 3", 30);
    EXPECT_TRUE(run.Run.Started);
    EXPECT_FALSE(run.Run.TimedOut);
    EXPECT_EQ(run.Run.ExitStatus, 3);
    EXPECT_EQ(run.Output, "out\nerr\nno-input\n");
    EXPECT_GE(run.Run.WallSeconds, 0);
}

TEST(GroupRun, TimeoutEndsTheSolverAndItsChildren) {
    const struct {
        const char* Name;
        const char* Script; // writes the pid of the child it leaves running into child.pid
        int Status;
    } cases[] = {
        // The shell waits for its child; both end at the request.
        {"asked", "sleep 300 & echo $! > child.pid; wait", 128 + SIGTERM},
        // The request is ignored, by the child too: both are killed after the grace.
        {"killed", "trap '' TERM; sleep 300 & echo $! > child.pid; while :; do sleep 1; done",
         128 + SIGKILL},
        // The solver ends at the request, its child ignores it and outlives it.
        {"outlived", "(trap '' TERM; sleep 300) & echo $! > child.pid; wait", 128 + SIGTERM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TTempFolder folder;
        const std::string script = "cd '" + folder.Path() + "' || exit 1; " + c.Script;
        const TRun run = RunScript(folder, script, 0.5);
        EXPECT_TRUE(run.Run.Started);
        EXPECT_TRUE(run.Run.TimedOut);
        EXPECT_EQ(run.Run.ExitStatus, c.Status);
        EXPECT_GE(run.Run.WallSeconds, 0.5);
        const pid_t child = PidIn(folder.Path() + "child.pid");
        ASSERT_GT(child, 0);
        // Once killed, the orphan waits for init to take it in.
        EXPECT_TRUE(WaitUntil([&] { return !Runs(child); })) << "the solver's child still runs";
        if (Runs(child)) kill(child, SIGKILL);
    }
}

TEST(GroupRun, AProgramThatIsNotThere) {
    TTempFolder folder;
    const int file =
        open((folder.Path() + "out.log").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    const TGroupRun run = RunInGroup({folder.Path() + "missing"}, file, {});
    close(file);
    EXPECT_FALSE(run.Started);
    EXPECT_EQ(run.Failure, "No such file or directory");
}

// geninst-cli run, asked to end while its solver runs (Ctrl-C at the
// terminal, a job manager's SIGTERM): the solver, in a group of its own that
// the signal does not reach, is ended with it, and the record says so.
TEST(GroupRun, ASignalToRunIsPassedOnToTheSolver) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        TTempFolder folder;
        const std::string pidFile = folder.Path() + "solver.pid";
        const std::string solution = folder.Path() + "a-1.sol";
        const std::vector<std::string> words = {
            GENINST_CLI,  "run",
            "--name",     "a",
            "--seed",     "1",
            "--instance", "i",
            "--solution", solution,
            "--",         "/bin/sh",
            "-c",         "echo $$ > '" + pidFile + "'; exec sleep 300"};
        std::vector<char*> argv;
        for (const std::string& word : words)
            argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGTERM);
        sigaddset(&defaults, SIGINT);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
        pid_t cli = 0;
        ASSERT_EQ(posix_spawn(&cli, argv[0], nullptr, &attributes, argv.data(), environ), 0);
        posix_spawnattr_destroy(&attributes);
        ASSERT_TRUE(WaitUntil([&] { return PidIn(pidFile) > 0; }));
        const pid_t solver = PidIn(pidFile);
        kill(cli, signal);
        int status = 0;
        waitpid(cli, &status, 0);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
        EXPECT_TRUE(WaitUntil([&] { return !Runs(solver); })) << "the solver still runs";
        if (Runs(solver)) kill(solver, SIGKILL);
        const std::string record = ReadWholeFile(folder.Path() + "a-1.run");
        EXPECT_NE(record.find("\nsignal=" + std::to_string(signal) + "\n"), std::string::npos)
            << record;
        EXPECT_NE(record.find("\ntimed_out=0\n"), std::string::npos) << record;
    }
}
