#include "cli/help.h"

#include "cli/parser.h"
#include "cli/shownpath.h"

#include <algorithm>

namespace geninst::cli {

namespace {

#ifdef _WIN32
constexpr const char* Footer =
    "DIR must hold Data\\, Solution\\ and tmp\\, which only init DIR creates; the plot\n"
    "commands also need Geninst's gnuplot front end in DIR, gnuplot\\bin\\wgnuplot.exe,\n"
    "which runs the gnuplot 5 you install (see README.txt). An instance has\n"
    "at most 500 points (A x B).\n"
    "\n"
    "A flag takes no value, or =true, =false, =1 or =0.\n"
    "\n"
    "Exit status: 0 done, 1 failure (its message on standard error), 2 wrong usage;\n"
    "for check: 0 valid, 1 not valid, 2 wrong usage, 3 a file that cannot be read or a\n"
    "report that cannot be written; for report: 0 every run valid, 1 a run missing or not\n"
    "valid, 2 wrong usage, 3 a manifest or reference that cannot be read or a table that\n"
    "cannot be written.\n";
#else
constexpr const char* Footer =
    "DIR must hold Data/, Solution/ and tmp/, which only init DIR creates; the plot commands\n"
    "also need gnuplot/bin/wgnuplot in DIR. An instance has at most 500 points (A x B).\n"
    "\n"
    "A flag takes no value, or =true, =false, =1 or =0.\n"
    "\n"
    "Exit status: 0 done, 1 failure (its message on standard error), 2 wrong usage;\n"
    "for check: 0 valid, 1 not valid, 2 wrong usage, 3 a file that cannot be read or a\n"
    "report that cannot be written; for report: 0 every run valid, 1 a run missing or not\n"
    "valid, 2 wrong usage, 3 a manifest or reference that cannot be read or a table that\n"
    "cannot be written.\n";
#endif

// Where the descriptions start.
constexpr std::size_t DescriptionColumn = 30;

// "  NAME", then its description from the column on, or on the next line
// when the name reaches it.
void AddLine(std::string& help, const std::string& name, std::string_view description) {
    const std::size_t start = help.size();
    help += "  " + name;
    const std::size_t width = help.size() - start;
    if (width < DescriptionColumn)
        help.append(DescriptionColumn - width, ' ');
    else
        help += "\n" + std::string(DescriptionColumn, ' ');
    for (const char c : description) {
        help += c;
        if (c == '\n') help.append(DescriptionColumn, ' ');
    }
    help += '\n';
}

void AddHelpOption(std::string& help) {
    AddLine(help, "-h, --help", "show this help and leave");
}

// The argument's name with its value's: "--sol FILE", "--rounding a|b"; one
// that may come again ends in "...".
std::string UsageWord(const TArgument& argument) {
    const char* again = argument.Repeatable ? "..." : "";
    if (argument.Kind == TArgumentKind::Flag || !*argument.ValueName)
        return std::string(argument.Name) + again;
    std::string name = std::string(argument.Name) + " " + argument.ValueName;
    if (argument.Choices) {
        name = std::string(argument.Name) + " " + argument.Choices;
        std::replace(name.begin(), name.end(), ',', '|');
    }
    return name + again;
}

// The help's: the same, but a positional keeps a blank for its value, and
// whether it is required.
std::string NameWithValue(const TArgument& argument) {
    std::string name = UsageWord(argument);
    if (argument.Kind == TArgumentKind::Positional) name += " ";
    return name + (argument.Required ? " (required)" : "");
}

bool Bare(const TArgument& argument) {
    return argument.Required || argument.Kind == TArgumentKind::Positional ||
           argument.Usage != TUsageMark::Plain;
}

bool Exclude(const TArgument& one, const TArgument& other) {
    return (one.Excludes && std::string_view(one.Excludes) == other.Name) ||
           (other.Excludes && std::string_view(other.Excludes) == one.Name);
}

// The arguments in the order of the table: an optional one in brackets, and
// one with the option that follows it and excludes it in the same brackets.
std::string UsageOf(TArguments arguments) {
    std::string usage;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const TArgument& argument = arguments[i];
        std::string word = UsageWord(argument);
        if (!Bare(argument)) {
            if (i + 1 < arguments.size() && !Bare(arguments[i + 1]) &&
                Exclude(argument, arguments[i + 1]))
                word += " | " + UsageWord(arguments[++i]);
            word = "[" + word + "]";
        }
        usage += " " + word;
        if (argument.Usage == TUsageMark::Or) usage += " |";
    }
    return usage;
}

} // namespace

std::string ProgramHelp() {
    std::string help = "Generates and plots the instances of the concentric-circles family, "
                       "exports them for CVRP solvers and checks their solutions.\n" +
                       UsageLine(nullptr, {}) + "\nOptions:\n";
    AddHelpOption(help);
    for (const TArgument& argument : ProgramArguments())
        AddLine(help, NameWithValue(argument), argument.Description);
    help += "\nCommands (geninst-cli COMMAND --help for the options of each):\n";
    for (const TCommandEntry& command : Commands())
        AddLine(help, command.Name, ShownPath(command.Summary));
    return help + "\n" + Footer;
}

std::string CommandHelp(const TCommandEntry& command, TArguments arguments) {
    std::string help = ShownPath(command.Summary) + "\n" + UsageLine(&command, arguments);
    bool positionals = false;
    for (const TArgument& argument : arguments)
        if (argument.Kind == TArgumentKind::Positional) {
            if (!positionals) help += "\nArguments:\n";
            positionals = true;
            AddLine(help, NameWithValue(argument), argument.Description);
        }
    help += "\nOptions:\n";
    AddHelpOption(help);
    for (const TArgument& argument : arguments)
        if (argument.Kind != TArgumentKind::Positional)
            AddLine(help, NameWithValue(argument), argument.Description);
    return help + "\n" + Footer;
}

std::string UsageLine(const TCommandEntry* command, TArguments arguments) {
    if (!command) return "Usage: geninst-cli [--folder DIR] COMMAND [ARGUMENTS]\n";
    return std::string("Usage: geninst-cli ") + command->Name + UsageOf(arguments) + "\n";
}

} // namespace geninst::cli
