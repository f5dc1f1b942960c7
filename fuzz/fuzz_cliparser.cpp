// geninst-cli's argument parser with the command tables: the input is the
// command line, its words separated by NUL bytes. Any line gives a parse
// result or a usage error, never a crash; a result gives each command only
// what its table allows, every value comes from the line's words, and the
// help or usage line that the result asks for can be printed.
#include "fuzz_support.h"

#include "cli/help.h"
#include "cli/parser.h"

#include <algorithm>

using namespace geninst;
using namespace geninst::cli;
using namespace geninst::fuzz;

namespace {

// A help text that can be printed: whole lines, its usage line in it, and
// each argument of the table named.
void RequirePrintable(const std::string& help, const std::string& usage, TArguments arguments,
                      const std::string& what) {
    Require(!help.empty() && help.back() == '\n', what + ": not whole lines");
    Require(help.find(usage) != std::string::npos, what + ": no usage line " + usage);
    for (const TArgument& argument : arguments)
        Require(help.find(argument.Name) != std::string::npos,
                what + ": " + argument.Name + " not in the help");
}

// A value the parser took from the line: part of a word, or part of a word
// after a '-' (the rest of "-hx" is read again as "-x").
bool ComesFromLine(const std::string& value, const std::vector<std::string>& words) {
    const auto inWord = [&](std::string_view part) {
        return std::any_of(words.begin(), words.end(), [&](const std::string& word) {
            return word.find(part) != std::string::npos;
        });
    };
    return inWord(value) || (value.starts_with('-') && inWord(std::string_view(value).substr(1)));
}

bool IsChoice(const std::string& value, std::string_view choices) {
    for (std::size_t begin = 0; begin <= choices.size();) {
        const std::size_t end = std::min(choices.find(',', begin), choices.size());
        if (choices.substr(begin, end - begin) == value) return true;
        begin = end + 1;
    }
    return false;
}

// What the table allows a command that runs, or whose help is shown: each
// argument once at most, among its choices, a flag's value yes or no; for
// one that runs, the required ones given and no two that exclude each other.
void RequireAllowed(const TGivenArguments& given, bool runs, const std::string& command) {
    const TArguments arguments = given.Arguments();
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const TArgument& argument = arguments[i];
        const std::vector<std::string>& values = given.ValuesAt(i);
        const std::string what = command + " " + argument.Name;
        Require(values.size() <= 1, what + " given " + std::to_string(values.size()) + " times");
        if (values.empty()) {
            Require(!runs || !argument.Required, what + " is required but not given");
            continue;
        }
        if (argument.Choices)
            Require(IsChoice(values[0], argument.Choices), what + " = " + values[0]);
        if (argument.Kind == TArgumentKind::Flag)
            Require(FlagValue(values[0]).has_value(), what + " = " + values[0] + " for a flag");
        if (runs && argument.Excludes)
            for (std::size_t j = 0; j < arguments.size(); ++j)
                if (std::string_view(arguments[j].Name) == argument.Excludes)
                    Require(given.ValuesAt(j).empty(), what + " with " + argument.Excludes);
    }
}

std::size_t RegistryIndex(const TCommandEntry* entry) {
    return static_cast<std::size_t>(entry - Commands().data());
}

} // namespace

// Every command's help, and the program's, whatever the line.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    for (const TCommandEntry& entry : Commands()) {
        const std::unique_ptr<TCommand> command = entry.Make();
        RequirePrintable(CommandHelp(entry, command->Arguments()),
                         UsageLine(&entry, command->Arguments()), command->Arguments(),
                         std::string("the help of ") + entry.Name);
    }
    const std::string program = ProgramHelp();
    RequirePrintable(program, UsageLine(nullptr, ProgramArguments()), ProgramArguments(),
                     "the program's help");
    for (const TCommandEntry& entry : Commands())
        Require(program.find(std::string("  ") + entry.Name + " ") != std::string::npos,
                std::string("the program's help without ") + entry.Name);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::vector<std::string> words =
        WordsOf(std::string_view(reinterpret_cast<const char*>(data), size));
    TCommandLine line;
    try {
        line = ParseCommandLine(words);
    } catch (const std::exception& failure) {
        Broken(std::string("the parser raised ") + failure.what());
    }
    using TAsked = TCommandLine::TAsked;
    Require(line.Asked == TAsked::Command || line.Asked == TAsked::Help ||
                line.Asked == TAsked::Version || line.Asked == TAsked::WrongUsage,
            "asked for nothing known");
    Require((line.Asked == TAsked::WrongUsage) == !line.Problem.empty(),
            "a problem '" + line.Problem + "' without wrong usage, or wrong usage without one");

    // The commands named, each once, with the arguments of its own table.
    std::vector<const TCommandEntry*> named;
    for (const TNamedCommand& command : line.Commands) {
        Require(command.Entry && RegistryIndex(command.Entry) < Commands().size(),
                "a command outside the registry");
        Require(std::find(named.begin(), named.end(), command.Entry) == named.end(),
                std::string(command.Entry->Name) + " named twice");
        named.push_back(command.Entry);
        Require(command.Command &&
                    command.Given.Arguments().size() == command.Command->Arguments().size(),
                std::string(command.Entry->Name) + ": arguments of another table");
    }
    if (!line.Commands.empty()) {
        const TNamedCommand* run = line.ToRun();
        Require(run && RegistryIndex(run->Entry) ==
                           RegistryIndex(*std::min_element(named.begin(), named.end())),
                "the command to run is not the first named in the help's order");
    }

    // What the line gave comes from its words.
    std::vector<const TGivenArguments*> given{&line.Program};
    for (const TNamedCommand& command : line.Commands)
        given.push_back(&command.Given);
    for (const TGivenArguments* arguments : given)
        for (std::size_t i = 0; i < arguments->Arguments().size(); ++i)
            for (const std::string& value : arguments->ValuesAt(i))
                Require(value == "true" || ComesFromLine(value, words),
                        std::string(arguments->Arguments()[i].Name) + " given '" + value +
                            "', which the line does not hold");
    for (const std::string& word : line.Unknown)
        Require(ComesFromLine(word, words), "an unknown word '" + word + "' not on the line");

    const TNamedCommand* reached = line.Reached();
    switch (line.Asked) {
    case TAsked::Command:
    case TAsked::Help:
        Require(line.Program.Values(FolderArgument).size() <= 1, "--folder given twice");
        for (const TNamedCommand& command : line.Commands)
            RequireAllowed(command.Given, line.Asked == TAsked::Command, command.Entry->Name);
        if (line.Asked == TAsked::Help) {
            const std::string help =
                reached ? CommandHelp(*reached->Entry, reached->Command->Arguments())
                        : ProgramHelp();
            RequirePrintable(
                help,
                UsageLine(reached ? reached->Entry : nullptr,
                          reached ? reached->Command->Arguments() : ProgramArguments()),
                reached ? reached->Command->Arguments() : ProgramArguments(), "the help asked for");
        }
        break;
    case TAsked::WrongUsage: {
        const std::string usage =
            UsageLine(reached ? reached->Entry : nullptr,
                      reached ? reached->Command->Arguments() : ProgramArguments());
        Require(usage.starts_with("Usage: geninst-cli") && usage.ends_with("\n"),
                "a usage line that cannot be printed: " + usage);
        break;
    }
    case TAsked::Version:
        break;
    }
    return 0;
}
