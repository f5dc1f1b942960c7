#include "frontend/gnuplotmessages.h"

#include <charconv>

namespace geninst::frontend {

namespace {

// Starts a line that gnuplot itself never writes; the command's number
// follows.
constexpr std::string_view Mark = "\x01L";

std::string_view WithoutBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool IsComment(std::string_view text) {
    for (std::size_t begin = 0; begin < text.size();) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = WithoutBlanks(text.substr(begin, end - begin));
        if (!line.empty() && !line.starts_with('#')) return false;
        begin = end + 1;
    }
    return true;
}

// The echo of "show ..." and the notice of "set decimalsign locale" say
// how gnuplot is set, nothing that went wrong.
bool IsInformational(const TTranslatedCommand& command) {
    const std::string_view text = WithoutBlanks(command.Text);
    return command.Line == 0 || text.starts_with("sh ") || text.starts_with("sho ") ||
           text.starts_with("show ");
}

// gnuplot's "line 0: <message>" of a warning or an error, or nothing.
std::string_view MessageOf(std::string_view line) {
    line = WithoutBlanks(line);
    if (!line.starts_with("line ")) return {};
    const std::size_t colon = line.find(": ");
    if (colon == std::string_view::npos) return {};
    int number = 0;
    const auto [end, error] = std::from_chars(line.data() + 5, line.data() + colon, number);
    if (error != std::errc() || end != line.data() + colon) return {};
    return line.substr(colon + 2);
}

// The command echoed above an error, or the caret under it: gnuplot points
// into the translated command, which the user does not have.
bool IsEchoOrCaret(std::string_view line) {
    return line.starts_with("gnuplot> ") || WithoutBlanks(line) == "^";
}

} // namespace

std::string MarkedInput(const std::vector<TTranslatedCommand>& commands) {
    std::string input;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (!IsComment(commands[i].Text))
            input += "print \"\\001L" + std::to_string(i) + "\"\n"; // Mark
        input += commands[i].Text;
        if (!input.ends_with('\n')) input += '\n';
    }
    return input;
}

std::string ShownMessages(std::string_view written, const std::vector<TTranslatedCommand>& commands,
                          const std::string& scriptName, bool verbose) {
    std::string shown;
    const TTranslatedCommand* current = nullptr;
    for (std::size_t begin = 0; begin < written.size();) {
        std::size_t end = written.find('\n', begin);
        if (end == std::string_view::npos) end = written.size();
        const std::string_view line = written.substr(begin, end - begin);
        begin = end + 1;
        if (line.starts_with(Mark)) {
            std::size_t index = 0;
            std::from_chars(line.data() + Mark.size(), line.data() + line.size(), index);
            current = index < commands.size() ? &commands[index] : nullptr;
            continue;
        }
        if (WithoutBlanks(line).empty() || IsEchoOrCaret(line)) continue;
        const std::string_view message = MessageOf(line);
        if (!current || (message.empty() && IsInformational(*current))) {
            if (verbose || !current) (shown += line) += '\n';
            continue;
        }
        shown += scriptName;
        if (current->Line > 0) shown += " line " + std::to_string(current->Line);
        ((shown += ": ") += message.empty() ? WithoutBlanks(line) : message) += '\n';
    }
    return shown;
}

} // namespace geninst::frontend
