#include "cli/help.h"

#include "cli/parser.h"
#include "cli/shownpath.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

namespace geninst::cli {

namespace {

#ifdef _WIN32
constexpr const char* FolderNote =
    "DIR must hold Data\\, Solution\\ and tmp\\, which only init DIR creates; the plot\n"
    "commands also need Geninst's gnuplot front end in DIR, gnuplot\\bin\\wgnuplot.exe,\n"
    "which runs the gnuplot 5 you install (see README.txt).\n";
#else
constexpr const char* FolderNote =
    "DIR must hold Data/, Solution/ and tmp/, which only init DIR creates; the plot commands\n"
    "also need gnuplot/bin/wgnuplot in DIR.\n";
#endif

constexpr const char* Footer = "\n"
                               "A flag takes no value, or =true, =false, =1 or =0.\n"
                               "\n"
                               "Exit status: 0 done, 1 failure (its message on standard error), "
                               "2 wrong usage;\n"
                               "for check: 0 valid, 1 not valid, 2 wrong usage, 3 a file that "
                               "cannot be read or a\n"
                               "report that cannot be written; for report: 0 every run valid, "
                               "1 a run missing or not\n"
                               "valid, 2 wrong usage, 3 a manifest or reference that cannot be "
                               "read or a table that\n"
                               "cannot be written.\n";

// "a", "a and b", "a, b and c".
std::string NamesText(const std::vector<std::string_view>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + std::string(names[i]);
    return text;
}

// The commands that take an instance, by the most points they take, in the
// order in which the registry first names each limit.
std::vector<std::pair<int32_t, std::vector<std::string_view>>> CommandsByPointLimit() {
    std::vector<std::pair<int32_t, std::vector<std::string_view>>> limits;
    for (const TCommandEntry& entry : Commands()) {
        const int32_t limit = entry.Make()->PointLimit();
        if (limit == 0) continue;
        auto same = std::find_if(limits.begin(), limits.end(),
                                 [limit](const auto& named) { return named.first == limit; });
        if (same == limits.end()) same = limits.insert(limits.end(), {limit, {}});
        same->second.push_back(entry.Name);
    }
    return limits;
}

// "An instance has at most 500 points (A x B) for generate, ..., 10000 for
// export, ...", or for a `command` that takes an instance its own limit
// first: "This command takes an instance of at most 500 points (A x B);
// export, ... take up to 10000."
std::string PointLimitNote(const TCommandEntry* command) {
    auto limits = CommandsByPointLimit();
    const auto own = std::find_if(limits.begin(), limits.end(), [command](const auto& named) {
        return command && std::find(named.second.begin(), named.second.end(),
                                    std::string_view(command->Name)) != named.second.end();
    });
    if (own == limits.end()) {
        std::string note = "An instance has at most";
        for (std::size_t i = 0; i < limits.size(); ++i)
            note += (i == 0 ? " " : ", ") + std::to_string(limits[i].first) +
                    (i == 0 ? " points (A x B)" : "") + " for " + NamesText(limits[i].second);
        return note + ".\n";
    }
    std::string note = "This command takes an instance of at most " + std::to_string(own->first) +
                       " points (A x B)";
    limits.erase(own);
    for (std::size_t i = 0; i < limits.size(); ++i)
        note += (i == 0 ? "; " : ", ") + NamesText(limits[i].second) +
                (limits[i].second.size() == 1 ? " takes" : " take") + " up to " +
                std::to_string(limits[i].first);
    return note + ".\n";
}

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
    return help + "\n" + FolderNote + PointLimitNote(nullptr) + Footer;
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
    return help + "\n" + FolderNote + PointLimitNote(&command) + Footer;
}

std::string UsageLine(const TCommandEntry* command, TArguments arguments) {
    if (!command) return "Usage: geninst-cli [--folder DIR] COMMAND [ARGUMENTS]\n";
    return std::string("Usage: geninst-cli ") + command->Name + UsageOf(arguments) + "\n";
}

} // namespace geninst::cli
