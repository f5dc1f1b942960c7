#include "frontend/scripttranslation.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

namespace geninst::frontend {

namespace {

// One command of the script: its physical lines as written, and its text
// with the continuation backslashes and the line ends taken out.
struct TCommand {
    std::string_view Written;
    std::string Text;
    int Line = 0; // of its first physical line, counted from 1
};

std::vector<TCommand> SplitCommands(std::string_view script) {
    std::vector<TCommand> commands;
    std::size_t begin = 0;
    int lineNumber = 1;
    while (begin < script.size()) {
        TCommand command;
        command.Line = lineNumber;
        std::size_t end = begin;
        for (bool continued = true; continued && end < script.size(); ++lineNumber) {
            const std::size_t lf = script.find('\n', end);
            const std::size_t next = lf == std::string_view::npos ? script.size() : lf + 1;
            std::string_view line = script.substr(end, next - end);
            if (line.ends_with('\n')) line.remove_suffix(1);
            if (line.ends_with('\r')) line.remove_suffix(1);
            continued = line.ends_with('\\');
            if (continued) line.remove_suffix(1);
            command.Text += line;
            end = next;
        }
        command.Written = script.substr(begin, end - begin);
        commands.push_back(std::move(command));
        begin = end;
    }
    return commands;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Words separated by blanks; a quoted text belongs to its word whole.
std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (true) {
        while (i < text.size() && IsBlank(text[i]))
            ++i;
        if (i == text.size()) return words;
        std::string word;
        while (i < text.size() && !IsBlank(text[i])) {
            const char c = text[i];
            word += text[i++];
            if (c != '"' && c != '\'') continue;
            while (i < text.size() && text[i] != c) {
                if (c == '"' && text[i] == '\\' && i + 1 < text.size()) word += text[i++];
                word += text[i++];
            }
            if (i < text.size()) word += text[i++];
        }
        words.push_back(std::move(word));
    }
}

// gnuplot takes commands and options by any abbreviation down to a shortest one.
bool Abbreviates(const std::string& word, std::string_view full, std::size_t shortest) {
    return word.size() >= shortest && word.size() <= full.size() && full.starts_with(word);
}

bool IsSetTerminal(const std::vector<std::string>& words) {
    return words.size() >= 2 && words[0] == "set" && Abbreviates(words[1], "terminal", 1);
}

bool IsPlot(const std::vector<std::string>& words) {
    return !words.empty() &&
           (Abbreviates(words[0], "plot", 1) || Abbreviates(words[0], "splot", 2) ||
            Abbreviates(words[0], "replot", 3));
}

bool IsOldColour(const std::string& word) {
    return word.size() == 7 && word[0] == 'x' &&
           std::all_of(word.begin() + 1, word.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

std::string Rgb(const std::string& oldColour) {
    return "\"#" + oldColour.substr(1) + "\"";
}

// The GIF terminal of gnuplot 4 took a list of colours after its options:
// background, border, axes, then the plot colours. gnuplot 5 refuses it
// and takes each colour where it belongs; the axes colour has no place
// there (the zero axes and the grid, which used it, are not drawn here).
std::optional<std::string> TranslateGifColours(const std::vector<std::string>& words) {
    std::string terminal = "set terminal gif";
    std::vector<std::string> colours;
    for (std::size_t i = 3; i < words.size(); ++i) {
        if (IsOldColour(words[i]))
            colours.push_back(words[i]);
        else
            terminal += " " + words[i];
    }
    if (colours.empty()) return std::nullopt;
    terminal += " background " + Rgb(colours[0]) + "\n";
    if (colours.size() > 1) terminal += "set border lc rgb " + Rgb(colours[1]) + "\n";
    for (std::size_t i = 3; i < colours.size(); ++i)
        terminal += "set linetype " + std::to_string(i - 2) + " lc rgb " + Rgb(colours[i]) + "\n";
    return terminal;
}

// Finds the data file name at the start of each plot element (after the
// ranges, and after each comma that separates elements) and resolves it.
std::optional<std::string> ResolvePlotFiles(const std::string& text,
                                            const TTranslationContext& context) {
    if (!context.ResolveDataFile) return std::nullopt;
    std::string result = text;
    bool changed = false;
    std::size_t i = 0;
    while (i < result.size() && !IsBlank(result[i]))
        ++i; // the command word
    while (i < result.size()) {
        while (i < result.size() && (IsBlank(result[i]) || result[i] == '[')) {
            if (result[i] == '[') i = std::min(result.find(']', i), result.size() - 1);
            ++i;
        }
        if (i < result.size() && (result[i] == '"' || result[i] == '\'')) {
            const std::size_t close = result.find(result[i], i + 1);
            if (close == std::string::npos) break;
            const std::string name = result.substr(i + 1, close - i - 1);
            if (auto found = context.ResolveDataFile(name); found && *found != name) {
                result.replace(i + 1, name.size(), *found);
                changed = true;
            }
        }
        // On to the next element: the next comma outside quotes and brackets.
        int depth = 0;
        for (char quote = 0; i < result.size(); ++i) {
            const char c = result[i];
            if (quote) {
                if (c == '\\' && quote == '"')
                    ++i;
                else if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'')
                quote = c;
            else if (c == '(' || c == '[' || c == '{')
                ++depth;
            else if (c == ')' || c == ']' || c == '}')
                --depth;
            else if (c == ',' && depth == 0)
                break;
        }
        ++i;
    }
    return changed ? std::optional(result) : std::nullopt;
}

// "set terminal qt", or for several terminals the first that the running
// gnuplot has, chosen by gnuplot itself: no terminal at all when it has none.
std::string ScreenTerminalChoice(std::string_view terminals) {
    std::vector<std::string> names = Words(terminals);
    if (names.size() == 1) return "set terminal " + names.front() + "\n";
    std::string choice = "set terminal unknown";
    for (auto name = names.rbegin(); name != names.rend(); ++name)
        choice = "if (strstrt(\" \".GPVAL_TERMINALS.\" \", \" " + *name + " \")) { set terminal " +
                 *name + " } else { " + choice + " }";
    return choice + "\n";
}

} // namespace

std::vector<TTranslatedCommand> TranslateCommands(std::string_view script,
                                                  const TTranslationContext& context) {
    const bool screen = !context.ScreenTerminal.empty();
    bool onScreenTerminal = false;
    std::vector<TTranslatedCommand> translated;
    // "reset" in the script leaves it in force.
    if (context.RegionalDecimalSign) translated.push_back({0, "set decimalsign locale\n"});
    for (const TCommand& command : SplitCommands(script)) {
        const std::vector<std::string> words = Words(command.Text);
        std::optional<std::string> replacement;
        if (IsSetTerminal(words)) {
            onScreenTerminal = words.size() >= 3 && Abbreviates(words[2], "windows", 3);
            if (onScreenTerminal && context.ScreenTerminal != "windows")
                replacement = screen ? ScreenTerminalChoice(context.ScreenTerminal)
                                     : "# no display, no screen plot: " + command.Text + "\n";
            else if (words.size() >= 3 && words[2] == "gif")
                replacement = TranslateGifColours(words);
        } else if (IsPlot(words)) {
            if (onScreenTerminal && !screen)
                replacement = "# " + command.Text + "\n";
            else if (auto resolved = ResolvePlotFiles(command.Text, context))
                replacement = *resolved + "\n";
        } else if (!context.KeepPause && words.size() >= 2 && Abbreviates(words[0], "pause", 2) &&
                   words[1] == "-1") {
            // It would wait for a key on standard input, which carries the
            // script. The screen window stays on its own (gnuplot -persist).
            replacement = "# " + command.Text + "\n";
        }
        translated.push_back(
            {command.Line, replacement ? *replacement : std::string(command.Written)});
    }
    return translated;
}

std::string TranslateScript(std::string_view script, const TTranslationContext& context) {
    std::string translated;
    for (const TTranslatedCommand& command : TranslateCommands(script, context))
        translated += command.Text;
    return translated;
}

std::optional<std::string> FindIgnoringCase(const std::string& folder, const std::string& name) {
    const auto lower = [](std::string text) {
        for (char& c : text)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return text;
    };
    const std::string wanted = lower(name);
    std::optional<std::string> found;
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(folder.empty() ? "." : folder, error)) {
        const std::string entryName = entry.path().filename().string();
        if (lower(entryName) != wanted) continue;
        if (found) return std::nullopt; // ambiguous
        found = entryName;
    }
    return found;
}

std::optional<std::string> ResolveIgnoringCase(const std::string& workingFolder,
                                               const std::string& name) {
    namespace fs = std::filesystem;
    if (name.empty()) return std::nullopt;
    const fs::path path = fs::path(workingFolder) / name; // an absolute name stays as it is
    std::error_code error;
    if (fs::exists(path, error)) return name;
    const std::size_t slash = name.rfind('/');
    const std::string folderPart = slash == std::string::npos ? "" : name.substr(0, slash + 1);
    const auto found =
        FindIgnoringCase(path.parent_path().string(), name.substr(folderPart.size()));
    if (!found) return std::nullopt;
    return folderPart + *found;
}

} // namespace geninst::frontend
