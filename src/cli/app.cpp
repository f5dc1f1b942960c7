#include "cli/app.h"

#include "base/failures.h"
#include "cli/command.h"
#include "cli/failurereport.h"
#include "cli/output.h"
#include "platform/commandline.h"
#include "platform/programfolder.h"

#include <cstdio>
#include <map>
#include <optional>

#ifndef GENINST_VERSION
#error "the build gives the project's version"
#endif

namespace geninst::cli {

namespace {

#ifdef _WIN32
constexpr const char* Footer =
    "DIR must hold Data\\, Solution\\ and tmp\\, which only init DIR creates; the plot\n"
    "commands also need the Windows gnuplot in DIR, as gnuplot\\bin\\wgnuplot.exe. An\n"
    "instance has at most 500 points (A x B).\n"
    "\n"
    "Exit status: 0 done, 1 failure (its message on standard error), 2 wrong usage;\n"
    "for check: 0 valid, 1 not valid, 2 wrong usage, 3 a file that cannot be read.";
// Windows has no installed program folder standing for another.
constexpr const char* FolderHelp =
    "use DIR as the program folder (default: the folder of geninst-cli)";
#else
constexpr const char* Footer =
    "DIR must hold Data/, Solution/ and tmp/, which only init DIR creates; the plot commands\n"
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

std::string Joined(const std::vector<std::string>& words) {
    std::string joined;
    for (const std::string& word : words)
        joined += (joined.empty() ? "" : " ") + word;
    return joined;
}

struct TDefined {
    CLI::App* Parsed;
    std::unique_ptr<TCommand> Command;
};

// What was wrong, then the usage line of the command the arguments reached
// and where its options are told, then what that command adds.
int WrongUsageOf(const CLI::App& app, const std::vector<TDefined>& defined,
                 const std::string& text) {
    const CLI::App& reached = Reached(app);
    const bool command = &reached != &app;
    const std::string name = command ? app.get_name() + " " + reached.get_name() : app.get_name();
    const auto formatter = std::dynamic_pointer_cast<CLI::Formatter>(reached.get_formatter());
    SayProblem(text);
    std::fprintf(stderr, "%sRun '%s --help' for %s.\n",
                 formatter->make_usage(&reached, name).c_str(), name.c_str(),
                 command ? "its options" : "the commands and options");
    for (const TDefined& entry : defined)
        if (entry.Parsed == &reached) entry.Command->OnWrongUsage(text);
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
        if (!app->get_parent()) return "Usage: " + name + " [--folder DIR] COMMAND [ARGUMENTS]\n";
        const auto arguments = Arguments_.find(app);
        if (arguments == Arguments_.end()) return CLI::Formatter::make_usage(app, name);
        return "Usage: " + name + (arguments->second.empty() ? "" : " " + arguments->second) + "\n";
    }
    void SetArguments(const CLI::App* command, std::string arguments) {
        Arguments_[command] = std::move(arguments);
    }

private:
    std::map<const CLI::App*, std::string> Arguments_;
};

} // namespace

int Run(int argc, char** argv) {
    CLI::App app("Generates and plots the instances of the concentric-circles family, exports "
                 "them for CVRP solvers and checks their solutions.",
                 "geninst-cli");
    app.set_version_flag("--version", std::string("geninst-cli ") + GENINST_VERSION);
    const auto formatter = std::make_shared<THelpFormatter>();
    app.formatter(formatter);
    app.footer(Footer);
    // The global options are taken after the command's name too.
    app.fallthrough();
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
        if (entry.Arguments) formatter->SetArguments(command, entry.Arguments);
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
        // A command's surplus arguments reach the one that stands for an
        // unknown command.
        if (!unknown.empty())
            return WrongUsageOf(app, defined,
                                "The following argument" +
                                    std::string(unknown.size() > 1 ? "s were" : " was") +
                                    " not expected: " + Joined(unknown));
        std::string programFolder;
        try {
            programFolder = folderOption->count() > 0 ? ProgramFolderFrom(folder)
                            : command.Command->WorksInProgramFolder()
                                ? ChooseProgramFolderTelling("geninst-cli")
                                : ExecutableFolder();
            TCommandLineHost host(programFolder);
            return command.Command->Run(host);
        } catch (const TUsageError& error) {
            return WrongUsageOf(app, defined, error.Text);
        } catch (const TFailure& failure) {
            ReportFailure(failure, programFolder);
            return command.Command->OnFailure(failure, FailureHint(failure, programFolder));
        }
    }
    return WrongUsageOf(app, defined,
                        unknown.empty() ? "no command given"
                                        : "unknown command '" + unknown.front() + "'");
}

} // namespace geninst::cli
