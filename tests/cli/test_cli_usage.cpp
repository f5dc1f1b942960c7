// The command line as scripts and users meet it: for each line of the
// table in tests/cli/usage.txt (the lines of one system marked), the
// standard output, the standard error and the exit status, byte for byte;
// GENINST_RECORD=1 rewrites this system's lines from the program's answers. Help, --version, wrong
// usage of every kind, options before and after the command, values that
// start with '-', "--opt=value", "--" and the lines that name several
// commands.
#include "support/cli_run.h"
#include "support/programs.h"
#include "support/test_host.h"
#include "support/usage_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using geninst::testing::ReadWholeFile;

// The words of a line: separated by blanks; '...' taken as it stands; a
// backslash takes the next character (\t a tab, \n a line end).
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == ' ') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if (c == '\'') {
            const std::size_t end = line.find('\'', i + 1);
            word += line.substr(i + 1, end - i - 1);
            i = end;
        } else if (c == '\\' && i + 1 < line.size()) {
            const char next = line[++i];
            word += next == 't' ? '\t' : next == 'n' ? '\n' : next;
        } else {
            word += c;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

TEST(CommandLineUsage, EveryLineAsTheTableHasIt) {
    using namespace geninst::testing;
    const std::string path = std::string(GENINST_SOURCE_DIR) + "/tests/cli/usage.txt";
    TUsageTable table = ReadUsageTable(path);
    ASSERT_GT(table.Cases.size(), 250u);
    const bool recording = RecordingUsage();
    const std::string data =
        ReadWholeFile(std::string(GENINST_SOURCE_DIR) + "/data/Data/Data_From_Fendru.txt");
    const std::string version = std::string("geninst-cli ") + GENINST_VERSION;
    for (TUsageCase& c : table.Cases) {
        // Each line in a program folder of its own, which is its working folder too: {F}.
        TTestHost host;
        host.WriteFile("Data/Data_From_Fendru.txt", data);
        const std::string folder = host.ProgramFolder();
        const std::string jsonFolder = Replaced(folder, "\\", "\\\\");
        std::vector<std::string> arguments = Words(c.Line);
        for (std::string& argument : arguments)
            argument = Replaced(argument, "{F}", folder);
        const auto filled = [&](const std::string& text) {
            std::string line = Replaced(Replaced(text, "{F:json}", jsonFolder), "{F}", folder);
            return line.ends_with("geninst-cli {VERSION}")
                       ? Replaced(line, "geninst-cli {VERSION}", version)
                       : line;
        };
        const auto filledText = [&](const std::string& text) {
            std::string filledLines;
            for (std::size_t begin = 0; begin < text.size();) {
                const std::size_t end = text.find('\n', begin);
                filledLines += filled(text.substr(begin, end - begin)) + "\n";
                begin = end + 1;
            }
            return filledLines;
        };
        // gnuplot as the table says: on Windows the one that GENINST_GNUPLOT
        // names in {F}, which is not there.
#ifdef _WIN32
        const std::vector<std::string> environment{"GENINST_GNUPLOT=" + folder +
                                                   "gnuplot\\wgnuplot.exe"};
#else
        const std::vector<std::string> environment;
#endif
        const TProgramResult r = RunCommandLine(arguments, folder, environment);
        if (recording) {
            const auto placeholders = [&](const std::string& line) {
                if (line.ends_with(version))
                    return Replaced(line, version, "geninst-cli {VERSION}");
                // Where the folder is the same written in JSON, {F} says it.
                return Replaced(jsonFolder == folder ? line
                                                     : Replaced(line, jsonFolder, "{F:json}"),
                                folder, "{F}");
            };
            c = RecordedCase(c, {r.Out, r.Err, r.Exit}, filled, placeholders);
            continue;
        }
        EXPECT_EQ(r.Exit, c.Exit()) << "$ " << c.Line;
        EXPECT_EQ(r.Out, filledText(c.Out())) << "$ " << c.Line;
        EXPECT_EQ(r.Err, filledText(c.Err())) << "$ " << c.Line;
    }
    if (recording) WriteUsageTable(path, table);
}
