#include "cli/parser.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace geninst::cli {

namespace {

constexpr std::array<TArgument, 2> Program = {VersionArgument, FolderArgument};
constexpr std::size_t Version = 0, Folder = 1;

// What a word is, by its form. Windows takes "/name" and "/name:value" for
// options too, as its programs do.
enum class TWord : uint8_t { Mark, Long, Short, Windows, Positional };

bool StartsName(char c) {
    return c != '-' && c != '!' && c != ' ' && c != '\n';
}

// Stops the reading: the line's wrong usage.
struct TWrongUsage {
    std::string Text;
};

bool IsChoice(const std::string& value, std::string_view choices) {
    for (std::size_t begin = 0; begin <= choices.size();) {
        std::size_t end = choices.find(',', begin);
        if (end == std::string_view::npos) end = choices.size();
        if (choices.substr(begin, end - begin) == value) return true;
        begin = end + 1;
    }
    return false;
}

// A word as it would be typed again: quoted when it is empty or holds a blank.
std::string Typed(const std::string& word) {
    return word.empty() || word.find_first_of(" \t") != std::string::npos ? "'" + word + "'" : word;
}

const TCommandEntry* CommandNamed(const std::string& word) {
    for (const TCommandEntry& entry : Commands())
        if (word == entry.Name) return &entry;
    return nullptr;
}

// The option `name` (without its dashes) of `arguments`, if it has one.
std::optional<std::size_t> Find(TArguments arguments, std::string_view name) {
    for (std::size_t i = 0; i < arguments.size(); ++i)
        if (arguments[i].Kind != TArgumentKind::Positional && arguments[i].Name + 2 == name)
            return i;
    return std::nullopt;
}

std::size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The known option nearest to the unknown `name` (without its dashes; one
// letter for a short one): the same but for a letter or two, or one that
// begins with the other; none when nothing is near or two are as near.
std::string NearestOption(std::string_view name, bool isShort,
                          std::initializer_list<TArguments> tables) {
    std::string nearest;
    std::size_t best = std::string::npos;
    bool tie = false;
    const auto consider = [&](std::string_view known) {
        const std::string_view bare = known.substr(2);
        std::size_t score = std::string::npos;
        if (isShort) {
            if (std::tolower(static_cast<unsigned char>(bare[0])) ==
                std::tolower(static_cast<unsigned char>(name[0])))
                score = bare.size() == 1 ? 0 : 2;
        } else {
            const std::size_t distance = EditDistance(name, bare);
            const std::size_t shorter = std::min(name.size(), bare.size());
            if (distance < shorter && distance <= (shorter >= 5 ? 2u : 1u)) score = distance;
            if (score == std::string::npos && shorter >= 2 &&
                (bare.starts_with(name) || name.starts_with(bare)))
                score = 3;
        }
        if (score == std::string::npos || score > best) return;
        tie = score == best && nearest != known;
        if (score < best) nearest = known;
        best = score;
    };
    consider("--help");
    for (const TArguments arguments : tables)
        for (const TArgument& argument : arguments)
            if (argument.Kind != TArgumentKind::Positional) consider(argument.Name);
    return tie ? std::string() : nearest;
}

// The reading of one line, word by word. The program's own options come
// anywhere; the first word that names a command starts it, and every word
// after it is the command's: its options (the program's too), its
// positionals, and the surplus words that the program says are wrong.
class TReader {
public:
    TReader(const std::vector<std::string>& words, TCommandLine& line)
        : Words_(words), Line_(line) {}

    void Read() {
        // After "--", every word is a positional one.
        bool positionalOnly = false;
        while (Next_ < Words_.size()) {
            const TWord kind = positionalOnly ? TWord::Positional : Classify(Words_[Next_]);
            if (kind == TWord::Mark) {
                ++Next_;
                positionalOnly = true;
            } else if (kind != TWord::Positional) {
                ReadOption(nullptr);
            } else if (const TCommandEntry* entry =
                           positionalOnly ? nullptr : CommandNamed(Words_[Next_])) {
                ++Next_;
                ReadCommand(*entry);
            } else {
                Line_.Unknown.push_back(Words_[Next_++]);
            }
        }
    }

    bool HelpAsked() const { return HelpAsked_; }

    // What is said of the first option that is unknown or comes before its
    // command; empty when there is none.
    std::string UnknownOptions() const {
        if (Unexpected_.empty()) return {};
        const TUnexpected& first = Unexpected_.front();
        if (first.Before) {
            // The line again, the options moved after the command's words.
            std::string again = "geninst-cli";
            for (std::size_t i = 0; i < Words_.size(); ++i)
                if (!Moved(i)) again += " " + Typed(Words_[i]);
            for (const TUnexpected& moved : Unexpected_)
                if (moved.Before)
                    for (std::size_t i = moved.Begin; i < moved.End; ++i)
                        again += " " + Typed(Words_[i]);
            return first.Name + " belongs after the command: " + again;
        }
        if (!first.BelongsTo.empty())
            return first.Name + " belongs after a command that takes it (" + first.BelongsTo + ")";
        return "unknown option " + first.Name +
               (first.Nearest.empty() ? "" : "; did you mean " + first.Nearest + "?");
    }

private:
    struct TUnexpected {
        std::string Name;               // "--capacity", without a value given by "="
        std::string Nearest;            // the known option meant, if one is near
        std::string BelongsTo;          // the commands that take it, when it is none's
        bool Before = false;            // before the command that takes it
        std::size_t Begin = 0, End = 0; // its words, its value among them
    };

    bool Moved(std::size_t word) const {
        return std::any_of(Unexpected_.begin(), Unexpected_.end(), [&](const TUnexpected& u) {
            return u.Before && word >= u.Begin && word < u.End;
        });
    }

    static TWord Classify(const std::string& word) {
        if (word == "--") return TWord::Mark;
        if (word.size() > 2 && word.starts_with("--") && StartsName(word[2])) return TWord::Long;
        // "-5" is a number.
        if (word.size() > 1 && word[0] == '-' && StartsName(word[1]))
            return word[1] >= '0' && word[1] <= '9' ? TWord::Positional : TWord::Short;
#ifdef _WIN32
        if (word.size() > 1 && word[0] == '/' && StartsName(word[1])) return TWord::Windows;
#endif
        return TWord::Positional;
    }

    // The rest of the line, for the command `entry`.
    void ReadCommand(const TCommandEntry& entry) {
        std::unique_ptr<TCommand> command = entry.Make();
        const TArguments arguments = command->Arguments();
        Line_.Commands.push_back({&entry, std::move(command), TGivenArguments(arguments)});
        TNamedCommand& named = Line_.Commands.back();
        bool positionalOnly = false;
        while (Next_ < Words_.size()) {
            const TWord kind = positionalOnly ? TWord::Positional : Classify(Words_[Next_]);
            if (kind == TWord::Mark) {
                ++Next_;
                positionalOnly = true;
            } else if (kind == TWord::Positional) {
                TakePositional(named.Given);
            } else {
                ReadOption(&named.Given);
            }
        }
    }

    void TakePositional(TGivenArguments& given) {
        const TArguments arguments = given.Arguments();
        for (std::size_t i = 0; i < arguments.size(); ++i)
            if (arguments[i].Kind == TArgumentKind::Positional &&
                (given.ValuesAt(i).empty() || arguments[i].Repeatable)) {
                given.ValuesAt(i).push_back(Words_[Next_++]);
                return;
            }
        Line_.Unknown.push_back(Words_[Next_++]);
    }

    // The command that a later word names, before any "--".
    const TCommandEntry* LaterCommand() const {
        for (std::size_t i = Next_; i < Words_.size() && Words_[i] != "--"; ++i)
            if (const TCommandEntry* entry = CommandNamed(Words_[i])) return entry;
        return nullptr;
    }

    // An option that the program does not know, before any command: one of
    // the command that follows, or else of some command.
    void Misplaced(TUnexpected& unexpected, bool hasValue) {
        const std::string_view bare = std::string_view(unexpected.Name).substr(2);
        if (const TCommandEntry* later = LaterCommand()) {
            const std::unique_ptr<TCommand> command = later->Make();
            if (const auto index = Find(command->Arguments(), bare)) {
                unexpected.Before = true;
                // Its value goes with it.
                if (!hasValue && command->Arguments()[*index].Kind == TArgumentKind::Option &&
                    unexpected.End < Words_.size())
                    ++unexpected.End;
                return;
            }
        }
        std::string commands;
        for (const TCommandEntry& entry : Commands())
            if (Find(entry.Make()->Arguments(), bare))
                commands += (commands.empty() ? "" : ", ") + std::string(entry.Name);
        unexpected.BelongsTo = commands;
    }

    // "--name", "--name=value" or "-n..." (a command's options first); a
    // short flag's other letters are read as the next option ("-hx" is -h
    // and -x). On Windows "/name" and "/name:value" too, the name long or
    // short. A value after "=" is the value, even an empty one.
    void ReadOption(TGivenArguments* command) {
        const std::string word = Words_[Next_];
        const bool isShort = word[0] == '-' && word[1] != '-';
        const bool windows = word[0] == '/';
        const std::size_t skip = windows ? 1 : 2;
        const std::size_t equals = isShort ? std::string::npos : word.find(windows ? ':' : '=');
        const std::string name = isShort ? word.substr(1, 1) : word.substr(skip, equals - skip);
        const bool hasValue = equals != std::string::npos;
        const std::string value = hasValue ? word.substr(equals + 1) : "";
        const std::string rest = isShort ? word.substr(2) : "";
        TGivenArguments* owner = nullptr;
        std::optional<std::size_t> index;
        if (!isShort && command && (index = Find(command->Arguments(), name))) owner = command;
        if (!isShort && !owner && (index = Find(Line_.Program.Arguments(), name)))
            owner = &Line_.Program;
        const bool help = isShort ? name == "h" : name == "help" || (windows && name == "h");
        ++Next_;
        if (!help && !owner) {
            TUnexpected unexpected{word.substr(0, equals), {}, {}, false, Next_ - 1, Next_};
            if (!command && !isShort && !windows) Misplaced(unexpected, hasValue);
            if (!unexpected.Before && unexpected.BelongsTo.empty())
                unexpected.Nearest =
                    command ? NearestOption(name, isShort,
                                            {command->Arguments(), Line_.Program.Arguments()})
                            : NearestOption(name, isShort, {Line_.Program.Arguments()});
            Unexpected_.push_back(std::move(unexpected));
            // A short option's other letters are not read as options of their own.
            return;
        }
        if (help || owner->Arguments()[*index].Kind == TArgumentKind::Flag) {
            if (help)
                HelpAsked_ = true;
            else
                owner->ValuesAt(*index).push_back(hasValue ? value : "true");
            if (!rest.empty()) Words_[--Next_] = "-" + rest;
            return;
        }
        if (hasValue) {
            owner->ValuesAt(*index).push_back(value);
        } else if (Next_ < Words_.size()) {
            owner->ValuesAt(*index).push_back(Words_[Next_++]);
        } else {
            const TArgument& argument = owner->Arguments()[*index];
            throw TWrongUsage{std::string(argument.Name) + " needs a value: " +
                              (argument.Choices ? ChoicesText(argument.Choices)
                                                : std::string(argument.ValueName))};
        }
    }

    std::vector<std::string> Words_;
    std::size_t Next_ = 0;
    TCommandLine& Line_;
    std::vector<TUnexpected> Unexpected_;
    bool HelpAsked_ = false;
};

// How often a value was given, said as the option's problem.
std::string GivenTimes(const std::string& name, std::size_t times) {
    return name + " is given " +
           (times == 2 ? std::string("twice") : std::to_string(times) + " times");
}

std::string FlagProblem(const std::string& name, const std::string& value) {
    return name + " takes no value, or =true, =false, =1 or =0, not '" + value + "'";
}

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
                    throw TWrongUsage{name + " takes " + ChoicesText(choices) + ", not '" + value +
                                      "'"};
        if (values.size() > 1 && !arguments[i].Repeatable)
            throw TWrongUsage{GivenTimes(name, values.size())};
        if (arguments[i].Kind == TArgumentKind::Flag && !FlagValue(values.front()))
            throw TWrongUsage{FlagProblem(name, values.front())};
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

// Once the line is read: the values, the version, the help, what is
// required, the unknown options, each in turn.
TCommandLine::TAsked Checked(TCommandLine& line, const TReader& reader) {
    const std::vector<std::string>& version = line.Program.ValuesAt(Version);
    if (!version.empty()) {
        for (const std::string& value : version)
            if (!FlagValue(value)) throw TWrongUsage{FlagProblem("--version", value)};
        if (*FlagValue(version.back())) return TCommandLine::TAsked::Version;
    }
    if (const std::size_t folders = line.Program.ValuesAt(Folder).size(); folders > 1)
        throw TWrongUsage{GivenTimes("--folder", folders)};
    if (TNamedCommand* named = line.Reached()) CheckValues(named->Given);
    if (reader.HelpAsked()) return TCommandLine::TAsked::Help;
    // A misspelt or misplaced option explains best what else seems missing.
    if (std::string unknown = reader.UnknownOptions(); !unknown.empty()) throw TWrongUsage{unknown};
    if (TNamedCommand* named = line.Reached()) CheckRequirements(named->Given);
    return TCommandLine::TAsked::Command;
}

} // namespace

TArguments ProgramArguments() {
    return Program;
}

std::string NotExpectedText(const std::vector<std::string>& words) {
    std::string text = words.size() > 1 ? "unexpected words " : "unexpected word ";
    for (std::size_t i = 0; i < words.size(); ++i)
        text += (i ? ", '" : "'") + words[i] + "'";
    return text;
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
