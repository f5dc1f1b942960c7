// wgnuplot: the gnuplot front end that the plot commands start, with the
// script name as its only argument and the tmp folder as working folder.
// It runs the script on the installed gnuplot 5, translated where this
// platform's gnuplot lacks what the script asks for; the file on disk is
// never changed.
//
// gnuplot's informational lines are left out unless --verbose or
// GENINST_VERBOSE=1 asks for them; its warnings and errors are passed on,
// each with the line of the script it comes from.
//
// Exit status: gnuplot's own, 1 when the script cannot be read, 2 wrong
// usage, 127 when gnuplot cannot be found or started.

#include "frontend/gnuplotmessages.h"
#include "frontend/screen.h"
#include "frontend/scripttranslation.h"
#include "platform/gnuplotsearch.h"
#include "platform/programstart.h"
#include "platform/regional.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace geninst::frontend {
namespace {

constexpr int GnuplotMissing = 127;

// Runs gnuplot with `input` on its standard input and its standard output
// and error into `errors`, a file: gnuplot's screen window, which outlives
// it, holds them open, so a pipe would not end with gnuplot, nor the
// caller's outputs with the command. Returns its exit status.
int RunGnuplot(const std::string& gnuplot, const std::vector<std::string>& options,
               std::string_view input, int errors) {
    const TProgramRun run = RunFeeding(gnuplot, options, input, errors);
    if (run.Started) return run.ExitStatus;
    std::fprintf(stderr, "wgnuplot: cannot start gnuplot: %s\n", run.Failure.c_str());
    return GnuplotMissing;
}

// The whole of the file `path` into `text`; false with errno set when it
// cannot be read.
bool ReadWhole(const std::string& path, std::string& text) {
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return false;
    std::array<char, 16 * 1024> buffer;
    ssize_t got;
    while ((got = read(file, buffer.data(), buffer.size())) != 0) {
        if (got > 0)
            text.append(buffer.data(), static_cast<std::size_t>(got));
        else if (errno != EINTR)
            break;
    }
    const int error = errno;
    close(file);
    errno = error;
    return got == 0;
}

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The screen terminals that may take the place of "windows", best first: an
// X display takes any of them, Wayland alone only gnuplot's qt window; none
// when no screen answers. gnuplot is then kept from looking for one.
std::string ScreenTerminals() {
    const std::string x11 = Variable("DISPLAY"), wayland = Variable("WAYLAND_DISPLAY");
    TXReply reply;
    if (!x11.empty()) {
        reply = AskXServer(x11, XAuthorityFile(), std::chrono::seconds(1));
        if (reply.Answer == TXAnswer::Success) return "qt wxt x11";
    }
    if (!wayland.empty() &&
        WaylandAnswers(wayland, Variable("XDG_RUNTIME_DIR"), std::chrono::seconds(1))) {
        // Qt would look for the X display; its window goes to Wayland,
        // unless the user chose otherwise.
        setenv("QT_QPA_PLATFORM", "wayland", 0);
        return "qt";
    }
    if (x11.empty() && wayland.empty()) return "";
    // A server that turns the connection down turns gnuplot's window down
    // too, after the same minute as one that never answers.
    if (reply.Answer == TXAnswer::Failed || reply.Answer == TXAnswer::Authenticate)
        std::fprintf(stderr,
                     "wgnuplot: the X server of DISPLAY ('%s') refused the connection%s%s\n",
                     x11.c_str(), reply.Reason.empty() ? "" : ": ", reply.Reason.c_str());
    std::string named;
    for (const auto& [variable, value] : {std::pair{"DISPLAY", x11}, {"WAYLAND_DISPLAY", wayland}})
        if (!value.empty())
            named += std::string(named.empty() ? "" : " and ") + variable + " ('" + value + "')";
    std::fprintf(stderr,
                 "wgnuplot: the screen named by %s cannot be reached; the pictures are written "
                 "without the screen plot\n",
                 named.c_str());
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    return "";
}

// Passes on what gnuplot wrote into `errors` as the user is to see it.
void ShowMessages(std::FILE* errors, const std::vector<TTranslatedCommand>& commands,
                  const std::string& scriptName, bool verbose) {
    std::string written;
    std::rewind(errors);
    std::array<char, 4096> buffer;
    for (std::size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), errors)) > 0;)
        written.append(buffer.data(), got);
    std::fputs(ShownMessages(written, commands, scriptName, verbose).c_str(), stderr);
}

int Run(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const bool verbose =
        (!arguments.empty() && arguments[0] == "--verbose") ||
        (!Variable("GENINST_VERBOSE").empty() && Variable("GENINST_VERBOSE") != "0");
    if (arguments.size() != (arguments.empty() || arguments[0] != "--verbose" ? 1u : 2u)) {
        std::fputs("Usage: wgnuplot [--verbose] SCRIPT\n"
                   "Runs a plot script of Geninst on the installed gnuplot; --verbose (or\n"
                   "GENINST_VERBOSE=1) shows gnuplot's informational lines too.\n",
                   stderr);
        return 2;
    }
    const std::string& scriptName = arguments.back();
    std::string script;
    if (!ReadWhole(scriptName, script)) {
        std::fprintf(stderr, "wgnuplot: cannot read the script %s: %s\n", scriptName.c_str(),
                     std::strerror(errno));
        return 1;
    }
    const TGnuplotSearch search = FindGnuplot();
    const std::string& gnuplot = search.Found;
    if (gnuplot.empty()) {
        std::fprintf(stderr, "wgnuplot: %s\n", NoGnuplotText(search).c_str());
        return GnuplotMissing;
    }
    std::signal(SIGPIPE, SIG_IGN); // a gnuplot that stops early ends the writing, not us

    TTranslationContext context;
    context.ScreenTerminal = ScreenTerminals();
    // The plot commands wrote the data with the regional decimal separator,
    // read from the same locale that gnuplot is started under.
    context.RegionalDecimalSign = ReadRegionalSettings().DecimalSeparator != '.';
    context.ResolveDataFile = [](const std::string& name) {
        return ResolveIgnoringCase(".", name);
    };
    const std::vector<TTranslatedCommand> commands = TranslateCommands(script, context);
    // -persist keeps the screen window open until the user closes it, after
    // gnuplot has written the pictures and ended.
    std::vector<std::string> options;
    if (!context.ScreenTerminal.empty()) options.push_back("-persist");
    std::FILE* errors = std::tmpfile();
    if (!errors) {
        std::fprintf(stderr, "wgnuplot: cannot make a file for gnuplot's messages: %s\n",
                     std::strerror(errno));
        return 1;
    }
    const int status = RunGnuplot(gnuplot, options, MarkedInput(commands), fileno(errors));
    ShowMessages(errors, commands, scriptName, verbose);
    std::fclose(errors);
    return status;
}

} // namespace
} // namespace geninst::frontend

int main(int argc, char** argv) {
    return geninst::frontend::Run(argc, argv);
}
