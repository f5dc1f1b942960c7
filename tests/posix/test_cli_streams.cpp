// The real geninst-cli and its streams: a standard output that cannot take
// its results (a full device, a pipe whose reader has gone before the
// program writes, one whose reader goes after the first line, as head does),
// and a solution that is a stream without end.
#include "support/fed_pipe.h"
#include "support/programs.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using geninst::testing::ReadWholeFile;
using geninst::testing::TTempFolder;
using geninst::testing::TTestHost;

namespace {

struct TRun {
    int Exit = -1; // 128 + the signal for a program that a signal ended, as the shell says
    std::string Err;
};

// Starts geninst-cli with `arguments` and `output` as its standard output;
// `whileRunning` is called once it has started. The descriptors of the
// caller are closed in the program (made with O_CLOEXEC) but for `output`.
template <class TWhileRunning>
TRun RunWithOutput(const std::vector<std::string>& arguments, int output,
                   TWhileRunning whileRunning) {
    std::vector<char*> argv{const_cast<char*>(GENINST_CLI)};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    TTempFolder outputs;
    const std::string err = outputs.Path() + "err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output, 1);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT, 0600);
    TRun run;
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        whileRunning();
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        run.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.Err = ReadWholeFile(err);
    return run;
}

// A program folder with the sample data, and solutions for the instance of
// A=1 B=1 (one customer): one valid, one that visits it twice; and for H1,
// one whose table is far larger than a pipe holds.
class ProgramFolderWithSolutions : public ::testing::Test {
protected:
    void SetUp() override {
        Host.WriteFile(
            "Data/Data_From_Fendru.txt",
            ReadWholeFile(std::string(GENINST_SOURCE_DIR) + "/data/Data/Data_From_Fendru.txt"));
        Host.WriteFile("valid.sol", "Route #1: 1\n");
        Host.WriteFile("twice.sol", "Route #1: 1 1\n");
        std::string large;
        for (int route = 1; route <= 3000; ++route)
            large +=
                "Route #" + std::to_string(route) + ": " + std::to_string(1 + route % 200) + "\n";
        Host.WriteFile("large.sol", large);
    }

    std::vector<std::string> Check(const std::string& solution, bool json = false) const {
        std::vector<std::string> arguments{"--folder", Host.ProgramFolder(), "check"};
        if (solution == "large.sol") {
            arguments.push_back("H1");
        } else {
            for (const char* argument : {"--a", "1", "--b", "1"})
                arguments.push_back(argument);
        }
        for (const std::string& argument : {std::string("--sol"), Host.PathOf(solution),
                                            std::string("--capacity"), std::string("100")})
            arguments.push_back(argument);
        if (json) arguments.push_back("--json");
        return arguments;
    }

    TTestHost Host;
};

class StandardOutput : public ProgramFolderWithSolutions {};
class SolutionStream : public ProgramFolderWithSolutions {};

TEST_F(StandardOutput, OnAFullDeviceIsAFailureSaidOnStandardError) {
    const int full = open(geninst::testing::FullDevice, O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0) << geninst::testing::FullDevice;
    const std::string unwritten = "geninst-cli: cannot write standard output\n";
    const struct {
        std::vector<std::string> Arguments;
        int Exit;
    } cases[] = {
        {{"presets"}, 1},
        {{"--version"}, 1},
        {{"--folder", Host.ProgramFolder(), "generate", "H1"}, 1},
        // 1 would say "not valid": the check's outcome is unknown to the script.
        {Check("valid.sol"), 3},
        {Check("twice.sol"), 3},
        {Check("twice.sol", true), 3},
    };
    for (const auto& c : cases) {
        const TRun run = RunWithOutput(c.Arguments, full, [] {});
        EXPECT_EQ(run.Exit, c.Exit) << c.Arguments.back() << "\n" << run.Err;
        EXPECT_EQ(run.Err, unwritten) << c.Arguments.back();
    }
    close(full);
}

TEST_F(StandardOutput, WhoseReaderHasGoneEndsTheWritingButNotTheOutcome) {
    const struct {
        std::vector<std::string> Arguments;
        int Exit;
    } cases[] = {
        {{"presets"}, 0},
        {{"--folder", Host.ProgramFolder(), "generate", "H1"}, 0},
        {Check("valid.sol"), 0},
        {Check("twice.sol"), 1},
        {Check("missing.sol", true), 3},
    };
    for (const auto& c : cases) {
        int pipe[2];
        ASSERT_EQ(pipe2(pipe, O_CLOEXEC), 0);
        close(pipe[0]); // gone before anything is written
        const TRun run = RunWithOutput(c.Arguments, pipe[1], [] {});
        close(pipe[1]);
        EXPECT_EQ(run.Exit, c.Exit) << c.Arguments.back() << "\n" << run.Err;
        if (c.Exit != 3) {
            EXPECT_EQ(run.Err, "") << c.Arguments.back();
        }
    }
}

TEST_F(StandardOutput, WhoseReaderTakesTheFirstLineOnlyGetsTheVerdict) {
    // check ... | head -1, with a pipe of one page: the table does not fit.
    int pipe[2];
    ASSERT_EQ(pipe2(pipe, O_CLOEXEC), 0);
    ASSERT_GT(fcntl(pipe[1], F_SETPIPE_SZ, 4096), 0);
    std::string first;
    const TRun run = RunWithOutput(Check("large.sol"), pipe[1], [&] {
        close(pipe[1]);
        char c = 0;
        while (read(pipe[0], &c, 1) == 1 && c != '\n')
            first += c;
        close(pipe[0]);
    });
    EXPECT_EQ(first, "Route  Line  Customers    Load      Distance  Visits");
    EXPECT_EQ(run.Exit, 1) << "not valid: customers visited many times\n" << run.Err;
    EXPECT_EQ(run.Err, "");
}

} // namespace

namespace {

// geninst-cli `arguments` under a limit of `limitKiB` of address space (none
// under the sanitizers, whose shadow memory takes far more), in the C locale
// (no locale archive mapped into it), with `solution` as its descriptor 3;
// its standard output and error.
struct TLimitedRun {
    int Exit = -1;
    std::string Out, Err;
};

TLimitedRun RunLimited(const std::vector<std::string>& arguments, int solution, long limitKiB) {
#ifdef __SANITIZE_ADDRESS__
    limitKiB = 0;
#endif
    const std::string script =
        (limitKiB > 0 ? "ulimit -v " + std::to_string(limitKiB) + " || exit 99; " : "") +
        "LC_ALL=C exec \"$0\" \"$@\"";
    std::vector<std::string> words{"/bin/sh", "-c", script, GENINST_CLI};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    TTempFolder outputs;
    const std::string out = outputs.Path() + "out", err = outputs.Path() + "err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_adddup2(&actions, solution, 3);
    TLimitedRun run;
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        run.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.Out = ReadWholeFile(out);
    run.Err = ReadWholeFile(err);
    return run;
}

} // namespace

// A line longer than any solution's (64 MiB), here without end, ends the
// check with its "could not check" and the JSON of its failure, in less
// than twice the memory of that line.
TEST_F(SolutionStream, WithoutEndIsNotCheckedAndNotHeld) {
    using geninst::testing::TFedPipe;
    const std::string expected =
        "{\"valid\":false,\"problems\":[],\"error\":{\"file\":\"%s\",\"line\":%d,\"cause\":\"a "
        "line longer than 64 MiB\",\"hint\":\"no solution has lines so long: give the solver's "
        "solution file\"}}\n";
    const auto json = [&](const std::string& file, int line) {
        std::string text = expected;
        text.replace(text.find("%s"), 2, file);
        text.replace(text.find("%d"), 2, std::to_string(line));
        return text;
    };
    const struct {
        const char* Case;
        std::string Head;
        char Byte; // the line without end is made of it
        std::string Path;
        int Line;
    } cases[] = {
        {"/dev/zero", "", 0, "/dev/zero", 1},
        {"a route line without end", "Route #1: 1\n", ' ', "/dev/fd/3", 2},
        {"a line of letters without end", "", 'x', "/dev/fd/3", 1},
    };
    for (const auto& c : cases) {
        const TFedPipe pipe(c.Head, std::string(1 << 16, c.Byte), TFedPipe::Endless);
        const TLimitedRun run = RunLimited({"--folder", Host.ProgramFolder(), "check", "H1",
                                            "--capacity", "100", "--sol", c.Path, "--json"},
                                           pipe.ReadEnd(), 128 * 1024);
        EXPECT_EQ(run.Exit, 3) << c.Case << "\n" << run.Err;
        EXPECT_EQ(run.Out, json(c.Path, c.Line)) << c.Case;
        EXPECT_EQ(run.Err, "geninst-cli: " + c.Path + ", line " + std::to_string(c.Line) +
                               ": no solution has lines so long: give the solver's solution "
                               "file\na line longer than 64 MiB.\n")
            << c.Case;
    }
}
