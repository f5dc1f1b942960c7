#include "support/usage_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace geninst::testing {

namespace {

#ifdef _WIN32
constexpr const char* System = "windows";
#else
constexpr const char* System = "posix";
#endif

// "posix: TEXT" or "windows: TEXT": the system and the text; else none.
TUsageLine Split(const std::string& line) {
    for (const char* system : {"posix", "windows"}) {
        const std::string prefix = std::string(system) + ": ";
        if (line.starts_with(prefix)) return {system, line.substr(prefix.size())};
    }
    return {"", line};
}

bool Mine(const TUsageLine& line) {
    return line.System.empty() || line.System == System;
}

const char* Other() {
    return std::string_view(System) == "posix" ? "windows" : "posix";
}

// The text after "out:" or "err:" of this system's lines, a line end after each.
std::string Stream(const TUsageCase& c, const char* name) {
    std::string text;
    for (const TUsageLine& line : c.Lines)
        if (Mine(line) && line.Text.starts_with(name))
            text += line.Text.substr(std::min<std::size_t>(5, line.Text.size())) + "\n";
    return text;
}

// The table's lines of a stream's text; a text that does not end its last
// line is shown with "\no line end" so that the table fails rather than
// hides it.
void AddStream(std::vector<std::string>& lines, const char* name, const std::string& text) {
    for (std::size_t begin = 0; begin < text.size();) {
        std::size_t end = text.find('\n', begin);
        const bool ended = end != std::string::npos;
        if (!ended) end = text.size();
        const std::string line = text.substr(begin, end - begin);
        lines.push_back(std::string(name) + (line.empty() ? "" : " ") + line +
                        (ended ? "" : "\\no line end"));
        begin = end + 1;
    }
}

using THelps = std::vector<std::pair<std::string, std::vector<TUsageLine>>>;

// The help whose case this is, as the table names it in its placeholder:
// "geninst-cli" for "$ --help", "export" for "$ export --help"; empty for
// any other case, and for a word that is no command, whose help is the
// program's.
std::string HelpNamed(const TUsageCase& c) {
    std::string name;
    if (c.Line == "--help") {
        name = "geninst-cli";
    } else {
        const std::size_t blank = c.Line.find(' ');
        if (blank == std::string::npos || blank == 0 || c.Line[0] == '-' ||
            c.Line.substr(blank) != " --help")
            return {};
        name = c.Line.substr(0, blank);
    }
    const std::string usage =
        "out: Usage: geninst-cli " + (name == "geninst-cli" ? std::string("[") : name);
    for (const TUsageLine& line : c.Lines)
        if (line.System.empty() && line.Text.starts_with(usage)) return name;
    return {};
}

std::string HelpPlaceholder(const std::string& name) {
    return "out: {help of " + name + "}";
}

// The out lines of the cases that are helps, both systems', by name.
THelps Helps(const TUsageTable& table) {
    THelps helps;
    for (const TUsageCase& c : table.Cases)
        if (const std::string name = HelpNamed(c); !name.empty()) {
            std::vector<TUsageLine> out;
            for (const TUsageLine& line : c.Lines)
                if (line.Text.starts_with("out:")) out.push_back(line);
            helps.emplace_back(name, std::move(out));
        }
    return helps;
}

// A help's lines as `system` reads them, each marked as that system's; as
// they are for both ("").
std::vector<TUsageLine> HelpAs(const std::vector<TUsageLine>& help, const std::string& system) {
    if (system.empty()) return help;
    std::vector<TUsageLine> lines;
    for (const TUsageLine& line : help)
        if (line.System.empty() || line.System == system) lines.push_back({system, line.Text});
    return lines;
}

bool SameLine(const TUsageLine& one, const TUsageLine& other) {
    return one.System == other.System && one.Text == other.Text;
}

// Each placeholder of a help replaced by that help's out lines, as the
// system it is marked with reads them.
void ExpandHelps(TUsageTable& table) {
    const THelps helps = Helps(table);
    for (TUsageCase& c : table.Cases) {
        std::vector<TUsageLine> lines;
        for (const TUsageLine& line : c.Lines) {
            const auto help = std::find_if(helps.begin(), helps.end(), [&](const auto& h) {
                return line.Text == HelpPlaceholder(h.first);
            });
            if (help != helps.end()) {
                const std::vector<TUsageLine> out = HelpAs(help->second, line.System);
                lines.insert(lines.end(), out.begin(), out.end());
                continue;
            }
            if (line.Text.starts_with("out: {help of "))
                ADD_FAILURE() << "$ " << c.Line << ": no case says " << line.Text.substr(5);
            lines.push_back(line);
        }
        c.Lines = std::move(lines);
    }
}

// A case whose out lines, in one run, are those of a help as both systems
// or one of them read it: that help's placeholder in their place. A help's
// own case stays whole.
TUsageCase WithHelpsNamed(const TUsageCase& c, const THelps& helps) {
    std::size_t first = c.Lines.size(), count = 0;
    for (std::size_t i = 0; i < c.Lines.size(); ++i)
        if (c.Lines[i].Text.starts_with("out:")) {
            if (count > 0 && first + count != i) return c; // not one run
            if (count == 0) first = i;
            ++count;
        }
    if (count == 0 || !HelpNamed(c).empty()) return c;
    const auto begin = c.Lines.begin() + static_cast<std::ptrdiff_t>(first);
    for (const auto& [name, help] : helps)
        for (const char* system : {"", "posix", "windows"}) {
            const std::vector<TUsageLine> out = HelpAs(help, system);
            if (out.size() != count || !std::equal(out.begin(), out.end(), begin, SameLine))
                continue;
            TUsageCase named{c.Line, {c.Lines.begin(), begin}};
            named.Lines.push_back({system, HelpPlaceholder(name)});
            named.Lines.insert(named.Lines.end(), begin + static_cast<std::ptrdiff_t>(count),
                               c.Lines.end());
            return named;
        }
    return c;
}

} // namespace

const char* UsageTableSystem() {
    return System;
}

std::string TUsageCase::Out() const {
    return Stream(*this, "out:");
}

std::string TUsageCase::Err() const {
    return Stream(*this, "err:");
}

int TUsageCase::Exit() const {
    for (const TUsageLine& line : Lines)
        if (Mine(line) && line.Text.starts_with("exit ")) return std::stoi(line.Text.substr(5));
    return -1;
}

const TUsageCase* TUsageTable::Find(const std::string& line) const {
    for (const TUsageCase& c : Cases)
        if (c.Line == line) return &c;
    return nullptr;
}

TUsageTable ReadUsageTable(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    TUsageTable table;
    for (std::string line; std::getline(file, line);) {
        if (line.starts_with("$ ") || line == "$") {
            table.Cases.push_back({line.substr(std::min<std::size_t>(2, line.size())), {}});
        } else if (table.Cases.empty()) {
            if (line.starts_with("#")) table.Header.push_back(line);
        } else if (!line.empty()) {
            const TUsageLine split = Split(line);
            if (split.Text.starts_with("out:") || split.Text.starts_with("err:") ||
                split.Text.starts_with("exit "))
                table.Cases.back().Lines.push_back(split);
            else
                ADD_FAILURE() << "not a line of the table: " << line;
        }
    }
    ExpandHelps(table);
    return table;
}

TUsageCase RecordedCase(const TUsageCase& old, const TUsageAnswer& answer, const TUsageText& filled,
                        const TUsageText& placeholders) {
    std::vector<std::string> now;
    AddStream(now, "out:", answer.Out);
    AddStream(now, "err:", answer.Err);
    now.push_back("exit " + std::to_string(answer.Exit));
    // This system's lines as the table has them, by their place in the case.
    std::vector<std::size_t> mine;
    for (std::size_t i = 0; i < old.Lines.size(); ++i)
        if (Mine(old.Lines[i])) mine.push_back(i);
    // The longest run that the table's lines and the answer share, in order.
    const std::size_t m = mine.size(), n = now.size();
    std::vector<std::vector<std::size_t>> longest(m + 1, std::vector<std::size_t>(n + 1));
    for (std::size_t i = m; i-- > 0;)
        for (std::size_t j = n; j-- > 0;)
            longest[i][j] = filled(old.Lines[mine[i]].Text) == filled(now[j])
                                ? longest[i + 1][j + 1] + 1
                                : std::max(longest[i + 1][j], longest[i][j + 1]);
    TUsageCase recorded{old.Line, {}};
    const auto add = [&](std::size_t j) {
        recorded.Lines.push_back({System, placeholders(now[j])});
    };
    std::size_t i = 0, j = 0;
    for (std::size_t at = 0; at < old.Lines.size(); ++at) {
        const TUsageLine& line = old.Lines[at];
        if (!Mine(line)) {
            recorded.Lines.push_back(line);
            continue;
        }
        // The answer's lines that come before this one.
        while (
            j < n &&
            !(filled(line.Text) == filled(now[j]) && longest[i][j] == longest[i + 1][j + 1] + 1) &&
            longest[i][j + 1] >= longest[i + 1][j])
            add(j++);
        if (j < n && filled(line.Text) == filled(now[j]) &&
            longest[i][j] == longest[i + 1][j + 1] + 1) {
            recorded.Lines.push_back(line);
            ++j;
        } else if (line.System.empty()) {
            recorded.Lines.push_back({Other(), line.Text}); // the other system's still
        }
        ++i;
    }
    while (j < n)
        add(j++);
    // Then the two systems' lines again, those they share once, unmarked.
    std::vector<std::string> own, other;
    for (const TUsageLine& line : recorded.Lines) {
        if (line.System != Other()) own.push_back(line.Text);
        if (line.System != System) other.push_back(line.Text);
    }
    const std::size_t p = own.size(), q = other.size();
    std::vector<std::vector<std::size_t>> common(p + 1, std::vector<std::size_t>(q + 1));
    for (std::size_t x = p; x-- > 0;)
        for (std::size_t y = q; y-- > 0;)
            common[x][y] = own[x] == other[y] ? common[x + 1][y + 1] + 1
                                              : std::max(common[x + 1][y], common[x][y + 1]);
    recorded.Lines.clear();
    std::size_t x = 0, y = 0;
    while (x < p || y < q) {
        if (x < p && y < q && own[x] == other[y]) {
            recorded.Lines.push_back({"", own[x]});
            ++x, ++y;
        } else if (y < q && (x == p || common[x][y + 1] > common[x + 1][y] ||
                             // Between two that are as good, posix's lines first, whoever records.
                             (common[x][y + 1] == common[x + 1][y] &&
                              std::string_view(Other()) == "posix"))) {
            recorded.Lines.push_back({Other(), other[y++]});
        } else {
            recorded.Lines.push_back({System, own[x++]});
        }
    }
    return recorded;
}

void WriteUsageTable(const std::string& path, const TUsageTable& table) {
    std::string text;
    for (const std::string& line : table.Header)
        text += line + "\n";
    const THelps helps = Helps(table);
    for (const TUsageCase& whole : table.Cases) {
        const TUsageCase c = WithHelpsNamed(whole, helps);
        text += "\n$" + (c.Line.empty() ? std::string(" ") : " " + c.Line) + "\n";
        for (const TUsageLine& line : c.Lines)
            text += (line.System.empty() ? "" : line.System + ": ") + line.Text + "\n";
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (!file) ADD_FAILURE() << "cannot write " << path;
}

bool RecordingUsage() {
    const char* record = std::getenv("GENINST_RECORD");
    return record && std::string_view(record) == "1";
}

} // namespace geninst::testing
