// export, check and solution --sol through the real geninst-cli.
#include "support/programs.h"
#include "support/test_host.h"
#include "vrplib/badsolutions.h"
#include "vrplib/vrpreaders.h"

#include <gtest/gtest.h>

#include <filesystem>

using geninst::testing::TTestHost;

namespace {

using Result = geninst::testing::TProgramResult;

struct SolverCommands : ::testing::Test {
    TTestHost Host;
    Result Cli(const std::vector<std::string>& arguments) {
        std::vector<std::string> argv{GENINST_CLI, "--folder", Host.ProgramFolder()};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return geninst::testing::RunProgram(argv, "/");
    }
    // The JSON of check for `text` on the instance A = 4, B = 1.
    Result Check(const std::string& text, int capacity, const std::string& rounding = "nint") {
        Host.WriteFile("given.sol", text);
        return Cli({"check", "--a", "4", "--b", "1", "--sol", Host.PathOf("given.sol"),
                    "--capacity", std::to_string(capacity), "--rounding", rounding, "--json"});
    }
};

} // namespace

TEST_F(SolverCommands, ExportsEveryPresetAndAnyInstance) {
    const struct {
        std::vector<std::string> Instance;
        const char* File;
        int Dimension;
    } cases[] = {
        {{"H1"}, "Fendru_H_1_Instance_20_10.vrp", 201},
        {{"h2"}, "Fendru_H_2_Instance_40_6.vrp", 241},
        {{"H3"}, "Fendru_H_3_Instance_28_10.vrp", 281},
        {{"H4"}, "Fendru_H_4_Instance_40_8.vrp", 321},
        {{"H5"}, "Fendru_H_5_Instance_36_10.vrp", 361},
        {{"--a", "7", "--b", "3"}, "Fendru_H_0_Instance_7_3.vrp", 22},
        {{"--a", "20", "--b", "11", "--preset", "7"}, "Fendru_H_7_Instance_20_11.vrp", 221},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments{"export"};
        arguments.insert(arguments.end(), c.Instance.begin(), c.Instance.end());
        arguments.insert(arguments.end(), {"--capacity", "100"});
        const Result r = Cli(arguments);
        ASSERT_EQ(r.Exit, 0) << c.File << r.Err;
        EXPECT_EQ(r.Out, Host.PathOf(std::string("Data/") + c.File) + "\n");
        const std::string text = Host.ReadFile(std::string("Data/") + c.File);
        std::string error;
        const auto lenient = geninst::testing::ReadLenient(text, error);
        ASSERT_TRUE(lenient) << c.File << ": " << error;
        EXPECT_EQ(lenient->Dimension, c.Dimension);
        EXPECT_EQ(lenient->Capacity, 100);
        const auto strict = geninst::testing::ReadStrict(text, error);
        ASSERT_TRUE(strict) << c.File << ": " << error;
        EXPECT_EQ(strict->Dimension, c.Dimension);
    }
}

TEST_F(SolverCommands, ExportsElsewhereWithTheVehicles) {
    const std::string output = Host.PathOf("h2.vrp");
    const Result r =
        Cli({"export", "H2", "--capacity", "200", "--vehicles", "12", "--output", output});
    ASSERT_EQ(r.Exit, 0) << r.Err;
    EXPECT_EQ(r.Out, output + "\n");
    std::string error;
    const auto instance = geninst::testing::ReadLenient(Host.ReadFile("h2.vrp"), error);
    ASSERT_TRUE(instance) << error;
    EXPECT_EQ(instance->Keys.at("VEHICLES"), "12");
    EXPECT_FALSE(Host.Exists("Data/Fendru_H_2_Instance_40_6.vrp"));
}

TEST_F(SolverCommands, RefusalsAndWrongUsage) {
    const struct {
        std::vector<std::string> Arguments;
        int Exit;
        const char* Err; // the whole of standard error when exit 1
    } cases[] = {
        {{"export", "H1", "--capacity", "29"},
         1,
         "The capacity 29 is below the largest demand 30: no solution can exist.\n"},
        {{"export", "--a", "0", "--b", "10", "--capacity", "100"},
         1,
         "An instance without customers: A=0 B=10.\n"},
        {{"export", "--a", "30", "--b", "20", "--capacity", "100"},
         1,
         "Instance hors limites : A=30 B=20 (au plus 500 points)\n"},
        {{"export", "H1"}, 2, nullptr},
        {{"export", "H1", "--capacity", "0"}, 2, nullptr},
        {{"export", "H1", "--capacity", "ten"}, 2, nullptr},
        {{"export", "H1", "--capacity", "100", "--vehicles", "0"}, 2, nullptr},
        {{"export", "H1", "--capacity", "100", "--output"}, 2, nullptr},
        {{"export", "H6", "--capacity", "100"}, 2, nullptr},
        {{"check", "H1", "--capacity", "100"}, 2, nullptr},
        {{"check", "H1", "--sol", "x.sol"}, 2, nullptr},
        {{"check", "H1", "--sol", "x.sol", "--capacity", "100", "--rounding", "round"}, 2, nullptr},
        {{"solution", "H1", "--sol"}, 2, nullptr},
        {{"solution", "H1", "--sol", "x.sol", "--capacity", "100"}, 2, nullptr},
    };
    for (const auto& c : cases) {
        const Result r = Cli(c.Arguments);
        EXPECT_EQ(r.Exit, c.Exit) << ::testing::PrintToString(c.Arguments) << r.Err;
        if (c.Err) EXPECT_EQ(r.Err, c.Err);
        EXPECT_EQ(r.Out, "") << ::testing::PrintToString(c.Arguments);
    }
}

TEST_F(SolverCommands, CheckTellsAValidSolutionForPeopleAndScripts) {
    Host.WriteFile("given.sol", geninst::testing::TwoRoutes + "Cost 204\n");
    Result r = Cli(
        {"check", "--a", "4", "--b", "1", "--sol", Host.PathOf("given.sol"), "--capacity", "40"});
    EXPECT_EQ(r.Exit, 0) << r.Err;
    EXPECT_NE(r.Out.find("rounding nint, cost line 204: matches\nValid solution\n"),
              std::string::npos)
        << r.Out;
    r = Check(geninst::testing::TwoRoutes + "Cost 204852\n", 40, "exact");
    EXPECT_EQ(r.Exit, 0) << r.Out;
    EXPECT_EQ(r.Out.rfind("{\"valid\":true,\"rounding\":\"exact\"", 0), 0u) << r.Out;
    r = Check(geninst::testing::TwoRoutes + "Cost 204.8528137\n", 40, "none");
    EXPECT_EQ(r.Exit, 0) << r.Out;
}

TEST_F(SolverCommands, CheckExitsOneWithEveryProblem) {
    for (const auto& c : geninst::testing::BadSolutions) {
        const Result r = Check(c.Text, c.Capacity);
        EXPECT_EQ(r.Exit, 1) << c.Name;
        EXPECT_EQ(r.Out.rfind("{\"valid\":false", 0), 0u) << c.Name;
        for (const std::string& problem : c.Problems) {
            const std::string kind = problem.substr(0, problem.find(' '));
            EXPECT_NE(r.Out.find("{\"kind\":\"" + kind + "\""), std::string::npos)
                << c.Name << ": " << r.Out;
        }
    }
    Host.WriteFile("given.sol", "Route #1: 1 2 3\nRoute #2: 4\n");
    const Result table = Cli(
        {"check", "--a", "4", "--b", "1", "--sol", Host.PathOf("given.sol"), "--capacity", "40"});
    EXPECT_EQ(table.Exit, 1);
    EXPECT_NE(table.Out.find("Not valid, 1 problem:\n  line 1: route 1 carries 70, over the "
                             "capacity 40\n"),
              std::string::npos)
        << table.Out;
}

TEST_F(SolverCommands, CheckOfAFileThatIsNotThere) {
    const Result r = Cli({"check", "H1", "--sol", Host.PathOf("missing.sol"), "--capacity", "100"});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_EQ(r.Err, "Fichier introuvable.\n");
}

TEST_F(SolverCommands, SolutionDrawsTheRoutesFromTheDepotAndBack) {
    Host.WriteFile("given.sol", "Route #1: 2 3\nRoute #2: 200\nCost 1234\n");
    const Result r = Cli({"solution", "H1", "--sol", Host.PathOf("given.sol")});
    ASSERT_EQ(r.Exit, 0) << r.Err;
    const std::string points = "0 0\r\n"
                               "28.5316 9.2705\r\n"
                               "24.2705 17.6335\r\n"
                               "0 0\r\n"
                               "0 0\r\n"
                               "285.3169 -92.705\r\n"
                               "0 0\r\n";
    EXPECT_EQ(Host.ReadFile("Solution/Solution.txt"), points);
    // Then drawn as the solution plot draws Solution.txt.
    EXPECT_EQ(Host.ReadFile("tmp/Data.dat"), points);
    EXPECT_NE(Host.ReadFile("tmp/genere.plt").find("Une solution pour A=20 B=10"),
              std::string::npos);
    EXPECT_NE(r.Out.find(Host.PathOf("tmp/Solution.png")), std::string::npos) << r.Out;
}

TEST_F(SolverCommands, SolutionLeavesSolutionTxtAsItWasOnEveryFailure) {
    const std::string path = Host.PathOf("given.sol");
    const struct {
        const char* Text; // nullptr: no file
        std::string Err;
    } cases[] = {
        {"Route #1: 1 2\nRoute #2: 3 x\n", path + ", line 2: 'x' is not a customer number.\n"},
        {"Route #1: 1 2\n\nRoute #3: 201\n", path + ", line 3: customer '201' is not in 1..200.\n"},
        {"Cost 12\n", path + ", no route in the file.\n"},
        {"Route #1 1 2\n", path + ", line 1: a route line without ':'\n"},
        {nullptr, "Fichier introuvable.\n"},
    };
    const std::string old = "10 20\r\n30 40\r\n";
    for (const auto& c : cases) {
        Host.WriteFile("Solution/Solution.txt", old);
        std::filesystem::remove(path);
        if (c.Text) Host.WriteFile("given.sol", c.Text);
        const Result r = Cli({"solution", "H1", "--sol", path});
        EXPECT_EQ(r.Exit, 1) << c.Err;
        EXPECT_EQ(r.Err, c.Err);
        EXPECT_EQ(Host.ReadFile("Solution/Solution.txt"), old) << c.Err;
        EXPECT_FALSE(Host.Exists("Solution/Solution.txt.new"));
        EXPECT_FALSE(Host.Exists("tmp/genere.plt")) << "nothing drawn";
    }
}
