#include "cli/parser.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace geninst::cli {

namespace {

#ifdef _WIN32
// Windows has no installed program folder standing for another.
constexpr const char* FolderHelp =
    "use DIR as the program folder (default: the folder of geninst-cli)";
#else
constexpr const char* FolderHelp =
    "use DIR as the program folder (default: the folder of geninst-cli when you may write to "
    "it, otherwise your own $XDG_DATA_HOME/geninst/, by default ~/.local/share/geninst/)";
#endif

constexpr std::array<TArgument, 2> Program = {{
    {.Name = "--version",
     .ValueName = "",
     .Description = "Display program version information and exit",
     .Kind = TArgumentKind::Flag},
    {.Name = "--folder", .ValueName = "DIR", .Description = FolderHelp},
}};
constexpr std::size_t Version = 0, Folder = 1;

// What a word is, by its form. Windows takes "/name" and "/name:value" for
// options too, as its programs do.
enum class TWord : uint8_t { Mark, Command, Long, Short, Windows, Terminator, Positional };

bool StartsName(char c) {
    return c != '-' && c != '!' && c != ' ' && c != '\n';
}

// Stops the reading: the line's wrong usage.
struct TWrongUsage {
    std::string Text;
};

// What an option's value is called where it is missing.
std::string ValueNameOf(const TArgument& argument) {
    return std::string(argument.ValueName) +
           (argument.Choices ? ":{" + std::string(argument.Choices) + "}" : "");
}

bool IsChoice(const std::string& value, std::string_view choices) {
    for (std::size_t begin = 0; begin <= choices.size();) {
        std::size_t end = choices.find(',', begin);
        if (end == std::string_view::npos) end = choices.size();
        if (choices.substr(begin, end - begin) == value) return true;
        begin = end + 1;
    }
    return false;
}

// `words` with `between` after each but the last; as the program has always
// said them, an empty first word takes none after it.
std::string Joined(const std::vector<std::string>& words, const char* between) {
    std::string joined;
    for (const std::string& word : words)
        joined += (joined.empty() ? "" : between) + word;
    return joined;
}

// The reading of one line, word by word. The program's own options are
// taken anywhere; a command takes its own first, then the program's. A
// command's positional words fill its positionals, and the rest fall to the
// program, where they stand for an unknown command or surplus words.
class TReader {
public:
    TReader(const std::vector<std::string>& words, TCommandLine& line)
        : Words_(words), Line_(line) {}

    void Read() {
        // After "--", every word is a positional one.
        bool positionalOnly = false;
        while (Next_ < Words_.size()) {
            switch (positionalOnly ? TWord::Positional : Classify(Words_[Next_], false)) {
            case TWord::Mark:
                ++Next_;
                positionalOnly = true;
                Unexpected_.push_back({"--", true});
                break;
            case TWord::Command:
                ReadCommand();
                break;
            case TWord::Long:
            case TWord::Short:
            case TWord::Windows:
                ReadOption(nullptr);
                break;
            default:
                TakeUnknown(Words_[Next_++]);
                break;
            }
        }
    }

    bool HelpAsked() const { return HelpAsked_; }
    // What is said of the unknown options, the last first, the program's "--"
    // among them but not counted; empty when there are none.
    std::string UnknownOptions() const {
        const auto marks = std::count_if(Unexpected_.begin(), Unexpected_.end(),
                                         [](const TUnexpected& word) { return word.Mark; });
        if (Unexpected_.size() == static_cast<std::size_t>(marks)) return {};
        std::vector<std::string> words;
        for (auto word = Unexpected_.rbegin(); word != Unexpected_.rend(); ++word)
            words.push_back(word->Word);
        return NotExpectedText(words);
    }

private:
    struct TUnexpected {
        std::string Word;
        bool Mark;
    };

    TWord Classify(const std::string& word, bool inCommand) const {
        if (word == "--") return TWord::Mark;
        if (IsNewCommand(word)) return TWord::Command;
        if (word.size() > 2 && word.starts_with("--") && StartsName(word[2])) return TWord::Long;
        // "-5" is a number.
        if (word.size() > 1 && word[0] == '-' && StartsName(word[1]))
            return word[1] >= '0' && word[1] <= '9' ? TWord::Positional : TWord::Short;
#ifdef _WIN32
        if (word.size() > 1 && word[0] == '/' && StartsName(word[1])) return TWord::Windows;
#endif
        if (inCommand && word == "++") return TWord::Terminator;
        return TWord::Positional;
    }

    // A command's name, unless the line named it already.
    bool IsNewCommand(const std::string& word) const {
        for (const TCommandEntry& entry : Commands())
            if (word == entry.Name)
                return std::none_of(
                    Line_.Commands.begin(), Line_.Commands.end(),
                    [&](const TNamedCommand& named) { return named.Entry == &entry; });
        return false;
    }

    // The command's words up to the next command's name, or to "++"; "--"
    // ends them too once the command's positionals are given, and before
    // that makes every later word a positional one.
    void ReadCommand() {
        const std::string& name = Words_[Next_++];
        const TCommandEntry& entry =
            *std::find_if(Commands().begin(), Commands().end(),
                          [&](const TCommandEntry& command) { return name == command.Name; });
        std::unique_ptr<TCommand> command = entry.Make();
        const TArguments arguments = command->Arguments();
        Line_.Commands.push_back({&entry, std::move(command), TGivenArguments(arguments)});
        TNamedCommand& named = Line_.Commands.back();
        bool positionalOnly = false;
        while (Next_ < Words_.size()) {
            switch (positionalOnly ? TWord::Positional : Classify(Words_[Next_], true)) {
            case TWord::Mark:
                ++Next_;
                positionalOnly = true;
                if (!PositionalOpen(named.Given, false)) return;
                break;
            case TWord::Terminator:
                ++Next_;
                return;
            case TWord::Command: // a value for a required positional that waits
                if (!PositionalOpen(named.Given, true)) return;
                TakePositional(named.Given);
                break;
            case TWord::Long:
            case TWord::Short:
            case TWord::Windows:
                ReadOption(&named.Given);
                break;
            default:
                TakePositional(named.Given);
                break;
            }
        }
    }

    static bool PositionalOpen(const TGivenArguments& given, bool requiredOnly) {
        const TArguments arguments = given.Arguments();
        for (std::size_t i = 0; i < arguments.size(); ++i)
            if (arguments[i].Kind == TArgumentKind::Positional &&
                (arguments[i].Required || !requiredOnly) && given.ValuesAt(i).empty())
                return true;
        return false;
    }

    void TakePositional(TGivenArguments& given) {
        const TArguments arguments = given.Arguments();
        for (std::size_t i = 0; i < arguments.size(); ++i)
            if (arguments[i].Kind == TArgumentKind::Positional && given.ValuesAt(i).empty()) {
                given.ValuesAt(i).push_back(Words_[Next_++]);
                return;
            }
        TakeUnknown(Words_[Next_++]);
    }

    // A word for the program; "[a,b]" stands for the words a and b.
    void TakeUnknown(const std::string& word) {
        if (word.size() < 2 || word.front() != '[' || word.back() != ']') {
            Line_.Unknown.push_back(word);
            return;
        }
        const std::string inner = word.substr(1, word.size() - 2);
        for (std::size_t begin = 0; begin < inner.size();) {
            std::size_t end = inner.find(',', begin);
            if (end == std::string::npos) end = inner.size();
            if (end > begin) TakeUnknown(inner.substr(begin, end - begin));
            begin = end + 1;
        }
    }

    // The option `name` (without its dashes) of `given`, if it has one.
    static std::optional<std::size_t> Find(const TGivenArguments& given, const std::string& name) {
        const TArguments arguments = given.Arguments();
        for (std::size_t i = 0; i < arguments.size(); ++i)
            if (arguments[i].Kind != TArgumentKind::Positional && arguments[i].Name[0] == '-' &&
                arguments[i].Name + 2 == name)
                return i;
        return std::nullopt;
    }

    // "--name", "--name=value" or "-n..." (a command's options first); a
    // short flag's other letters are read as the next option ("-hx" is -h
    // and -x). On Windows "/name" and "/name:value" too, the name long or
    // short.
    void ReadOption(TGivenArguments* command) {
        const std::string word = Words_[Next_];
        const bool isShort = word[0] == '-' && word[1] != '-';
        const bool windows = word[0] == '/';
        const std::size_t skip = windows ? 1 : 2;
        const std::size_t equals = isShort ? std::string::npos : word.find(windows ? ':' : '=');
        const std::string name = isShort ? word.substr(1, 1) : word.substr(skip, equals - skip);
        const std::string value = equals == std::string::npos ? "" : word.substr(equals + 1);
        const std::string rest = isShort ? word.substr(2) : "";
        TGivenArguments* owner = nullptr;
        std::optional<std::size_t> index;
        if (!isShort && command && (index = Find(*command, name))) owner = command;
        if (!isShort && !owner && (index = Find(Line_.Program, name))) owner = &Line_.Program;
        const bool help = isShort ? name == "h" : name == "help" || (windows && name == "h");
        ++Next_;
        if (!help && !owner) {
            Unexpected_.push_back({word, false});
            return;
        }
        if (help || owner->Arguments()[*index].Kind == TArgumentKind::Flag) {
            if (help)
                HelpAsked_ = true;
            else
                owner->ValuesAt(*index).push_back(value.empty() || value == "{}" ? "true" : value);
            if (!rest.empty()) Words_[--Next_] = "-" + rest;
            return;
        }
        if (!value.empty()) {
            owner->ValuesAt(*index).push_back(value);
        } else if (Next_ < Words_.size()) {
            owner->ValuesAt(*index).push_back(Words_[Next_++]);
        } else {
            const TArgument& argument = owner->Arguments()[*index];
            throw TWrongUsage{std::string(argument.Name) + ": 1 required " + ValueNameOf(argument) +
                              " missing"};
        }
    }

    std::vector<std::string> Words_;
    std::size_t Next_ = 0;
    TCommandLine& Line_;
    std::vector<TUnexpected> Unexpected_;
    bool HelpAsked_ = false;
};

// A value given twice, one not among the choices, a flag's value that says
// neither yes nor no.
void CheckValues(const TGivenArguments& given) {
    const TArguments arguments = given.Arguments();
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::vector<std::string>& values = given.ValuesAt(i);
        if (values.empty()) continue;
        const std::string name = arguments[i].Name;
        if (const char* choices = arguments[i].Choices)
            for (const std::string& value : values)
                if (!IsChoice(value, choices))
                    throw TWrongUsage{name + ": " + value + " not in {" + choices + "}"};
        if (values.size() > 1)
            throw TWrongUsage{name + ": At Most 1 required but received " +
                              std::to_string(values.size())};
        if (arguments[i].Kind == TArgumentKind::Flag && !FlagValue(values.front()))
            throw TWrongUsage{"Could not convert: " + name + " = " + values.front()};
    }
}

// A required argument left out, or two that exclude each other given.
void CheckRequirements(const TGivenArguments& given) {
    const TArguments arguments = given.Arguments();
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const TArgument& argument = arguments[i];
        if (given.ValuesAt(i).empty()) {
            if (argument.Required) throw TWrongUsage{std::string(argument.Name) + " is required"};
            continue;
        }
        for (std::size_t j = 0; j < arguments.size(); ++j) {
            const TArgument& other = arguments[j];
            const bool excluded =
                (argument.Excludes && other.Name == std::string_view(argument.Excludes)) ||
                (other.Excludes && argument.Name == std::string_view(other.Excludes));
            if (excluded && !given.ValuesAt(j).empty())
                throw TWrongUsage{std::string(argument.Name) + " excludes " + other.Name};
        }
    }
}

// The named commands in the help's order.
template <typename TAction> void ForEachNamed(TCommandLine& line, TAction action) {
    for (const TCommandEntry& entry : Commands())
        for (TNamedCommand& named : line.Commands)
            if (named.Entry == &entry) action(named);
}

// Once the line is read: the values, the version, the help, what is
// required, the unknown options, each in turn.
TCommandLine::TAsked Checked(TCommandLine& line, const TReader& reader) {
    const std::vector<std::string>& version = line.Program.ValuesAt(Version);
    if (!version.empty()) {
        const std::optional<bool> asked = FlagValue(version.back());
        if (!asked) throw TWrongUsage{"Could not convert: --version = " + Joined(version, ",")};
        if (*asked) return TCommandLine::TAsked::Version;
    }
    if (const std::size_t folders = line.Program.ValuesAt(Folder).size(); folders > 1)
        throw TWrongUsage{"--folder: At Most 1 required but received " + std::to_string(folders)};
    ForEachNamed(line, [](const TNamedCommand& named) { CheckValues(named.Given); });
    if (reader.HelpAsked()) return TCommandLine::TAsked::Help;
    ForEachNamed(line, [](const TNamedCommand& named) { CheckRequirements(named.Given); });
    if (std::string unknown = reader.UnknownOptions(); !unknown.empty()) throw TWrongUsage{unknown};
    return TCommandLine::TAsked::Command;
}

} // namespace

TArguments ProgramArguments() {
    return Program;
}

std::string NotExpectedText(const std::vector<std::string>& words) {
    return (words.size() > 1 ? "The following arguments were not expected: "
                             : "The following argument was not expected: ") +
           Joined(words, " ");
}

TNamedCommand* TCommandLine::ToRun() {
    TNamedCommand* first = nullptr;
    ForEachNamed(*this, [&](TNamedCommand& named) {
        if (!first) first = &named;
    });
    return first;
}

TCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    TCommandLine line;
    TReader reader(arguments, line);
    try {
        reader.Read();
        line.Asked = Checked(line, reader);
    } catch (TWrongUsage& wrong) {
        line.Asked = TCommandLine::TAsked::WrongUsage;
        line.Problem = std::move(wrong.Text);
    }
    return line;
}

} // namespace geninst::cli
