#include "platform/grouprun.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace geninst {

namespace {

using TClock = std::chrono::steady_clock;

// The signal that asks this process to end while a solver runs, to be
// passed on to the solver's group: it is in a group of its own, so a
// Ctrl-C at the terminal or a job manager's SIGTERM would not reach it.
volatile sig_atomic_t Received = 0;

extern "C" void Receive(int signal) {
    Received = signal;
}

constexpr int PassedOn[] = {SIGTERM, SIGINT, SIGHUP};

// The handlers of PassedOn while it lives, the caller's again afterwards.
class TPassingOn {
public:
    TPassingOn() {
        Received = 0;
        struct sigaction action {};
        action.sa_handler = Receive;
        sigemptyset(&action.sa_mask);
        // A signal the caller ignores (nohup's SIGHUP) stays ignored.
        for (std::size_t i = 0; i < std::size(PassedOn); ++i) {
            sigaction(PassedOn[i], nullptr, &Before_[i]);
            if (Before_[i].sa_handler != SIG_IGN) sigaction(PassedOn[i], &action, nullptr);
        }
    }
    ~TPassingOn() {
        for (std::size_t i = 0; i < std::size(PassedOn); ++i)
            sigaction(PassedOn[i], &Before_[i], nullptr);
    }
    TPassingOn(const TPassingOn&) = delete;
    TPassingOn& operator=(const TPassingOn&) = delete;

private:
    struct sigaction Before_[std::size(PassedOn)];
};

enum class TWait { Ended, TimeUp, Asked };

// Waits until the child has ended, `seconds` have passed (forever when
// negative) or, when `asking` holds, this process is asked to end, without
// reaping the child: while it is a zombie its number stays taken, so the
// group's number cannot pass to another process before the group is ended.
TWait WaitForEnd(pid_t child, int watch, double seconds, bool asking) {
    const TClock::time_point until =
        TClock::now() + std::chrono::duration_cast<TClock::duration>(
                            std::chrono::duration<double>(seconds < 0 ? 0 : seconds));
    for (;;) {
        siginfo_t info{};
        if (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == child)
            return TWait::Ended;
        if (asking && Received != 0) return TWait::Asked;
        // A signal that comes just before the wait is seen after one step.
        int wait = 200;
        if (seconds >= 0) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - TClock::now());
            if (left.count() <= 0) return TWait::TimeUp;
            wait = static_cast<int>(std::min<long long>(left.count() + 1, wait));
        }
        if (watch >= 0) {
            pollfd ended{watch, POLLIN, 0};
            poll(&ended, 1, wait);
        } else {
            // Without a process descriptor: a look every 20 ms.
            const timespec pause{0, std::min(wait, 20) * 1000000L};
            nanosleep(&pause, nullptr);
        }
    }
}

int Reap(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

TGroupRun RunInGroup(const std::vector<std::string>& arguments, platform::TFileHandle output,
                     const TGroupRunLimits& limits) {
    TGroupRun run;
    if (arguments.empty()) {
        run.Failure = "no program to run";
        return run;
    }
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output, STDERR_FILENO);
    if (output > STDERR_FILENO) posix_spawn_file_actions_addclose(&actions, output);
    // A group of its own (number 0: the child's), and SIGPIPE, which
    // geninst-cli ignores, and SIGTERM, which ends it at its time, at their
    // defaults.
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);

    const TPassingOn passingOn;
    const TClock::time_point start = TClock::now();
    pid_t child = 0;
    const int failure = posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (failure != 0) {
        run.Failure = std::strerror(failure);
        return run;
    }
    run.Started = true;
    const int watch = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    const double limit = limits.TimeoutSeconds > 0 ? limits.TimeoutSeconds : -1;
    const TWait first = WaitForEnd(child, watch, limit, true);
    if (first != TWait::Ended) {
        run.TimedOut = first == TWait::TimeUp;
        run.Signal = first == TWait::Asked ? Received : 0;
        kill(-child, first == TWait::Asked ? run.Signal : SIGTERM);
        WaitForEnd(child, watch, limits.GraceSeconds, false);
        // Whatever of the group outlived the grace is killed, the solver
        // first if it is still there. A group that has ended is no failure.
        kill(-child, SIGKILL);
    }
    run.ExitStatus = Reap(child);
    run.WallSeconds = std::chrono::duration<double>(TClock::now() - start).count();
    if (watch >= 0) close(watch);
    return run;
}

} // namespace geninst
