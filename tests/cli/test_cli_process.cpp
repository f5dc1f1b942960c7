// The real geninst-cli, started as a process: main's arguments in UTF-8, its
// exit status and two outputs as a script sees them, and the program folder
// beside it. The commands themselves are tested in process (test_cli).
#include "support/programs.h"
#include "support/test_host.h"
#include "support/usage_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using geninst::testing::ReadWholeFile;
using geninst::testing::TTestHost;

namespace {

geninst::testing::TProgramResult RunCli(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{GENINST_CLI};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return geninst::testing::RunProgram(argv, geninst::testing::RootFolder);
}

} // namespace

TEST(CommandLineProgram, EachCommandAsAScriptRunsIt) {
    TTestHost host;
    host.WriteFile("Data/Data_From_Fendru.txt", ReadWholeFile(std::string(GENINST_SOURCE_DIR) +
                                                              "/data/Data/Data_From_Fendru.txt"));
    const std::string folder = host.ProgramFolder();
    const std::string fresh = host.PathOf("fresh");
    const char separator = geninst::PathSeparator;
    const std::string injected = host.PathOf("o/x\nsystem(\"id > PWNED\")\nx");
    const struct {
        std::vector<std::string> Arguments;
        int Exit;
        std::string Out;      // the whole standard output
        std::string ErrStart; // the start of standard error
    } cases[] = {
        {{"--version"}, 0, std::string("geninst-cli ") + GENINST_VERSION + "\n", ""},
        {{"presets"},
         0,
         "H1  A=20  B=10  Fendru_H_1_Instance_20_10.txt\n"
         "H2  A=40  B=6  Fendru_H_2_Instance_40_6.txt\n"
         "H3  A=28  B=10  Fendru_H_3_Instance_28_10.txt\n"
         "H4  A=40  B=8  Fendru_H_4_Instance_40_8.txt\n"
         "H5  A=36  B=10  Fendru_H_5_Instance_36_10.txt\n",
         ""},
        {{"--folder", folder, "generate", "H1"},
         0,
         folder + "Data" + separator + "Fendru_H_1_Instance_20_10.txt\n",
         ""},
        {{"--folder", folder, "export", "H1", "--capacity", "100"},
         0,
         folder + "Data" + separator + "Fendru_H_1_Instance_20_10.vrp\n",
         ""},
        {{"--folder", folder, "check", "H1", "--capacity", "100", "--sol", host.PathOf("none.sol")},
         3,
         "",
         "geninst-cli: " + host.PathOf("none.sol")},
        {{"init", fresh}, 0, fresh + separator + "\n", ""},
        {{"bogus"}, 2, "", "geninst-cli: unknown command 'bogus'\nUsage: geninst-cli"},
        // A line end would end gnuplot's command in the figure's script.
        {{"--folder", folder, "figure", "H1", "--output", injected},
         2,
         "",
         "geninst-cli: --output takes a path without a line end, which gnuplot cannot take in a "
         "file name, not '" +
             injected + "'\nUsage: geninst-cli figure "},
    };
    for (const auto& c : cases) {
        const auto r = RunCli(c.Arguments);
        const std::string line = c.Arguments.back();
        EXPECT_EQ(r.Exit, c.Exit) << line << "\n" << r.Err;
        EXPECT_EQ(r.Out, c.Out) << line;
        EXPECT_TRUE(r.Err.starts_with(c.ErrStart)) << line << "\n" << r.Err;
        if (c.ErrStart.empty()) {
            EXPECT_EQ(r.Err, "") << line;
        }
    }
    EXPECT_TRUE(host.Exists("Data/Fendru_H_1_Instance_20_10.txt"));
    EXPECT_FALSE(host.Exists("tmp/PWNED"));
    EXPECT_TRUE(std::filesystem::is_directory(geninst::testing::Utf8Path(fresh + "/Data")));
}

TEST(CommandLineProgram, WithoutFolderWorksInTheFolderBesideIt) {
    // The build's program folder is the user's to write: used as it is,
    // without a word about it.
    const auto r = RunCli({"generate", "H3"});
    EXPECT_EQ(r.Exit, 0) << r.Err;
    EXPECT_EQ(r.Err, "");
    const std::string folder =
        std::filesystem::path(GENINST_CLI).make_preferred().parent_path().string();
    EXPECT_EQ(r.Out, folder + geninst::PathSeparator + "Data" + geninst::PathSeparator +
                         "Fendru_H_3_Instance_28_10.txt\n");
}

TEST(CommandLineProgram, HelpListsEveryCommandAsBefore) {
    // The program's help lists every command, byte for byte as the table of
    // command lines has it for "--help", whatever command the line names
    // besides.
    const geninst::testing::TUsageTable table =
        geninst::testing::ReadUsageTable(std::string(GENINST_SOURCE_DIR) + "/tests/cli/usage.txt");
    const geninst::testing::TUsageCase* stored = table.Find("--help");
    ASSERT_NE(stored, nullptr);
    const std::string help = stored->Out();
    ASSERT_FALSE(help.empty());
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--help"}, {"-h"}, {"--folder", "generate", "--help"}}) {
        const auto r = RunCli(arguments);
        EXPECT_EQ(r.Exit, 0) << arguments.back();
        EXPECT_EQ(r.Out, help) << arguments.back();
    }
}
