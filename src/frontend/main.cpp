// wgnuplot: the gnuplot front end that the plot commands start, with the
// script name as its only argument and the tmp folder as working folder.
// It runs the script on the installed gnuplot 5, translated where this
// platform's gnuplot lacks what the script asks for; the file on disk is
// never changed.
//
// Exit status: gnuplot's own, 1 when the script cannot be read, 2 wrong
// usage, 127 when gnuplot cannot be found or started.

#include "frontend/gnuplotsearch.h"
#include "frontend/scripttranslation.h"
#include "platform/posix_host.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace geninst::frontend {
namespace {

constexpr int GnuplotMissing = 127;

void WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return; // gnuplot went away; its status tells why
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Runs gnuplot with `input` on its standard input; its standard output goes
// to `output` when one is given. Returns its exit status.
int RunGnuplot(const std::string& gnuplot, const std::vector<std::string>& options,
               std::string_view input, std::string* output = nullptr) {
    std::vector<char*> arguments{const_cast<char*>(gnuplot.c_str())};
    for (const std::string& option : options)
        arguments.push_back(const_cast<char*>(option.c_str()));
    arguments.push_back(nullptr);

    int in[2], out[2] = {-1, -1};
    const pid_t child = pipe(in) != 0 || (output && pipe(out) != 0) ? -1 : fork();
    if (child < 0) {
        std::fprintf(stderr, "wgnuplot: cannot start gnuplot: %s\n", std::strerror(errno));
        return GnuplotMissing;
    }
    if (child == 0) {
        std::signal(SIGPIPE, SIG_DFL); // ignored by the front end; exec would pass that on
        dup2(in[0], STDIN_FILENO);
        if (output) dup2(out[1], STDOUT_FILENO);
        for (int fd : {in[0], in[1], out[0], out[1]})
            if (fd > STDERR_FILENO) close(fd);
        execv(gnuplot.c_str(), arguments.data());
        const char message[] = "wgnuplot: gnuplot could not be started\n";
        ssize_t ignored = write(STDERR_FILENO, message, sizeof message - 1);
        (void)ignored;
        _exit(GnuplotMissing);
    }
    close(in[0]);
    WriteAll(in[1], input);
    close(in[1]);
    if (output) {
        close(out[1]);
        std::array<char, 4096> buffer;
        for (ssize_t got; (got = read(out[0], buffer.data(), buffer.size())) != 0;) {
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) break;
            output->append(buffer.data(), static_cast<std::size_t>(got));
        }
        close(out[0]);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return GnuplotMissing;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// The screen terminal of the installed gnuplot, when there is a display: an
// X display takes any of them, Wayland alone only gnuplot's qt window.
std::string ScreenTerminal(const std::string& gnuplot) {
    const bool x11 = IsSet("DISPLAY");
    if (!x11 && !IsSet("WAYLAND_DISPLAY")) return {};
    std::string terminals;
    RunGnuplot(gnuplot, {}, "set print '-'\nprint GPVAL_TERMINALS\n", &terminals);
    terminals = " " + terminals;
    const std::vector<std::string> usable =
        x11 ? std::vector<std::string>{"qt", "wxt", "x11"} : std::vector<std::string>{"qt"};
    for (const std::string& terminal : usable)
        if (terminals.find(" " + terminal + " ") != std::string::npos) return terminal;
    return {};
}

int Run(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("Usage: wgnuplot SCRIPT\n"
                   "Runs a plot script of Geninst on the installed gnuplot.\n",
                   stderr);
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    const std::string script{std::istreambuf_iterator<char>(file),
                             std::istreambuf_iterator<char>()};
    if (!file) {
        std::fprintf(stderr, "wgnuplot: cannot read the script %s: %s\n", argv[1],
                     std::strerror(errno));
        return 1;
    }
    const std::string gnuplot = FindGnuplot().Found;
    if (gnuplot.empty()) {
        std::fputs("wgnuplot: gnuplot was not found on PATH; install gnuplot 5 "
                   "(on Debian: apt-get install gnuplot-qt)\n",
                   stderr);
        return GnuplotMissing;
    }
    std::signal(SIGPIPE, SIG_IGN); // a gnuplot that stops early ends the writing, not us

    // Without an X display Qt would look for one; its window then goes to
    // Wayland, unless the user chose otherwise.
    if (!IsSet("DISPLAY") && IsSet("WAYLAND_DISPLAY")) setenv("QT_QPA_PLATFORM", "wayland", 0);

    TTranslationContext context;
    context.ScreenTerminal = ScreenTerminal(gnuplot);
    // The plot commands wrote the data with the regional decimal separator,
    // read from the same locale that gnuplot is started under.
    context.RegionalDecimalSign = ReadRegionalSettings().DecimalSeparator != '.';
    context.ResolveDataFile = [](const std::string& name) {
        return ResolveIgnoringCase(".", name);
    };
    const std::string translated = TranslateScript(script, context);
    // -persist keeps the screen window open until the user closes it, after
    // gnuplot has written the pictures and ended.
    std::vector<std::string> options;
    if (!context.ScreenTerminal.empty()) options.push_back("-persist");
    return RunGnuplot(gnuplot, options, translated);
}

} // namespace
} // namespace geninst::frontend

int main(int argc, char** argv) {
    return geninst::frontend::Run(argc, argv);
}
