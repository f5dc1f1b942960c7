#include "platform/grouprun.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace geninst {

namespace {

using TClock = std::chrono::steady_clock;

// Waits until the child has ended or `seconds` have passed (forever when
// negative), without reaping it: while it is a zombie its number stays
// taken, so the group's number cannot pass to another process before the
// group is ended. Returns whether it has ended.
bool WaitForEnd(pid_t child, int watch, double seconds) {
    const TClock::time_point until =
        TClock::now() + std::chrono::duration_cast<TClock::duration>(
                            std::chrono::duration<double>(seconds < 0 ? 0 : seconds));
    for (;;) {
        siginfo_t info{};
        if (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == child)
            return true;
        int wait = -1;
        if (seconds >= 0) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - TClock::now());
            if (left.count() <= 0) return false;
            wait = static_cast<int>(std::min<long long>(left.count() + 1, 1000 * 60));
        }
        if (watch >= 0) {
            pollfd ended{watch, POLLIN, 0};
            poll(&ended, 1, wait);
        } else {
            // Without a process descriptor: a look every 20 ms.
            const int step = wait < 0 ? 20 : std::min(wait, 20);
            const timespec pause{0, step * 1000000L};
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
    // A group of its own (number 0: the child's), and the signals that the
    // caller ignores (SIGPIPE) back to their defaults.
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGINT);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);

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
    if (!WaitForEnd(child, watch, limit)) {
        run.TimedOut = true;
        kill(-child, SIGTERM);
        WaitForEnd(child, watch, limits.GraceSeconds);
    }
    // Whatever of the group outlived its time is killed, the solver first
    // if it is still there. A group that has ended is no failure.
    if (run.TimedOut) kill(-child, SIGKILL);
    run.ExitStatus = Reap(child);
    run.WallSeconds = std::chrono::duration<double>(TClock::now() - start).count();
    if (watch >= 0) close(watch);
    return run;
}

} // namespace geninst
