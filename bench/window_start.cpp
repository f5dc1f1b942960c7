// window_start [--offscreen] RUNS PROGRAM_A PROGRAM_B: starts each program
// RUNS times, in turn, and measures from the start until its window is
// shown. Prints the two medians in seconds.
//
// On the X display: until its first top-level window is mapped. Listening
// on the root window sees the map at once; no polling, so the figure has no
// sampling step in it. With --offscreen, on Qt's offscreen platform, where
// nothing is mapped: until the program waits in its event loop with nothing
// left to do (its poll seen in /proc/PID/syscall, read over and over).

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

double SecondsToWindow(Display* display, const char* program) {
    // Events of an earlier run must not count for this one.
    XSync(display, True);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    if (child < 0) {
        std::perror("fork");
        std::exit(1);
    }
    for (bool mapped = false; !mapped;) {
        while (!mapped && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            mapped = event.type == MapNotify && !event.xmap.override_redirect;
        }
        if (mapped) break;
        // A program that ends without a window would be waited for forever.
        if (waitpid(child, nullptr, WNOHANG) == child) {
            std::fprintf(stderr, "window_start: %s ended without a window\n", program);
            std::exit(1);
        }
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, 100);
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    return elapsed.count();
}

// Syscall numbers of poll and ppoll on x86-64, where the event loop waits.
bool WaitsInPoll(pid_t child) {
    std::ifstream state("/proc/" + std::to_string(child) + "/syscall");
    std::string call;
    state >> call;
    return call == "7" || call == "271";
}

// From the start until the program waits in its event loop with nothing left
// to do: the window shown and painted. The first wait for 20 ms counts,
// from its beginning; shorter waits come between the events of the start.
double SecondsToIdle(const char* program) {
    using TClock = std::chrono::steady_clock;
    constexpr std::chrono::milliseconds Idle{20};
    const auto start = TClock::now();
    const pid_t child = fork();
    if (child == 0) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    TClock::time_point waitingSince{};
    for (int checks = 1;; ++checks) {
        const auto now = TClock::now();
        if (!WaitsInPoll(child))
            waitingSince = {};
        else if (waitingSince == TClock::time_point{})
            waitingSince = now;
        else if (now - waitingSince >= Idle)
            break;
        if (checks % 1000 == 0 && waitpid(child, nullptr, WNOHANG) == child) {
            std::fprintf(stderr, "window_start: %s ended without waiting\n", program);
            std::exit(1);
        }
    }
    const std::chrono::duration<double> elapsed = waitingSince - start;
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    return elapsed.count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    const bool offscreen = argc == 5 && std::string(argv[1]) == "--offscreen";
    if (argc != 4 && !offscreen) {
        std::fprintf(stderr, "usage: window_start [--offscreen] RUNS PROGRAM_A PROGRAM_B\n");
        return 2;
    }
    char** const arguments = argv + offscreen;
    const int runs = std::atoi(arguments[1]);
    Display* display = offscreen ? nullptr : XOpenDisplay(nullptr);
    if (!offscreen && !display) {
        std::fprintf(stderr, "window_start: no X display\n");
        return 1;
    }
    if (display) XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    const auto seconds = [&](const char* program) {
        return offscreen ? SecondsToIdle(program) : SecondsToWindow(display, program);
    };
    std::vector<double> a, b;
    for (int i = 0; i < runs; ++i) {
        a.push_back(seconds(arguments[2]));
        b.push_back(seconds(arguments[3]));
    }
    std::printf("%.6f %.6f\n", Median(a), Median(b));
    if (display) XCloseDisplay(display);
}
