// geninst-cli's command line read: the program's own options, the commands
// it names, each with its arguments, and what is wrong with it.
#pragma once

#include "cli/arguments.h"
#include "cli/command.h"

#include <memory>
#include <string>
#include <vector>

namespace geninst::cli {

// The program's own options, before or after the command's name: --version
// and --folder (the help, -h or --help, belongs to the program and to each
// command).
TArguments ProgramArguments();

#ifdef _WIN32
// Windows has no installed program folder standing for another.
inline constexpr const char* FolderHelp =
    "use DIR as the program folder (default: the folder of geninst-cli)";
#else
inline constexpr const char* FolderHelp =
    "use DIR as the program folder (default: the folder of geninst-cli when you may write to "
    "it, otherwise your own $XDG_DATA_HOME/geninst/, by default ~/.local/share/geninst/)";
#endif

inline constexpr TArgument VersionArgument{.Name = "--version",
                                           .ValueName = "",
                                           .Description =
                                               "show the version of geninst-cli and leave",
                                           .Kind = TArgumentKind::Flag};
inline constexpr TArgument FolderArgument{
    .Name = "--folder", .ValueName = "DIR", .Description = FolderHelp};

// A command named on the line, with what the line gave its arguments.
struct TNamedCommand {
    const TCommandEntry* Entry;
    std::unique_ptr<TCommand> Command;
    TGivenArguments Given;
};

struct TCommandLine {
    enum class TAsked : uint8_t { Command, Help, Version, WrongUsage };
    TAsked Asked = TAsked::Command;
    // WrongUsage: what is wrong.
    std::string Problem;
    TGivenArguments Program{ProgramArguments()};
    // The command the line names, if it names one (at most one).
    std::vector<TNamedCommand> Commands;
    // The words that no command or argument took, in the order of the line:
    // the name of an unknown command, or a command's surplus words.
    std::vector<std::string> Unknown;

    // The command the line names, whose help and usage it is given; none
    // when it names none.
    TNamedCommand* Reached() { return Commands.empty() ? nullptr : &Commands.front(); }
    // The command to run.
    TNamedCommand* ToRun() { return Reached(); }
};

// Reads `arguments` (without the program's name). The first word that
// names a command starts it; an option takes the next word as its value,
// whatever it is, or the one after "=" (even an empty one); after "--"
// every word is a positional one; surplus words, unknown options and a
// command's options before the command are said wrong.
TCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// What is said of `words` that no one expected.
std::string NotExpectedText(const std::vector<std::string>& words);

} // namespace geninst::cli
