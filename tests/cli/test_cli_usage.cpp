// The command line as scripts and users meet it: for each line of the
// table in tests/cli/usage/ (one per system), the standard output, the
// standard error and the exit status, byte for byte. Help, --version, wrong
// usage of every kind, options before and after the command, values that
// start with '-', "--opt=value", "--" and the lines that name several
// commands.
#include "support/cli_run.h"
#include "support/programs.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using geninst::testing::ReadWholeFile;

// One line of the table: "$ ARGUMENTS", then "out: TEXT" and "err: TEXT",
// a line each, then "exit N".
struct TUsageCase {
    std::string Line;
    std::string Out, Err;
    int Exit = -1;
};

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

std::vector<TUsageCase> ReadTable(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<TUsageCase> cases;
    for (std::string line; std::getline(file, line);) {
        if (line.starts_with("$ ") || line == "$") {
            cases.push_back({line.substr(std::min<std::size_t>(2, line.size())), "", "", -1});
        } else if (cases.empty() || line.empty() || line.starts_with("#")) {
            continue;
        } else if (line.starts_with("out:")) {
            cases.back().Out += line.substr(std::min<std::size_t>(5, line.size())) + "\n";
        } else if (line.starts_with("err:")) {
            cases.back().Err += line.substr(std::min<std::size_t>(5, line.size())) + "\n";
        } else if (line.starts_with("exit ")) {
            cases.back().Exit = std::stoi(line.substr(5));
        } else {
            ADD_FAILURE() << "not a line of the table: " << line;
        }
    }
    return cases;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

TEST(CommandLineUsage, EveryLineAsTheTableHasIt) {
#ifdef _WIN32
    const char* table = "/tests/cli/usage/windows.txt";
#else
    const char* table = "/tests/cli/usage/posix.txt";
#endif
    const std::vector<TUsageCase> cases = ReadTable(std::string(GENINST_SOURCE_DIR) + table);
    ASSERT_GT(cases.size(), 250u);
    const std::string data =
        ReadWholeFile(std::string(GENINST_SOURCE_DIR) + "/data/Data/Data_From_Fendru.txt");
    for (const TUsageCase& c : cases) {
        // Each line in a program folder of its own, which is its working folder too: {F}.
        geninst::testing::TTestHost host;
        host.WriteFile("Data/Data_From_Fendru.txt", data);
        const std::string folder = host.ProgramFolder();
        std::vector<std::string> arguments = Words(c.Line);
        for (std::string& argument : arguments)
            argument = Replaced(argument, "{F}", folder);
        const auto expected = [&](const std::string& text) {
            return Replaced(
                Replaced(Replaced(text, "{F:json}", Replaced(folder, "\\", "\\\\")), "{F}", folder),
                "geninst-cli {VERSION}\n", std::string("geninst-cli ") + GENINST_VERSION + "\n");
        };
        // gnuplot as the table says: on Windows the one that GENINST_GNUPLOT
        // names in {F}, which is not there.
#ifdef _WIN32
        const std::vector<std::string> environment{"GENINST_GNUPLOT=" + folder +
                                                   "gnuplot\\wgnuplot.exe"};
#else
        const std::vector<std::string> environment;
#endif
        const geninst::testing::TProgramResult r =
            geninst::testing::RunCommandLine(arguments, folder, environment);
        EXPECT_EQ(r.Exit, c.Exit) << "$ " << c.Line;
        EXPECT_EQ(r.Out, expected(c.Out)) << "$ " << c.Line;
        EXPECT_EQ(r.Err, expected(c.Err)) << "$ " << c.Line;
    }
}
