// The plot commands of the real geninst-cli, through the front end and the
// real gnuplot, against screens that answer, keep silent or refuse: a
// screen that does not answer costs no minute, and no process that the plot
// started holds the caller's outputs once the command has returned.
#include "frontend/screen.h"
#include "support/fake_screens.h"
#include "support/program_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <random>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace geninst;
using namespace geninst::frontend;
using geninst::testing::RunProgram;
using geninst::testing::TFakeServer;
using geninst::testing::TFakeXDisplay;
using geninst::testing::TProgramFolder;
using geninst::testing::TServerManner;
using geninst::testing::TTempFolder;
namespace fs = std::filesystem;
using TClock = std::chrono::steady_clock;

namespace {

// The processes other than this one that have `inode`'s pipe open.
std::vector<pid_t> ProcessesHoldingPipe(ino_t inode) {
    const std::string name = "pipe:[" + std::to_string(inode) + "]";
    std::vector<pid_t> holders;
    std::error_code error;
    for (const auto& process : fs::directory_iterator("/proc", error)) {
        const std::string pid = process.path().filename();
        if (pid.find_first_not_of("0123456789") != std::string::npos ||
            pid == std::to_string(getpid()))
            continue;
        for (const auto& fd : fs::directory_iterator(process.path() / "fd", error)) {
            std::error_code unreadable;
            if (fs::read_symlink(fd.path(), unreadable).string() == name) {
                holders.push_back(std::stoi(pid));
                break;
            }
        }
    }
    return holders;
}

// The processes whose environment holds `variable` ("NAME=value").
std::vector<pid_t> ProcessesWithVariable(const std::string& variable) {
    std::vector<pid_t> found;
    std::error_code error;
    for (const auto& process : fs::directory_iterator("/proc", error)) {
        const std::string pid = process.path().filename();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string environment =
            geninst::testing::ReadWholeFile((process.path() / "environ").string());
        if (('\0' + environment).find('\0' + variable + '\0') != std::string::npos)
            found.push_back(std::stoi(pid));
    }
    return found;
}

std::string CommandOf(pid_t pid) {
    std::string name = geninst::testing::ReadWholeFile("/proc/" + std::to_string(pid) + "/comm");
    if (name.ends_with('\n')) name.pop_back();
    return name;
}

struct TPipedRun {
    int Exit = -1;
    std::string Out;
    std::string Err;
    // Both outputs reached their end: no process holds them any more.
    bool OutputsEnded = false;
    // What still held them when the time was up (each ended then).
    std::string Holders;
    // From the start to the command's end.
    double Seconds = 0;
};

// Runs `argv` with the environment changed as for RunProgram, its standard
// output and error into pipes that are read to their end, as a shell's
// `| tail` reads them. Whatever still holds them after `limit` is ended.
TPipedRun RunThroughPipes(const std::vector<std::string>& argv,
                          const std::vector<std::string>& setEnvironment,
                          std::chrono::seconds limit) {
    std::vector<std::string> environment = geninst::testing::ChildEnvironment(setEnvironment);
    std::vector<char*> envp, args;
    for (std::string& v : environment)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    TPipedRun run;
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0) return run;
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    const auto start = TClock::now();
    pid_t pid = -1;
    const bool started =
        posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(err[1]);
    struct stat outPipe {
    }, errPipe{};
    fstat(out[0], &outPipe);
    fstat(err[0], &errPipe);
    const auto deadline = start + limit;
    std::string* texts[] = {&run.Out, &run.Err};
    bool open[] = {true, true};
    while (started && (open[0] || open[1]) && TClock::now() < deadline) {
        pollfd ready[] = {{open[0] ? out[0] : -1, POLLIN, 0}, {open[1] ? err[0] : -1, POLLIN, 0}};
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now());
        if (poll(ready, 2, static_cast<int>(std::max<long>(left.count(), 0))) < 0 && errno != EINTR)
            break;
        for (int i = 0; i < 2; ++i) {
            if (!open[i] || ready[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t got = read(i == 0 ? out[0] : err[0], buffer, sizeof buffer);
            if (got > 0)
                texts[i]->append(buffer, static_cast<std::size_t>(got));
            else if (got == 0 || errno != EINTR)
                open[i] = false;
        }
    }
    run.OutputsEnded = started && !open[0] && !open[1];
    if (started && !run.OutputsEnded) {
        // The run's own processes, found by the pipes they hold.
        for (const ino_t inode : {outPipe.st_ino, errPipe.st_ino})
            for (const pid_t holder : ProcessesHoldingPipe(inode)) {
                run.Holders += CommandOf(holder) + " ";
                kill(holder, SIGKILL);
            }
    }
    if (started) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        run.Seconds = std::chrono::duration<double>(TClock::now() - start).count();
        run.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    close(out[0]);
    close(err[0]);
    return run;
}

std::string RandomCookie() {
    std::random_device random;
    std::string hex;
    for (int i = 0; i < 32; ++i)
        hex += "0123456789abcdef"[random() % 16];
    return hex;
}

// A virtual X display of the test's own, on a free display number, that
// takes one cookie; Xauthority files for it with that cookie and with
// another.
class TXvfb {
public:
    TXvfb() {
        if (!fs::exists("/usr/bin/Xvfb") || !fs::exists("/usr/bin/xauth")) {
            Missing_ = "Xvfb or xauth is missing (Debian packages xvfb, xauth)";
            return;
        }
        const std::string cookie = RandomCookie();
        // The server takes every cookie of its file, whatever display it is
        // filed under.
        if (RunProgram({"/usr/bin/xauth", "-f", Folder_.Path() + "server", "add", ":0",
                        "MIT-MAGIC-COOKIE-1", cookie},
                       Folder_.Path())
                .Exit != 0) {
            Missing_ = "xauth could not write the server's cookie";
            return;
        }
        int number[2];
        if (pipe2(number, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        const std::string log = Folder_.Path() + "log";
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawn_file_actions_adddup2(&actions, number[1], 3);
        const std::string server = Folder_.Path() + "server";
        // -noreset: a server that resets when its last client leaves turns
        // away the clients that come meanwhile.
        const char* argv[] = {"/usr/bin/Xvfb", "-displayfd", "3",           "-auth",
                              server.c_str(),  "-noreset",   "-nolisten",   "tcp",
                              "-screen",       "0",          "1024x768x24", nullptr};
        if (posix_spawn(&Pid_, argv[0], &actions, nullptr, const_cast<char**>(argv), environ) != 0)
            Pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(number[1]);
        // It writes its number once it takes connections.
        std::string text;
        pollfd ready{number[0], POLLIN, 0};
        char buffer[32];
        for (ssize_t got = 1; Pid_ > 0 && got > 0 && text.find('\n') == std::string::npos &&
                              poll(&ready, 1, 60000) == 1;) {
            got = read(number[0], buffer, sizeof buffer);
            if (got > 0) text.append(buffer, static_cast<std::size_t>(got));
        }
        close(number[0]);
        if (text.find('\n') == std::string::npos) {
            Missing_ = "Xvfb did not start: " + geninst::testing::ReadWholeFile(log);
            return;
        }
        Display_ = ":" + text.substr(0, text.find('\n'));
        for (const auto& [file, key] :
             {std::pair{Authority(), cookie}, {WrongAuthority(), RandomCookie()}})
            if (RunProgram(
                    {"/usr/bin/xauth", "-f", file, "add", Display_, "MIT-MAGIC-COOKIE-1", key},
                    Folder_.Path())
                    .Exit != 0)
                Missing_ = "xauth could not write a client's cookie";
    }
    ~TXvfb() {
        if (Pid_ <= 0) return;
        kill(Pid_, SIGTERM);
        int status = 0;
        while (waitpid(Pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    TXvfb(const TXvfb&) = delete;
    TXvfb& operator=(const TXvfb&) = delete;

    // Why there is none; empty when it runs.
    const std::string& Missing() const { return Missing_; }
    const std::string& Display() const { return Display_; }
    std::string Authority() const { return Folder_.Path() + "Xauthority"; }
    std::string WrongAuthority() const { return Folder_.Path() + "wrong"; }

private:
    TTempFolder Folder_;
    pid_t Pid_ = -1;
    std::string Display_;
    std::string Missing_;
};

// The three pictures of `name` in the folder's tmp/, whole enough to be
// gnuplot's.
void ExpectPictures(const TProgramFolder& folder, const std::string& name, const std::string& why) {
    const auto read = [&](const char* extension) {
        return geninst::testing::ReadWholeFile(folder.PathOf("tmp/" + name + extension));
    };
    const std::string png = read(".png"), gif = read(".gif"), emf = read(".emf");
    EXPECT_TRUE(png.starts_with("\x89PNG\r\n\x1A\n") && png.size() > 1000) << why << ": " << name;
    EXPECT_TRUE(gif.starts_with("GIF8") && gif.size() > 1000) << why << ": " << name;
    // An EMF begins with its header record, type 1.
    EXPECT_TRUE(emf.starts_with(std::string("\x01\0\0\0", 4)) && emf.size() > 1000)
        << why << ": " << name;
}

std::string PicturesPrinted(const TProgramFolder& folder, const std::string& name) {
    const std::string prefix = folder.PathOf("tmp/" + name);
    return prefix + ".emf\n" + prefix + ".png\n" + prefix + ".gif\n";
}

std::string NoScreen(const std::string& named) {
    return "wgnuplot: the screen named by " + named +
           " cannot be reached; the pictures are written without the screen plot\n";
}

// A value that marks the environment of one run, and so every process it
// starts.
std::string RunMark(const TProgramFolder& folder) {
    return "GENINST_TEST_RUN=" + folder.ProgramFolder();
}

} // namespace

TEST(PlotScreen, AScreenThatDoesNotAnswerCostsNoMinuteAndLeavesNoProcess) {
    if (!fs::exists("/usr/bin/gnuplot")) GTEST_SKIP() << "gnuplot is missing";
    const TFakeServer silentTcp(TServerManner::Silent);
    ASSERT_GT(silentTcp.Port(), 6000);
    const TFakeServer closingTcp(TServerManner::Closes);
    ASSERT_GT(closingTcp.Port(), 6000);
    const TFakeXDisplay silentLocal(TServerManner::Silent);
    ASSERT_GE(silentLocal.Server->Fd(), 0);
    TTempFolder runtime;
    const TFakeServer silentCompositor(runtime.Path() + "wayland-0", TServerManner::Silent);
    const TXvfb xvfb;

    const std::string tcpDisplay = "127.0.0.1:" + std::to_string(silentTcp.Port() - 6000);
    const std::string closingDisplay = "127.0.0.1:" + std::to_string(closingTcp.Port() - 6000);
    struct TCase {
        std::string Name;
        std::vector<std::string> Environment;
        std::string Command;
        std::string Err; // its end; before it, the server's refusal when it gave one
        bool Refused = false;
    };
    std::vector<TCase> cases = {
        {"a TCP listener that never answers",
         {"DISPLAY=" + tcpDisplay},
         "instance",
         NoScreen("DISPLAY ('" + tcpDisplay + "')")},
        {"a TCP listener that never answers",
         {"DISPLAY=" + tcpDisplay},
         "solution",
         NoScreen("DISPLAY ('" + tcpDisplay + "')")},
        {"a TCP server that closes at once",
         {"DISPLAY=" + closingDisplay},
         "instance",
         NoScreen("DISPLAY ('" + closingDisplay + "')")},
        {"a local socket that never answers",
         {"DISPLAY=" + silentLocal.Name()},
         "solution",
         NoScreen("DISPLAY ('" + silentLocal.Name() + "')")},
        {"a Wayland socket that never answers",
         {"DISPLAY", "WAYLAND_DISPLAY=wayland-0", "XDG_RUNTIME_DIR=" + runtime.Path()},
         "instance",
         NoScreen("WAYLAND_DISPLAY ('wayland-0')")},
    };
    // (Left out where Xvfb is not installed, as the window's test is.)
    if (xvfb.Missing().empty())
        cases.push_back({"an X server that refuses the cookie",
                         {"DISPLAY=" + xvfb.Display(), "XAUTHORITY=" + xvfb.WrongAuthority()},
                         "instance",
                         NoScreen("DISPLAY ('" + xvfb.Display() + "')"),
                         true});

    for (const TCase& c : cases) {
        TProgramFolder folder;
        const std::string why = c.Name + ", " + c.Command;
        std::vector<std::string> environment{"WAYLAND_DISPLAY", RunMark(folder)};
        environment.insert(environment.end(), c.Environment.begin(), c.Environment.end());
        const TPipedRun run =
            RunThroughPipes({GENINST_CLI, "--folder", folder.ProgramFolder(), c.Command, "H1"},
                            environment, std::chrono::seconds(20));
        EXPECT_TRUE(run.OutputsEnded) << why << ": still held by " << run.Holders;
        // A screen that does not answer cost a minute; the wait for one is a
        // second.
        EXPECT_LT(run.Seconds, 15) << why;
        EXPECT_EQ(run.Exit, 0) << why << ": " << run.Err;
        const std::string name = c.Command == "instance" ? "courbe" : "Solution";
        EXPECT_EQ(run.Out, PicturesPrinted(folder, name)) << why;
        if (c.Refused)
            EXPECT_TRUE(run.Err.starts_with("wgnuplot: the X server of DISPLAY ('" +
                                            xvfb.Display() + "') refused the connection: ") &&
                        run.Err.ends_with(c.Err) &&
                        std::count(run.Err.begin(), run.Err.end(), '\n') == 2)
                << why << ": " << run.Err;
        else
            EXPECT_EQ(run.Err, c.Err) << why;
        ExpectPictures(folder, name, why);
        // Without a screen the plot leaves nothing behind.
        EXPECT_EQ(ProcessesWithVariable(RunMark(folder)), std::vector<pid_t>()) << why;
    }
}

TEST(PlotScreen, ARealXServerIsAScreenWithItsCookieAndRefusesWithout) {
    const TXvfb xvfb;
    if (!xvfb.Missing().empty()) GTEST_SKIP() << xvfb.Missing();
    TTempFolder empty;
    const struct {
        const char* Name;
        std::string Authority;
        TXAnswer Answer;
    } cases[] = {
        {"its cookie", xvfb.Authority(), TXAnswer::Success},
        {"another cookie", xvfb.WrongAuthority(), TXAnswer::Failed},
        {"no Xauthority file", empty.Path() + "missing", TXAnswer::Failed},
    };
    for (const auto& c : cases) {
        const TXReply reply = AskXServer(xvfb.Display(), c.Authority, std::chrono::seconds(30));
        EXPECT_EQ(reply.Answer, c.Answer) << c.Name;
        // The server says why it refused.
        EXPECT_EQ(reply.Reason.empty(), c.Answer == TXAnswer::Success)
            << c.Name << ": " << reply.Reason;
    }
}

TEST(PlotScreen, AScreenThatAnswersKeepsItsPlotWindowAfterTheCommand) {
    if (!fs::exists("/usr/bin/gnuplot")) GTEST_SKIP() << "gnuplot is missing";
    const TXvfb xvfb;
    if (!xvfb.Missing().empty()) GTEST_SKIP() << xvfb.Missing();
    TProgramFolder folder;
    const TPipedRun run =
        RunThroughPipes({GENINST_CLI, "--folder", folder.ProgramFolder(), "instance", "H1"},
                        {"DISPLAY=" + xvfb.Display(), "XAUTHORITY=" + xvfb.Authority(),
                         "WAYLAND_DISPLAY", RunMark(folder)},
                        std::chrono::seconds(60));
    // The outputs end with the command, as `geninst-cli instance H1 | tail`
    // needs.
    EXPECT_TRUE(run.OutputsEnded) << "still held by " << run.Holders;
    EXPECT_EQ(run.Exit, 0) << run.Err;
    EXPECT_EQ(run.Out, PicturesPrinted(folder, "courbe"));
    EXPECT_EQ(run.Err.find("wgnuplot:"), std::string::npos) << run.Err;
    ExpectPictures(folder, "courbe", "on the screen");
    // gnuplot's window stays for the user to look at; the test ends it.
    std::string left;
    for (const pid_t process : ProcessesWithVariable(RunMark(folder))) {
        left += CommandOf(process) + " ";
        kill(process, SIGTERM);
    }
    EXPECT_EQ(left, "gnuplot_qt ");
}

TEST(PlotScreen, WhatGnuplotLeavesRunningHoldsNoneOfTheCallersOutputs) {
    // A gnuplot whose screen window stays behind, as gnuplot_qt does while
    // its X server keeps it waiting: it outlives the command.
    TTempFolder bin;
    std::ofstream(bin.Path() + "gnuplot") << "#!/bin/sh\n"
                                             "cat > /dev/null\n"
                                             "sleep 300 &\n"
                                             "echo 'gnuplot done' >&2\n";
    fs::permissions(bin.Path() + "gnuplot", fs::perms::owner_all);
    TProgramFolder folder;
    const TPipedRun run = RunThroughPipes(
        {GENINST_CLI, "--folder", folder.ProgramFolder(), "instance", "H1"},
        {"PATH=" + bin.Path() + ":/usr/bin:/bin", "DISPLAY", "WAYLAND_DISPLAY", RunMark(folder)},
        std::chrono::seconds(30));
    EXPECT_TRUE(run.OutputsEnded) << "still held by " << run.Holders;
    // What it says still reaches the caller.
    EXPECT_NE(run.Err.find("gnuplot done"), std::string::npos) << run.Err;
    std::string left;
    for (const pid_t process : ProcessesWithVariable(RunMark(folder))) {
        left += CommandOf(process) + " ";
        kill(process, SIGTERM);
    }
    EXPECT_EQ(left, run.OutputsEnded ? "sleep " : "") << "what gnuplot left is left running";
}
