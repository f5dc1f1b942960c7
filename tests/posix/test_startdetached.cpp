// StartDetached, which starts gnuplot's front end in place of the shell as
// the window does, and RunAndWait, which the command line runs it with.
#include "platform/programstart.h"
#include "support/programs.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace geninst;
using geninst::testing::TTempFolder;
using geninst::testing::WaitUntil;

namespace {

bool Exists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

// Splits at white space, so a path holding a blank would count as several words. A file that
// cannot be opened gives an empty list.
std::vector<std::string> Words(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// No child of ours is left, running or as a zombie.
bool NoChildLeft() {
    // With WNOHANG, waitpid gives 0 while a child still runs and a process id for a zombie, which
    // it reaps. Only -1 with ECHILD means that no child exists.
    return waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD;
}

} // namespace

TEST(StartDetached, RunsTheProgramWithItsParameterInTheWorkingFolderWithoutWaiting) {
    TTempFolder folder;
    const std::string& work = folder.Path();
    // The program waits for "go", which comes only after the call returned.
    std::ofstream(work + "probe.sh")
        << "echo \"$(pwd) $0 $# $$ $PPID $(cut -d' ' -f6 /proc/$$/stat)\" > probe.out\n"
           "while [ ! -e go ]; do sleep 0.05; done\n"
           "touch done\n";
    ASSERT_TRUE(StartDetached("/bin/sh", "probe.sh", work));
    EXPECT_TRUE(NoChildLeft()) << "the go-between is reaped, the program is not our child";
    ASSERT_TRUE(WaitUntil([&] { return Exists(work + "probe.out"); }));
    // Without "go" the script is still in its loop, so the call came back before the program's
    // end.
    EXPECT_FALSE(Exists(work + "done"));
    std::ofstream(work + "go").close();
    // The script creates "done" after its echo has finished, so probe.out is complete when it is
    // read below; the file's mere existence would not show that.
    ASSERT_TRUE(WaitUntil([&] { return Exists(work + "done"); }));

    // Six words in the order of the echo: working folder, script name, parameter count, process
    // id, parent's id and session id, which is the sixth field of /proc/PID/stat. The process id
    // at index 3 is not checked.
    const std::vector<std::string> seen = Words(work + "probe.out");
    ASSERT_EQ(seen.size(), 6u);
    // pwd prints no slash at the end, while the folder's path has one.
    EXPECT_EQ(seen[0] + "/", work);
    EXPECT_EQ(seen[1], "probe.sh");
    EXPECT_EQ(seen[2], "0") << "no other parameter";
    EXPECT_NE(seen[4], std::to_string(getpid()));
    EXPECT_NE(seen[5], std::to_string(getsid(0))) << "a session of its own";
}

TEST(StartDetached, ReportsWhatCouldNotBeStarted) {
    TTempFolder folder;
    // A newly created file has no execute permission, and without any execute bit even root cannot
    // run it.
    std::ofstream(folder.Path() + "plain.txt") << "not a program\n";
    const struct {
        const char* Case;
        std::string Program;
        std::string WorkingFolder;
    } cases[] = {
        {"missing program", folder.Path() + "wgnuplot", folder.Path()},
        {"not executable", folder.Path() + "plain.txt", folder.Path()},
        {"missing working folder", "/bin/true", folder.Path() + "missing/"},
    };
    for (const auto& c : cases) {
        // The third case names a program that exists, so that only the working folder can make it
        // fail.
        EXPECT_FALSE(StartDetached(c.Program, "genere.plt", c.WorkingFolder)) << c.Case;
        EXPECT_TRUE(NoChildLeft()) << c.Case;
    }
}

TEST(RunAndWait, RunsTheProgramInTheWorkingFolderToItsEnd) {
    TTempFolder folder;
    const std::string& work = folder.Path();
    // What the program leaves behind comes late: the call has waited for it.
    std::ofstream(work + "probe.sh") << "sleep 0.3\n"
                                        "echo \"$(pwd) $0 $#\" > probe.out\n"
                                        "exit 3\n";
    const TProgramRun run = RunAndWait("/bin/sh", "probe.sh", work);
    EXPECT_TRUE(run.Started);
    // A status other than 0 shows that the program's own exit status is passed on, not just
    // success.
    EXPECT_EQ(run.ExitStatus, 3);
    // Read without WaitUntil on purpose: the script writes the file only after its sleep, so it is
    // there only if the call waited.
    EXPECT_EQ(Words(work + "probe.out"),
              (std::vector<std::string>{work.substr(0, work.size() - 1), "probe.sh", "0"}))
        << "the working folder (without its last slash), the parameter and no other";
    EXPECT_TRUE(NoChildLeft());
}

TEST(RunAndWait, ReportsWhyAProgramCouldNotBeStarted) {
    TTempFolder folder;
    std::ofstream(folder.Path() + "plain.txt") << "not a program\n";
    const struct {
        std::string Program;
        std::string WorkingFolder;
        // The C library's messages for ENOENT and EACCES. A missing working folder gives the same
        // text as a missing program.
        const char* Failure;
    } cases[] = {
        {folder.Path() + "wgnuplot", folder.Path(), "No such file or directory"},
        {folder.Path() + "plain.txt", folder.Path(), "Permission denied"},
        {"/bin/true", folder.Path() + "missing/", "No such file or directory"},
    };
    for (const auto& c : cases) {
        const TProgramRun run = RunAndWait(c.Program, "genere.plt", c.WorkingFolder);
        EXPECT_FALSE(run.Started) << c.Program;
        EXPECT_EQ(run.Failure, c.Failure) << c.Program;
        EXPECT_TRUE(NoChildLeft());
    }
}

// geninst-cli ignores SIGPIPE, so that a reader that goes away ends only its
// writing; the programs it starts get the default back, as exec would keep
// the signal ignored.
TEST(ProgramStart, TheProgramHasTheDefaultSigpipeWhereTheCallerIgnoresIt) {
    TTempFolder folder;
    const std::string& work = folder.Path();
    // Prints the shell's mask of ignored signals in hexadecimal. The mv makes ignored.out appear
    // with its content complete, as WaitUntil looks only for the name.
    std::ofstream(work + "probe.sh") << "sed -n 's/^SigIgn:[[:space:]]*//p' /proc/$$/status"
                                        " > ignored.out.tmp && mv ignored.out.tmp ignored.out\n";
    // The handler is shared by the whole process, so the previous one is kept and set again at the
    // end.
    const auto before = std::signal(SIGPIPE, SIG_IGN);
    const struct {
        const char* Way;
        // Lambdas without captures convert to this plain function pointer, which is why the folder
        // is passed as a parameter.
        bool (*Start)(const std::string& work);
    } ways[] = {
        {"StartDetached",
         [](const std::string& in) { return StartDetached("/bin/sh", "probe.sh", in); }},
        {"RunAndWait",
         [](const std::string& in) { return RunAndWait("/bin/sh", "probe.sh", in).Started; }},
    };
    for (const auto& way : ways) {
        // Otherwise the second way would find the first one's file and pass without having written
        // anything.
        std::remove((work + "ignored.out").c_str());
        ASSERT_TRUE(way.Start(work)) << way.Way;
        ASSERT_TRUE(WaitUntil([&] { return Exists(work + "ignored.out"); })) << way.Way;
        const std::vector<std::string> mask = Words(work + "ignored.out");
        ASSERT_EQ(mask.size(), 1u) << way.Way;
        const unsigned long long ignored = std::stoull(mask[0], nullptr, 16);
        // Bit n - 1 of the mask stands for signal n. SIGPIPE is 13 on Linux, so bit 12 is tested:
        // a mask of 1000 would mean it is still ignored. The shift binds tighter than the &.
        EXPECT_EQ(ignored >> (SIGPIPE - 1) & 1, 0u) << way.Way << ": SigIgn " << mask[0];
    }
    std::signal(SIGPIPE, before);
}

// --verbose reaches the front end through the environment it is started
// with: the variable given replaces the caller's of that name in the
// program, the caller's other variables pass, and the caller's own
// environment stays as it was.
TEST(ProgramStart, TheVariablesGivenAreInTheProgramsEnvironmentAlone) {
    TTempFolder folder;
    const std::string& work = folder.Path();
    // The form ${NAME-unset} prints "unset" only for a variable that does not exist, so a lost
    // variable shows up as a word of its own.
    std::ofstream(work + "probe.sh")
        << "echo \"${GENINST_VERBOSE-unset} ${GENINST_PROBE_KEPT-unset}\""
           " > env.out.tmp && mv env.out.tmp env.out\n";
    // The caller's value differs from the one given below, so the output tells which of the two
    // reached the program.
    ASSERT_EQ(setenv("GENINST_VERBOSE", "0", 1), 0);
    ASSERT_EQ(setenv("GENINST_PROBE_KEPT", "kept", 1), 0);
    const TVariables verbose{{"GENINST_VERBOSE", "1"}};
    const struct {
        const char* Way;
        // An empty set leaves the caller's variables as they are, so the program then sees "0".
        TVariables Variables;
        std::vector<std::string> Seen;
    } cases[] = {
        {"StartDetached", verbose, {"1", "kept"}},
        {"RunAndWait", verbose, {"1", "kept"}},
        {"StartDetached", {}, {"0", "kept"}},
        {"RunAndWait", {}, {"0", "kept"}},
    };
    for (const auto& c : cases) {
        std::remove((work + "env.out").c_str());
        // Compared as a string, since == on two char pointers would compare addresses.
        const bool detached = std::string(c.Way) == "StartDetached";
        ASSERT_TRUE(detached ? StartDetached("/bin/sh", "probe.sh", work, nullptr, c.Variables)
                             : RunAndWait("/bin/sh", "probe.sh", work, c.Variables).Started)
            << c.Way;
        ASSERT_TRUE(WaitUntil([&] { return Exists(work + "env.out"); })) << c.Way;
        EXPECT_EQ(Words(work + "env.out"), c.Seen) << c.Way;
        // Checked after the program has run, so a value set in the caller by the start itself
        // would be noticed.
        EXPECT_STREQ(std::getenv("GENINST_VERBOSE"), "0") << c.Way << ": the caller's changed";
    }
    unsetenv("GENINST_VERBOSE");
    unsetenv("GENINST_PROBE_KEPT");
}
