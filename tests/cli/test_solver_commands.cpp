// export, check and solution --sol through the real geninst-cli.
#include "support/program_folder.h"
#include "vrplib/badsolutions.h"
#include "vrplib/vrpreaders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using geninst::testing::TProgramFolder;
using geninst::testing::WaitUntil;

namespace {

using Result = geninst::testing::TProgramResult;

// The plot commands wait for gnuplot by default, except on Windows, where
// gnuplot waits for the user at the end of the script.
#ifdef _WIN32
constexpr bool PlotsWaitByDefault = false;
#else
constexpr bool PlotsWaitByDefault = true;
#endif

// How a plot command's failure to start the front end ends: what it needs.
#ifdef _WIN32
const std::string FrontEndNeeded =
    "; the plot commands need Geninst's gnuplot\\bin\\wgnuplot.exe in the program folder, as "
    "the zip has it: use the folder unpacked from the zip, or give --folder one that has it\n";
#else
const std::string FrontEndNeeded =
    "; the plot commands need it as gnuplot/bin/wgnuplot in the program folder: use the "
    "program folder that the build lays out, or give --folder one that has it\n";
#endif

struct SolverCommands : ::testing::Test {
    TProgramFolder Host;
    Result Cli(const std::vector<std::string>& arguments) { return Host.Cli(arguments); }
    // `text` with %f standing for the program folder.
    std::string InFolder(std::string text) const {
        for (std::size_t f; (f = text.find("%f")) != std::string::npos;)
            text.replace(f, 2, Host.ProgramFolder());
        return text;
    }
    // The same as geninst-cli shows it: "/" is the system's separator.
    std::string ShownInFolder(std::string text) const {
        std::replace(text.begin(), text.end(), '/', geninst::PathSeparator);
        return InFolder(text);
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

TEST_F(SolverCommands, RefusalsSayWhereBeforeTheFailureText) {
    const struct {
        std::vector<std::string> Arguments;
        std::string Where; // the line before the failure text, as ShownInFolder; "" none
        std::string Failure;
    } cases[] = {
        {{"export", "H1", "--capacity", "29"},
         "",
         "The capacity 29 is below the largest demand 30: no solution can exist."},
        {{"export", "--a", "0", "--b", "10", "--capacity", "100"},
         "",
         "An instance without customers: A=0 B=10."},
        {{"export", "--a", "30", "--b", "20", "--capacity", "100"},
         "geninst-cli: an instance has at most 500 points: A and B from 0 on, A x B at most 500",
         "Instance hors limites : A=30 B=20 (au plus 500 points)"},
        // Not the program folder: --folder is not the cause.
        {{"export", "H1", "--capacity", "100", "--output", "%fnone/h1.vrp"},
         "geninst-cli: %fnone/h1.vrp: the folder %fnone/ does not exist (geninst-cli creates no "
         "folders)",
         "Nom de fichier incorrect."},
        {{"export", "H1", "--capacity", "100", "--output", "%fData"},
         "geninst-cli: %fData: access refused: a read-only file, a write-protected folder, or a "
         "folder where a file belongs",
         "Accès au fichier refusé."},
        {{"check", "H1", "--sol", "%fmissing.sol", "--capacity", "100"},
         "geninst-cli: %fmissing.sol: the file does not exist",
         "Fichier introuvable."},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments;
        for (const std::string& argument : c.Arguments)
            arguments.push_back(InFolder(argument));
        const Result r = Cli(arguments);
        const std::string what = ::testing::PrintToString(c.Arguments);
        EXPECT_EQ(r.Exit, 1) << what << r.Err;
        if (c.Where.empty())
            EXPECT_EQ(r.Err, c.Failure + "\n") << what;
        else
            EXPECT_EQ(geninst::testing::LastLines(r.Err, 2),
                      (std::vector<std::string>{ShownInFolder(c.Where), c.Failure}))
                << what;
        EXPECT_EQ(r.Out, "") << what;
    }
    EXPECT_FALSE(Host.Exists("Data/Fendru_H_1_Instance_20_10.vrp"));
}

TEST_F(SolverCommands, WrongUsageExitsTwoNamingTheArgument) {
    const struct {
        std::vector<std::string> Arguments;
        std::string FirstLine; // of standard error
    } cases[] = {
        {{"export", "H1"}, "--capacity is required"},
        {{"export", "H1", "--capacity", "0"},
         "--capacity takes an integer from 1 to 2147483647, not '0'"},
        {{"export", "H1", "--capacity", "ten"},
         "--capacity takes an integer from 1 to 2147483647, not 'ten'"},
        {{"export", "H1", "--capacity", "2147483648"},
         "--capacity takes an integer from 1 to 2147483647, not '2147483648'"},
        {{"export", "H1", "--capacity", "100", "--vehicles", "0"},
         "--vehicles takes an integer from 1 to 2147483647, not '0'"},
        {{"export", "H1", "--capacity", "100", "--capacity", "200"},
         "--capacity: At Most 1 required but received 2"},
        {{"export", "H1", "--capacity", "100", "--output"}, "--output: 1 required FILE missing"},
        {{"export", "H6", "--capacity", "100"}, "unknown preset 'H6' (H1 to H5)"},
        {{"check", "H1", "--capacity", "100"}, "--sol is required"},
        {{"check", "H1", "--sol", "x.sol"}, "--capacity is required"},
        {{"check", "H1", "--sol", "x.sol", "--capacity", "100", "--rounding", "round"},
         "--rounding: round not in {nint,exact,none}"},
        {{"check", "H1", "--sol", "x.sol", "--capacity", "100", "--json", "--json"},
         "--json: At Most 1 required but received 2"},
        {{"solution", "H1", "--sol"}, "--sol: 1 required FILE missing"},
        {{"solution", "H1", "--sol", "x.sol", "--capacity", "100"},
         "The following arguments were not expected: 100 --capacity"},
    };
    for (const auto& c : cases) {
        const Result r = Cli(c.Arguments);
        const std::string what = ::testing::PrintToString(c.Arguments);
        EXPECT_EQ(r.Exit, 2) << what << r.Err;
        EXPECT_EQ(r.Err.substr(0, r.Err.find('\n')), "geninst-cli: " + c.FirstLine) << what;
        EXPECT_EQ(r.Out, "") << what;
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
    EXPECT_EQ(r.Out, Host.PathOf("tmp/Solution.emf\n") + Host.PathOf("tmp/Solution.png\n") +
                         Host.PathOf("tmp/Solution.gif\n"));
    if (PlotsWaitByDefault) {
        for (const char* picture : {"tmp/Solution.emf", "tmp/Solution.png", "tmp/Solution.gif"})
            EXPECT_TRUE(Host.Exists(picture)) << "the command waited for " << picture;
    } else {
        // The stand-in draws nothing; it was started on the script.
        ASSERT_TRUE(WaitUntil([&] { return Host.Exists("tmp/started.txt"); }));
        const std::string started = Host.ReadFile("tmp/started.txt");
        EXPECT_EQ(started.substr(0, started.find('\n')),
                  "\"" + geninst::testing::WithForwardSlashes(Host.FrontEnd()) + "\" genere.plt");
    }
}

TEST_F(SolverCommands, SolutionFromASolWaitsOrNotAsTheSolutionPlotDoes) {
    Host.WriteFile("given.sol", "Route #1: 1 2\n");
    Host.UseSlowFrontEnd();
    const std::vector<std::string> command{"solution", "H1", "--sol", Host.PathOf("given.sol")};
    std::vector<std::string> noWait = command;
    noWait.push_back("--no-wait");
    Result r = Cli(noWait);
    EXPECT_EQ(r.Exit, 0) << r.Err;
    EXPECT_FALSE(Host.Exists("tmp/ended"));
    ASSERT_TRUE(WaitUntil([&] { return Host.Exists("tmp/ended"); }));
    std::filesystem::remove(geninst::testing::Utf8Path(Host.PathOf("tmp/ended")));
    r = Cli(command);
    EXPECT_EQ(r.Exit, 0) << r.Err;
    EXPECT_EQ(Host.Exists("tmp/ended"), PlotsWaitByDefault) << "whether the command waited";
    ASSERT_TRUE(WaitUntil([&] { return Host.Exists("tmp/ended"); }));

    // Without a front end the routes are written all the same, and the
    // command fails as the solution plot does.
    Host.RemoveFrontEnd();
    Host.WriteFile("Solution/Solution.txt", "10 20\r\n");
    r = Cli(command);
    EXPECT_EQ(r.Exit, 1);
    EXPECT_TRUE(r.Err.starts_with("geninst-cli: the gnuplot front end " + Host.FrontEnd() +
                                  " could not be started"))
        << r.Err;
    EXPECT_TRUE(r.Err.ends_with(FrontEndNeeded)) << r.Err;
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(Host.ReadFile("Solution/Solution.txt"), "0 0\r\n30 0\r\n28.5316 9.2705\r\n0 0\r\n");
}

TEST_F(SolverCommands, SolutionLeavesSolutionTxtAsItWasOnEveryFailure) {
    const std::string path = Host.PathOf("given.sol");
    const struct {
        const char* Text; // nullptr: no file
        std::string Where;
        std::string Failure;
    } cases[] = {
        {"Route #1: 1 2\nRoute #2: 3 x\n", path + ", line 2, at 'x'",
         "'x' is not a customer number."},
        {"Route #1: 1 2\n\nRoute #3: 201\n", path + ", line 3, at '201'",
         "customer '201' is not in 1..200."},
        {"Route #1: 1 2\nCost twelve\n", path + ", line 2, at 'twelve'", "'twelve' is not a cost."},
        {"Cost 12\n", path, "no route in the file."},
        {"Route #1 1 2\n", path + ", line 1", "a route line without ':'"},
        {nullptr, path + ": the file does not exist", "Fichier introuvable."},
    };
    const std::string old = "10 20\r\n30 40\r\n";
    for (const auto& c : cases) {
        Host.WriteFile("Solution/Solution.txt", old);
        std::filesystem::remove(path);
        if (c.Text) Host.WriteFile("given.sol", c.Text);
        const Result r = Cli({"solution", "H1", "--sol", path});
        EXPECT_EQ(r.Exit, 1) << c.Where;
        EXPECT_EQ(r.Err, "geninst-cli: " + c.Where + "\n" + c.Failure + "\n");
        EXPECT_EQ(r.Out, "") << c.Where;
        EXPECT_EQ(Host.ReadFile("Solution/Solution.txt"), old) << c.Where;
        EXPECT_FALSE(Host.Exists("Solution/Solution.txt.new"));
        EXPECT_FALSE(Host.Exists("tmp/genere.plt")) << "nothing drawn";
    }
}
