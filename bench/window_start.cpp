// window_start RUNS PROGRAM_A PROGRAM_B: starts each program RUNS times, in
// turn, on the X display and measures from the start until its first
// top-level window is mapped. Prints the two medians in seconds.
//
// Listening on the root window sees the map at once; no polling, so the
// figure has no sampling step in it.

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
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

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: window_start RUNS PROGRAM_A PROGRAM_B\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "window_start: no X display\n");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    std::vector<double> a, b;
    for (int i = 0; i < runs; ++i) {
        a.push_back(SecondsToWindow(display, argv[2]));
        b.push_back(SecondsToWindow(display, argv[3]));
    }
    std::printf("%.6f %.6f\n", Median(a), Median(b));
    XCloseDisplay(display);
}
