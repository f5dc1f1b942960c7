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

    // --folder=DIR, and the window's integer syntax for A and B.
    r = RunCli({"--folder=" + host.ProgramFolder(), "generate", "--b", "10", "--a", "$14"});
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
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments{"--folder", host.ProgramFolder()};
        arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
        const Result r = RunCli(arguments);
        EXPECT_EQ(r.Exit, 1) << c.Err;
        EXPECT_TRUE(r.Err.ends_with(c.Err)) << r.Err;
        EXPECT_EQ(r.Out, "");
    }
    std::filesystem::remove_all(host.PathOf("Data"));
    const Result r = RunCli({"--folder", host.ProgramFolder(), "generate", "H1"});
    EXPECT_TRUE(r.Err.ends_with("Nom de fichier incorrect.\n")) << r.Err;
    EXPECT_FALSE(host.Exists("Data")) << "no folder is created";
}

TEST(CommandLine, WrongUsageExitsTwoNamingTheArgument) {
    const struct {
        std::vector<std::string> Arguments;
        std::string FirstLine; // of standard error
    } cases[] = {
        {{}, "no command given"},
        {{"frobnicate"}, "unknown command 'frobnicate'"},
        {{"generate"}, "give a preset name, or both --a and --b"},
        {{"generate", "H6"}, "unknown preset 'H6' (H1 to H5)"},
        {{"generate", "H1", "extra"}, "The following argument was not expected: extra"},
        {{"generate", "H1", "--a", "20", "--b", "10"}, "give a preset name or --a, not both"},
        {{"generate", "--a", "20"}, "--a needs --b"},
        {{"generate", "--a", "20", "--b"}, "--b: 1 required B missing"},
        {{"generate", "--a", "abc", "--b", "10"},
         "--a takes an integer from -2147483648 to 2147483647, not 'abc'"},
        {{"generate", "--a", "2147483648", "--b", "10"},
         "--a takes an integer from -2147483648 to 2147483647, not '2147483648'"},
        // B is read first, as the window reads it.
        {{"instance", "--a", "x", "--b", "y"},
         "--b takes an integer from -2147483648 to 2147483647, not 'y'"},
        {{"solution", "--a", "20", "--b", "1 0"},
         "--b takes an integer from -2147483648 to 2147483647, not '1 0'"},
        {{"generate", "--a", "20", "--a", "21", "--b", "10"},
         "--a: At Most 1 required but received 2"},
        {{"generate", "--a", "20", "--b", "10", "--preset", "256"},
         "--preset takes a number from 0 to 255"},
        {{"generate", "--a", "20", "--b", "10", "--preset", "-1"},
         "--preset takes a number from 0 to 255"},
        {{"generate", "--a", "20", "--b", "10", "--preset=x"},
         "--preset takes an integer from -2147483648 to 2147483647, not 'x'"},
        {{"generate", "--a", "20", "--b", "10", "--colour", "red"},
         "The following argument was not expected: --colour"},
        {{"instance", "--a", "20", "--b", "10", "--preset", "1"},
         "The following argument was not expected: --preset"},
        {{"presets", "extra"}, "The following argument was not expected: extra"},
        {{"--folder"}, "--folder: 1 required DIR missing"},
        {{"--folder", "/tmp", "--folder", "/tmp", "presets"},
         "--folder: At Most 1 required but received 2"},
        {{"generate", "H1", "--folder", "/tmp"},
         "The following arguments were not expected: /tmp --folder"},
    };
    for (const auto& c : cases) {
        const Result r = RunCli(c.Arguments);
        const std::string arguments = ::testing::PrintToString(c.Arguments);
        EXPECT_EQ(r.Exit, 2) << arguments;
        EXPECT_EQ(r.Err.substr(0, r.Err.find('\n')), "geninst-cli: " + c.FirstLine) << arguments;
        EXPECT_NE(r.Err.find("Usage: geninst-cli"), std::string::npos) << arguments;
        EXPECT_EQ(r.Out, "") << arguments;
    }
}

TEST(CommandLine, HelpVersionAndPresets) {
    Result r = RunCli({"--help"});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_NE(r.Out.find("Usage: geninst-cli [--folder DIR] COMMAND"), std::string::npos);
    for (const char* needed : {"gnuplot/bin/wgnuplot", "at most 500 points", "generate", "instance",
                               "solution", "presets"})
        EXPECT_NE(r.Out.find(needed), std::string::npos) << needed;

    for (const char* command : {"generate", "instance", "solution"}) {
        r = RunCli({command, "--help"});
        EXPECT_EQ(r.Exit, 0) << command;
        EXPECT_NE(r.Out.find(std::string("Usage: geninst-cli ") + command), std::string::npos);
        EXPECT_NE(r.Out.find("--a A"), std::string::npos) << command;
    }
    EXPECT_NE(RunCli({"generate", "--help"}).Out.find("--preset N"), std::string::npos);

    r = RunCli({"--version"});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Out, std::string("geninst-cli ") + GENINST_VERSION + "\n");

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
