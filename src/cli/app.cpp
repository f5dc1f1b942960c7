#include "cli/cli.h"

#include "base/failures.h"
#include "cli/command.h"
#include "cli/failurereport.h"
#include "cli/output.h"
#include "platform/commandline.h"
#include "platform/programfolder.h"

#include <algorithm>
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
    // "./" says nothing where the folder is absolute; ".." stays, since a
    // link before it decides where it leads.
    const std::string here = std::string(1, PathSeparator) + "." + PathSeparator;
    for (std::size_t at; (at = folder.find(here)) != std::string::npos;)
        folder.erase(at, 2);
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
int WrongUsageOf(const CLI::App& app, const std::vector<TDefined>& defined, const std::string& text,
                 TOutput output) {
    const CLI::App& reached = Reached(app);
    const bool command = &reached != &app;
    const std::string name = command ? app.get_name() + " " + reached.get_name() : app.get_name();
    const auto formatter = std::dynamic_pointer_cast<CLI::Formatter>(reached.get_formatter());
    SayProblem(output.Err, text);
    output.Err << formatter->make_usage(&reached, name) << "Run '" << name << " --help' for "
               << (command ? "its options" : "the commands and options") << ".\n";
    for (const TDefined& entry : defined)
        if (entry.Parsed == &reached) entry.Command->OnWrongUsage(text, output);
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

bool IsCommand(const std::string& argument) {
    const std::vector<TCommandEntry>& commands = Commands();
    return std::any_of(commands.begin(), commands.end(),
                       [&](const TCommandEntry& entry) { return argument == entry.Name; });
}

// Whether the parser needs the command `name` for `arguments`: only a
// command whose name is among them can be reached, while the program's help
// (asked for before any command's name) and a line without a command's name
// list or name them all. Defining only what is needed spares the parser the
// options of every other command.
bool Needed(const std::string& name, const std::vector<std::string>& arguments) {
    auto first = arguments.begin();
    for (; first != arguments.end(); ++first) {
        if (*first == "--help" || *first == "-h") return true;
        if (IsCommand(*first)) break;
        if (*first == "--folder" && first + 1 != arguments.end()) ++first; // its value
    }
    return first == arguments.end() || std::find(first, arguments.end(), name) != arguments.end();
}

// The program with its global options, and the commands that `arguments`
// need, each with its parsed part.
struct TParser {
    CLI::App App{"Generates and plots the instances of the concentric-circles family, exports "
                 "them for CVRP solvers and checks their solutions.",
                 "geninst-cli"};
    std::vector<std::string> Unknown;
    std::string Folder;
    CLI::Option* FolderOption = nullptr;
    std::vector<TDefined> Defined;

    explicit TParser(const std::vector<std::string>& arguments) {
        App.set_version_flag("--version", std::string("geninst-cli ") + GENINST_VERSION);
        const auto formatter = std::make_shared<THelpFormatter>();
        App.formatter(formatter);
        App.footer(Footer);
        // The global options are taken after the command's name too.
        App.fallthrough();
        // Not a command: the parser would only say that one is missing.
        App.add_option("COMMAND", Unknown)->group("");
        FolderOption = App.add_option("--folder", Folder, FolderHelp)
                           ->type_name("DIR")
                           ->multi_option_policy(CLI::MultiOptionPolicy::Throw);
        for (const TCommandEntry& entry : Commands()) {
            if (!Needed(entry.Name, arguments)) continue;
            CLI::App* command = App.add_subcommand(entry.Name, entry.Summary);
            command->footer(Footer);
            if (entry.Arguments) formatter->SetArguments(command, entry.Arguments);
            Defined.push_back({command, entry.Make()});
            Defined.back().Command->Define(*command);
        }
    }
};

// Runs the command that was parsed, in its program folder.
int RunParsed(TParser& parser, TDefined& command, TOutput output,
              const std::string& installedFolder) {
    // A command's surplus arguments reach the one that stands for an
    // unknown command.
    if (!parser.Unknown.empty())
        return WrongUsageOf(parser.App, parser.Defined,
                            "The following argument" +
                                std::string(parser.Unknown.size() > 1 ? "s were" : " was") +
                                " not expected: " + Joined(parser.Unknown),
                            output);
    std::string programFolder;
    try {
        programFolder = parser.FolderOption->count() > 0 ? ProgramFolderFrom(parser.Folder)
                        : command.Command->WorksInProgramFolder()
                            ? ChooseProgramFolderTelling("geninst-cli", installedFolder, output.Err)
                            : installedFolder;
        TCommandLineHost host(programFolder, output);
        return command.Command->Run(host);
    } catch (const TUsageError& error) {
        return WrongUsageOf(parser.App, parser.Defined, error.Text, output);
    } catch (const TFailure& failure) {
        ReportFailure(failure, programFolder, output.Err);
        return command.Command->OnFailure(failure, FailureHint(failure, programFolder), output);
    }
}

} // namespace

int Run(const std::vector<std::string>& arguments, TOutput output,
        const std::string& installedFolder) {
    TParser parser(arguments);
    try {
        // CLI11 takes them last first.
        parser.App.parse(std::vector<std::string>(arguments.rbegin(), arguments.rend()));
    } catch (const CLI::CallForHelp& request) {
        return parser.App.exit(request, output.Out, output.Err);
    } catch (const CLI::CallForVersion& request) {
        return parser.App.exit(request, output.Out, output.Err);
    } catch (const CLI::ParseError& error) {
        return WrongUsageOf(parser.App, parser.Defined, error.what(), output);
    }
    for (TDefined& command : parser.Defined)
        if (command.Parsed->parsed()) return RunParsed(parser, command, output, installedFolder);
    return WrongUsageOf(parser.App, parser.Defined,
                        parser.Unknown.empty() ? "no command given"
                                               : "unknown command '" + parser.Unknown.front() + "'",
                        output);
}

} // namespace geninst::cli
