// geninst-cli as scripts use it: arguments, exit status, the two outputs.
#include "support/programs.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <filesystem>

using geninst::testing::TTempFolder;
using geninst::testing::TTestHost;

namespace {

using Result = geninst::testing::TProgramResult;

// Runs geninst-cli with `arguments` in `workingFolder`.
Result RunCli(const std::vector<std::string>& arguments,
              const std::string& workingFolder = geninst::testing::RootFolder) {
    std::vector<std::string> argv{GENINST_CLI};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return geninst::testing::RunProgram(argv, workingFolder);
}

const std::string WorkedExample =
    "a\r\nb\r\nc\r\n200 -50 40 750.25 3 60 -10 1200 7\r\n240\r\n280\r\n320\r\n360\r\n";

} // namespace

TEST(CommandLine, GeneratesThePresets) {
    TTestHost host;
    host.WriteFile("Data/Data_From_Fendru.txt", WorkedExample);
    const struct {
        const char* Name;
        const char* File;
        std::size_t Lines;
    } presets[] = {{"H1", "Fendru_H_1_Instance_20_10.txt", 209},
                   {"h2", "Fendru_H_2_Instance_40_6.txt", 247},
                   {"H3", "Fendru_H_3_Instance_28_10.txt", 287},
                   {"H4", "Fendru_H_4_Instance_40_8.txt", 327},
                   {"h5", "Fendru_H_5_Instance_36_10.txt", 367}};
    for (const auto& p : presets) {
        const Result r = RunCli({"--folder", host.ProgramFolder(), "generate", p.Name});
        EXPECT_EQ(r.Exit, 0) << p.Name << r.Err;
        EXPECT_EQ(r.Out, host.PathOf(std::string("Data/") + p.File) + "\n");
        EXPECT_EQ(r.Err, "");
        const std::string text = host.ReadFile(std::string("Data/") + p.File);
        EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')), p.Lines);
    }
}

TEST(CommandLine, GeneratesAnyInstanceWithARelativeFolder) {
    TTestHost host;
    host.WriteFile("Data/Data_From_Fendru.txt", WorkedExample);
    std::filesystem::path folder(host.ProgramFolder());
    const std::string parent = folder.parent_path().parent_path().string();
    const std::string relative = folder.parent_path().filename().string();
    Result r = RunCli({"--folder", relative, "generate", "--a", "20", "--b", "11", "--preset", "7"},
                      parent);
    EXPECT_EQ(r.Exit, 0) << r.Err;
    EXPECT_EQ(r.Out, host.PathOf("Data/Fendru_H_7_Instance_20_11.txt") + "\n");
    std::string twelve;
    for (int i = 0; i < 12; ++i)
        twelve += "error\n";
    EXPECT_EQ(r.Err, twelve);

    r = RunCli({"--folder", host.ProgramFolder(), "generate", "--b", "10", "--a", "$14"});
    EXPECT_EQ(r.Exit, 0) << r.Err;
    EXPECT_TRUE(host.Exists("Data/Fendru_H_0_Instance_20_10.txt"));
}

TEST(CommandLine, FailuresExitOneWithTheFailureBoxText) {
    TTestHost host;
    const struct {
        std::vector<std::string> Arguments;
        const char* Err;
    } cases[] = {
        {{"generate", "H1"}, "Fichier introuvable.\n"},
        {{"generate", "--a", "30", "--b", "20"},
         "Instance hors limites : A=30 B=20 (au plus 500 points)\n"},
        {{"generate", "--a", "x", "--b", "y"}, "'y' n'est pas une valeur entière correcte.\n"},
        {{"generate", "--a", "x", "--b", "2"}, "'x' n'est pas une valeur entière correcte.\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments{"--folder", host.ProgramFolder()};
        arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
        const Result r = RunCli(arguments);
        EXPECT_EQ(r.Exit, 1) << c.Err;
        EXPECT_EQ(r.Err, c.Err);
        EXPECT_EQ(r.Out, "");
    }
    std::filesystem::remove_all(host.PathOf("Data"));
    const Result r = RunCli({"--folder", host.ProgramFolder(), "generate", "H1"});
    EXPECT_EQ(r.Err, "Nom de fichier incorrect.\n");
    EXPECT_FALSE(host.Exists("Data")) << "no folder is created";
}

TEST(CommandLine, WrongUsageExitsTwoWithTheUsage) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"generate"},
        {"generate", "H6"},
        {"generate", "--a", "20"},
        {"generate", "--a", "20", "--b"},
        {"generate", "--a", "20", "--b", "10", "--preset", "256"},
        {"generate", "--a", "20", "--b", "10", "--preset", "-1"},
        {"generate", "--a", "20", "--b", "10", "--colour", "red"},
        {"presets", "extra"},
        {"--folder"},
        {"generate", "H1", "--folder", "/tmp"},
    };
    for (const auto& arguments : cases) {
        const Result r = RunCli(arguments);
        EXPECT_EQ(r.Exit, 2) << ::testing::PrintToString(arguments);
        EXPECT_NE(r.Err.find("Usage: geninst-cli"), std::string::npos);
        EXPECT_EQ(r.Out, "");
    }
}

TEST(CommandLine, HelpAndPresets) {
    Result r = RunCli({"--help"});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Out.rfind("Usage: geninst-cli", 0), 0u);

    r = RunCli({"presets"});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Out, "H1  A=20  B=10  Fendru_H_1_Instance_20_10.txt\n"
                     "H2  A=40  B=6  Fendru_H_2_Instance_40_6.txt\n"
                     "H3  A=28  B=10  Fendru_H_3_Instance_28_10.txt\n"
                     "H4  A=40  B=8  Fendru_H_4_Instance_40_8.txt\n"
                     "H5  A=36  B=10  Fendru_H_5_Instance_36_10.txt\n");
}

TEST(CommandLine, WithoutFolderUsesTheProgramFolder) {
    // The build lays out the program folder beside geninst-cli, with the sample.
    const Result r = RunCli({"generate", "H3"});
    EXPECT_EQ(r.Exit, 0) << r.Err;
    const std::string folder =
        std::filesystem::path(GENINST_CLI).make_preferred().parent_path().string();
    EXPECT_EQ(r.Out, folder + geninst::PathSeparator + "Data" + geninst::PathSeparator +
                         "Fendru_H_3_Instance_28_10.txt\n");
}
