// CVRPLIB solutions read as the solvers write them, and the route points
// that the solution plot takes.
#include "instance/pointset.h"
#include "vrplib/solutionfile.h"

#include "support/programs.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace geninst;
using geninst::testing::TTestHost;

namespace {

struct Reading : ::testing::Test {
    TTestHost Host;
    TCvrpSolution Read(const std::string& text, int32_t customers = 20) {
        Host.WriteFile("given.sol", text);
        return ReadCvrpSolution(Host.PathOf("given.sol"), customers);
    }
};

std::vector<std::string> Texts(const TCvrpSolution& solution) {
    std::vector<std::string> texts;
    for (const TSolutionProblem& problem : solution.Problems)
        texts.push_back(std::string(ProblemKindName(problem.Kind)) + " " + problem.Text());
    return texts;
}

} // namespace

TEST_F(Reading, RoutesAndCostAsTheSolversWriteThem) {
    const TCvrpSolution solution = Read("Route #1: 3 1 2\r\n"
                                        "Route #2:  7\t20\r\n"
                                        "route 3: 4\n" // any case, any label before the colon
                                        "Route #4:\n"  // empty, but well formed
                                        "Time 12.5\n"
                                        "\n"
                                        "Cost 27591.5");
    EXPECT_TRUE(solution.Problems.empty()) << ::testing::PrintToString(Texts(solution));
    ASSERT_EQ(solution.Routes.size(), 4u);
    EXPECT_EQ(solution.Routes[0].Customers, (std::vector<int32_t>{3, 1, 2}));
    EXPECT_EQ(solution.Routes[1].Customers, (std::vector<int32_t>{7, 20}));
    EXPECT_EQ(solution.Routes[2].Customers, (std::vector<int32_t>{4}));
    EXPECT_EQ(solution.Routes[2].Line, 3);
    EXPECT_EQ(solution.Routes[3].Visits, 0u);
    ASSERT_TRUE(solution.Cost);
    EXPECT_EQ(*solution.Cost, 27591.5);
    EXPECT_EQ(solution.CostLine, 7);
    EXPECT_EQ(*Read("Route #1: 1\nCost: 12\n").Cost, 12);
    EXPECT_FALSE(Read("Route #1: 1\n").Cost);
}

TEST_F(Reading, ProblemsNameTheirLineAndCause) {
    const struct {
        const char* Text;
        std::vector<std::string> Problems;
    } cases[] = {
        {"Route #1: 1 2\nRoute #2: 3 x4 5\n", {"malformed line 2: 'x4' is not a customer number"}},
        {"Route #1: 2\nRoute #2: 1 -2\n", {"malformed line 2: '-2' is not a customer number"}},
        {"Route #1: 1 2.0\n",
         {"malformed line 1: '2.0' is not a customer number", "no_route no route in the file"}},
        {"Route #1: 3\nRoute #1 1 2\n", {"malformed line 2: a route line without ':'"}},
        {"Route #1: 0 21 99999999999\n",
         {"unknown_customer line 1: customer '0' is not in 1..20",
          "unknown_customer line 1: customer '21' is not in 1..20",
          "unknown_customer line 1: customer '99999999999' is not in 1..20"}},
        {"Route #1: 1\nCost\n", {"malformed line 2: a cost line takes one number"}},
        {"Route #1: 1\nCost 12 13\n", {"malformed line 2: a cost line takes one number"}},
        {"Route #1: 1\nCost 1,5\n", {"malformed line 2: '1,5' is not a cost"}},
        {"Route #1: 1\nCost 1\nCost 2\n",
         {"malformed line 3: a second cost line (the first is line 2)"}},
        {"Cost 12\n", {"no_route no route in the file"}},
        {"", {"no_route no route in the file"}},
        {"Route 1 2 3\n",
         {"malformed line 1: a route line without ':'", "no_route no route in the file"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Texts(Read(c.Text)), c.Problems) << c.Text;
}

TEST_F(Reading, AFileThatCannotBeReadIsTheTextLayersFailure) {
    const auto failure =
        geninst::testing::IOFailureOf([&] { ReadCvrpSolution(Host.PathOf("missing.sol"), 20); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Code, 2);
}

TEST_F(Reading, TheFirstProblemStopsTheDrawingWithTheFileAndLine) {
    const TCvrpSolution solution = Read("Route #1: 1 2\nRoute #2: 3 x4\nRoute #3: 77\n");
    try {
        RequireReadable(solution, "given.sol");
        FAIL() << "no failure";
    } catch (const TSolutionFileError& failure) {
        EXPECT_EQ(failure.Message, "'x4' is not a customer number");
        EXPECT_EQ(failure.Place.Path, "given.sol");
        EXPECT_EQ(failure.Place.Line, 2);
        EXPECT_EQ(failure.Place.Token, "x4");
    }
    EXPECT_NO_THROW(RequireReadable(Read("Route #1: 1 2\n"), "given.sol"));
}

struct RoutePoints : ::testing::Test {
    TTestHost Host;
    TPointTable Table;
    void SetUp() override { GenerateInstancePoints(Host, Table, 20, 10); }
    TCvrpSolution Solution(const std::string& text) {
        Host.WriteFile("given.sol", text);
        return ReadCvrpSolution(Host.PathOf("given.sol"), Table.Count);
    }
};

// The names in `folder`, in order: nothing written beside is left there.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry :
         std::filesystem::directory_iterator(geninst::testing::Utf8Path(folder)))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(RoutePoints, EachRouteFromTheDepotAndBackWithThePoint) {
    Host.Settings.DecimalSeparator = ',';
    EXPECT_EQ(WriteRoutePoints(Host, Table, Solution("Route #1: 2 3\nRoute #2: 200\nCost 1\n")), "")
        << "no Solution.txt to keep";
    EXPECT_EQ(Host.ReadFile("Solution/Solution.txt"), "0 0\r\n"
                                                      "28.5316 9.2705\r\n"
                                                      "24.2705 17.6335\r\n"
                                                      "0 0\r\n"
                                                      "0 0\r\n"
                                                      "285.3169 -92.705\r\n"
                                                      "0 0\r\n");
    EXPECT_EQ(Names(Host.PathOf("Solution")), std::vector<std::string>{"Solution.txt"});
}

TEST_F(RoutePoints, TheReplacedSolutionTxtIsKeptAsPrevious) {
    Host.WriteFile("Solution/Solution.txt", "oldest\r\n");
    const std::string previous = Host.PathOf("Solution/Solution.txt.previous");
    EXPECT_EQ(WriteRoutePoints(Host, Table, Solution("Route #1: 1\n")), previous);
    EXPECT_EQ(Host.ReadFile("Solution/Solution.txt.previous"), "oldest\r\n");
    // Each import keeps the one it replaces.
    EXPECT_EQ(WriteRoutePoints(Host, Table, Solution("Route #1: 2\n")), previous);
    EXPECT_EQ(Host.ReadFile("Solution/Solution.txt.previous"), "0 0\r\n30 0\r\n0 0\r\n");
    EXPECT_EQ(Host.ReadFile("Solution/Solution.txt"), "0 0\r\n28.5316 9.2705\r\n0 0\r\n");
    EXPECT_EQ(Names(Host.PathOf("Solution")),
              (std::vector<std::string>{"Solution.txt", "Solution.txt.previous"}));
}

TEST_F(RoutePoints, AFailedReplacementLeavesNoHalfFile) {
    // A folder in the way of the file: writing beside it works, putting the
    // new file in its place does not.
    std::filesystem::create_directories(Host.PathOf("Solution/Solution.txt/in the way"));
    const auto failure = geninst::testing::IOFailureOf(
        [&] { WriteRoutePoints(Host, Table, Solution("Route #1: 1\n")); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Code, 5);
    EXPECT_TRUE(Host.Exists("Solution/Solution.txt/in the way"));
    EXPECT_EQ(Names(Host.PathOf("Solution")), std::vector<std::string>{"Solution.txt"});

    std::filesystem::remove_all(Host.PathOf("Solution"));
    const auto missing = geninst::testing::IOFailureOf(
        [&] { WriteRoutePoints(Host, Table, Solution("Route #1: 1\n")); });
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->Code, 3);
    EXPECT_FALSE(Host.Exists("Solution")) << "no folder is created";
}

TEST_F(RoutePoints, ReplacesSolutionTxtInAFolderThatOnlyUtf8Names) {
    // The test host's files, with the program folder one level down.
    struct TDeeperHost : TTestHost {
        const std::string Name = "donn\xC3\xA9"
                                 "es \xCE\xA9/";
        std::string ProgramFolder() const override { return PathOf(Name); }
    } deeper;
    const std::string solution = deeper.Name + "Solution/Solution.txt";
    std::filesystem::create_directories(
        geninst::testing::Utf8Path(deeper.PathOf(deeper.Name + "Solution")));
    deeper.WriteFile(solution, "old\r\n");
    WriteRoutePoints(deeper, Table, Solution("Route #1: 1\n"));
    EXPECT_EQ(deeper.ReadFile(solution), "0 0\r\n30 0\r\n0 0\r\n");
    EXPECT_EQ(deeper.ReadFile(solution + ".previous"), "old\r\n");

    // A failed replacement removes the new file there too.
    std::filesystem::remove(geninst::testing::Utf8Path(deeper.PathOf(solution)));
    std::filesystem::create_directories(
        geninst::testing::Utf8Path(deeper.PathOf(solution + "/in the way")));
    const auto failure = geninst::testing::IOFailureOf(
        [&] { WriteRoutePoints(deeper, Table, Solution("Route #1: 1\n")); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Code, 5);
    EXPECT_EQ(Names(deeper.PathOf(deeper.Name + "Solution")),
              (std::vector<std::string>{"Solution.txt", "Solution.txt.previous"}));
}
