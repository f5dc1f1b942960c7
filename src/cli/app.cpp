#include "cli/app.h"

#include "cli/command.h"
#include "cli/failurereport.h"
#include "platform/commandline.h"
#include "platform/posix_programfolder.h"
#include "textfiles/failures.h"

#include <cstdio>
#include <optional>

#ifndef GENINST_VERSION
#error "the build gives the project's version"
#endif

namespace geninst::cli {

namespace {

#ifdef _WIN32
constexpr const char* Footer =
    "DIR must hold Data\\, Solution\\ and tmp\\, which are never created; the plot commands\n"
    "also need the Windows gnuplot in DIR, as gnuplot\\bin\\wgnuplot.exe. An instance has\n"
    "at most 500 points (A x B).\n"
    "\n"
    "Exit status: 0 done, 1 failure (its message on standard error), 2 wrong usage;\n"
    "for check: 0 valid, 1 not valid, 2 wrong usage, 3 a file that cannot be read.";
// Windows has no installed program folder standing for another.
constexpr const char* FolderHelp =
    "use DIR as the program folder (default: the folder of geninst-cli)";
#else
constexpr const char* Footer =
    "DIR must hold Data/, Solution/ and tmp/, which are never created; the plot commands\n"
    "also need gnuplot/bin/wgnuplot in DIR. An instance has at most 500 points (A x B).\n"
    "\n"
    "Exit status: 0 done, 1 failure (its message on standard error), 2 wrong usage;\n"
    "for check: 0 valid, 1 not valid, 2 wrong usage, 3 a file that cannot be read.";
constexpr const char* FolderHelp =
    "use DIR as the program folder (default: the folder of geninst-cli when you may write to "
    "it, otherwise your own $XDG_DATA_HOME/geninst/, by default ~/.local/share/geninst/)";
#endif

// The program folder given by --folder, made absolute so that paths written
// into files still hold from another working folder.
std::string ProgramFolderFrom(std::string folder) {
    if (folder.empty()) throw TUsageError{"--folder needs a folder"};
    folder = AbsolutePath(folder);
    if (folder.back() != PathSeparator) folder += PathSeparator;
    return folder;
}

// The innermost command the arguments reached, whose help suits the error.
const CLI::App& Reached(const CLI::App& app) {
    const auto chosen = app.get_subcommands();
    return chosen.empty() ? app : Reached(*chosen.front());
}

struct TDefined {
    CLI::App* Parsed;
    std::unique_ptr<TCommand> Command;
};

int WrongUsageOf(const CLI::App& app, const std::vector<TDefined>& defined,
                 const std::string& text) {
    const CLI::App& reached = Reached(app);
    const std::string help = &reached == &app ? app.help() : reached.help(app.get_name());
    std::fprintf(stderr, "geninst-cli: %s\n\n%s", text.c_str(), help.c_str());
    for (const TDefined& command : defined)
        if (command.Parsed == &reached) command.Command->OnWrongUsage(text);
    return WrongUsage;
}

// Each option with the name of its value only: which options need or exclude
// which is said in the descriptions.
class THelpFormatter : public CLI::Formatter {
public:
    std::string make_option_opts(const CLI::Option* option) const override {
        if (option->get_type_size() == 0) return "";
        return " " + option->get_type_name() + (option->get_required() ? " (required)" : "");
    }
    std::string make_usage(const CLI::App* app, std::string name) const override {
        if (app->get_parent()) return CLI::Formatter::make_usage(app, name);
        return "Usage: " + name + " [--folder DIR] COMMAND [ARGUMENTS]\n";
    }
};

} // namespace

int Run(int argc, char** argv) {
    CLI::App app("Generates and plots the instances of the concentric-circles family, exports "
                 "them for CVRP solvers and checks their solutions.",
                 "geninst-cli");
    app.set_version_flag("--version", std::string("geninst-cli ") + GENINST_VERSION);
    app.formatter(std::make_shared<THelpFormatter>());
    app.footer(Footer);
    // Not a command: the parser would only say that one is missing.
    std::vector<std::string> unknown;
    app.add_option("COMMAND", unknown)->group("");
    std::string folder;
    CLI::Option* folderOption = app.add_option("--folder", folder, FolderHelp)
                                    ->type_name("DIR")
                                    ->multi_option_policy(CLI::MultiOptionPolicy::Throw);

    std::vector<TDefined> defined;
    for (const TCommandEntry& entry : Commands()) {
        CLI::App* command = app.add_subcommand(entry.Name, entry.Summary);
        command->footer(Footer);
        defined.push_back({command, entry.Make()});
        defined.back().Command->Define(*command);
    }

    try {
        // In UTF-8 on every system; CLI11 takes them last first.
        const std::vector<std::string> arguments = CommandLineArguments(argc, argv);
        app.parse(std::vector<std::string>(arguments.rbegin(), arguments.rend()));
    } catch (const CLI::CallForHelp& request) {
        return app.exit(request);
    } catch (const CLI::CallForVersion& request) {
        return app.exit(request);
    } catch (const CLI::ParseError& error) {
        return WrongUsageOf(app, defined, error.what());
    }

    for (TDefined& command : defined) {
        if (!command.Parsed->parsed()) continue;
        std::string programFolder;
        try {
            programFolder = folderOption->count() > 0 ? ProgramFolderFrom(folder)
                                                      : ChooseProgramFolderTelling("geninst-cli");
            TCommandLineHost host(programFolder);
            return command.Command->Run(host);
        } catch (const TUsageError& error) {
            return WrongUsageOf(app, defined, error.Text);
        } catch (const TFailure& failure) {
            ReportFailure(failure, programFolder, stderr);
            return command.Command->OnFailure(failure, FailureHint(failure, programFolder));
        }
    }
    return WrongUsageOf(app, defined,
                        unknown.empty() ? "no command given"
                                        : "unknown command '" + unknown.front() + "'");
}

} // namespace geninst::cli
