// Solutions read as the solvers write them, CVRPLIB routes and TSPLIB tours,
// and the route points that the solution plot takes.
#include "cli/solutionpoints.h"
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

// Solutions of the instance A = `customers`, B = 1.
struct Reading : ::testing::Test {
    // Each test gets its own fixture object and so its own host. Within one test, successive reads
    // share this host and the one file name given.sol.
    TTestHost Host;
    // Going through a real file, not a string, puts block reading, line ends and the byte-order
    // mark under test too. Each call overwrites given.sol, so a test may call this as often as it
    // likes. B is fixed at 1, which makes the customers 1 to `customers`.
    TCvrpSolution Read(const std::string& text, int32_t customers = 20) {
        Host.WriteFile("given.sol", text);
        return ReadCvrpSolution(Host.PathOf("given.sol"), customers, 1);
    }
    // "line: message [token] (hint)" of the failure that reading raises,
    // or "read" when it raises none.
    std::string Failure(const std::string& text, int32_t customers = 20) {
        // Only the reader's own failure is turned into text. Any other exception, such as an I/O
        // failure, leaves this function and fails the test by itself.
        try {
            Read(text, customers);
        } catch (const TSolutionFileError& failure) {
            std::string said = std::to_string(failure.Place.Line) + ": " + failure.Message;
            // Token and hint are added only when they are set, so an expected text without
            // brackets also checks that the failure carries none.
            if (!failure.Place.Token.empty()) said += " [" + failure.Place.Token + "]";
            if (!failure.Hint.empty()) said += " (" + failure.Hint + ")";
            // The path depends on the host's folder, so it is checked here and kept out of the
            // text that the tables of cases compare.
            EXPECT_EQ(failure.Place.Path, Host.PathOf("given.sol"));
            return said;
        }
        return "read";
    }
};

std::vector<std::string> Texts(const TCvrpSolution& solution) {
    std::vector<std::string> texts;
    for (const TSolutionProblem& problem : solution.Problems)
        texts.push_back(std::string(ProblemKindName(problem.Kind)) + " " + problem.Text());
    return texts;
}

using TRoutes = std::vector<std::vector<int32_t>>;

// Drops the line and the raw numbers of each route, so that whole solutions compare with a nested
// list. Tests that care about those two look at solution.Routes directly.
TRoutes RoutesOf(const TCvrpSolution& solution) {
    TRoutes routes;
    for (const TSolutionRoute& route : solution.Routes)
        routes.push_back(route.Customers);
    return routes;
}

// A tour file of the instance A = 4, B = 1 as LKH-3 writes it, with `tour`
// (one node a line) after the header lines `header`.
std::string TourFile(const std::string& header, const std::string& tour) {
    // The line numbers that tests expect follow from this layout: with a header of n lines
    // TOUR_SECTION is line n + 1 and the first node line n + 2. A `tour` must end with a line end,
    // or the -1 would run into its last node.
    return header + "TOUR_SECTION\n" + tour + "-1\nEOF\n";
}

const std::string LkhHeader = "NAME : Fendru-H0-A4-B1-n5.204.tour\n"
                              "COMMENT : Length = 204\n"
                              "COMMENT : Found by LKH-3 [Keld Helsgaun] Mon Dec 21 10:00:00 2026\n"
                              "TYPE : TOUR\n"
                              "DIMENSION : 6\n";

} // namespace

TEST_F(Reading, RoutesAndCostAsTheSolversWriteThem) {
    // Line ends, blanks and tabs are mixed on purpose, and the last line has no line end. "Time
    // 12.5" is neither a route nor a cost line and is passed over without a problem.
    const TCvrpSolution solution = Read("Route #1: 3 1 2\r\n"
                                        "Route #2:  7\t20\r\n"
                                        "route 3: 4\n" // any case, any label before the colon
                                        "Route #4:\n"  // empty, but well formed
                                        "Time 12.5\n"
                                        "\n"
                                        "Cost 27591.5");
    EXPECT_TRUE(solution.Problems.empty()) << ::testing::PrintToString(Texts(solution));
    EXPECT_FALSE(solution.Tour);
    EXPECT_EQ(RoutesOf(solution), (TRoutes{{3, 1, 2}, {7, 20}, {4}, {}}));
    EXPECT_EQ(solution.Routes[2].Line, 3);
    EXPECT_TRUE(solution.Routes[3].Numbers.empty());
    // The assertion ends the test here when there is no cost, before the next line dereferences
    // it.
    ASSERT_TRUE(solution.Cost);
    // Exact comparison is fine because 27591.5 has an exact binary form.
    EXPECT_EQ(*solution.Cost, 27591.5);
    EXPECT_EQ(solution.CostLine, 7);
    EXPECT_EQ(*Read("Route #1: 1\nCost: 12\n").Cost, 12);
    EXPECT_EQ(*Read("ROUTE #1: 1\nCOST 12\n").Cost, 12) << "any case";
    EXPECT_EQ(*Read("cost: 12\nRoute #1: 1\n").Cost, 12) << "the cost before the routes";
    EXPECT_FALSE(Read("Route #1: 1\n").Cost);
}

TEST_F(Reading, EveryLineEndAndAByteOrderMarkGiveTheSameRoutes) {
    const std::string bom = "\xEF\xBB\xBF";
    // The CR of a CR LF at the end of the reading's first block, its LF in the next.
    const std::string wide = "Route #1: 1 2" + std::string(16384 - 14, ' ') + "\r\n";
    const struct {
        const char* Name;
        std::string Text;
    } cases[] = {
        {"LF", "Route #1: 1 2\nRoute #2: 3 4\nCost 204\n"},
        {"CR LF", "Route #1: 1 2\r\nRoute #2: 3 4\r\nCost 204\r\n"},
        {"CR alone", "Route #1: 1 2\rRoute #2: 3 4\rCost 204\r"},
        {"no line end at the end", "Route #1: 1 2\nRoute #2: 3 4\nCost 204"},
        {"byte-order mark", bom + "Route #1: 1 2\nRoute #2: 3 4\nCost 204\n"},
        {"byte-order mark, CR LF", bom + "Route #1: 1 2\r\nRoute #2: 3 4\r\nCost 204\r\n"},
        {"byte-order mark, CR alone, no end", bom + "Route #1: 1 2\rRoute #2: 3 4\rCost 204"},
        {"CR LF across two blocks", wide + "Route #2: 3 4\r\nCost 204\r\n"},
        {"empty lines of each kind", "Route #1: 1 2\r\n\r\rRoute #2: 3 4\n\nCost 204\n"},
    };
    // In the case across two blocks, "Route #1: 1 2" has 13 bytes and 16384 - 14 = 16370 blanks
    // follow, so the CR is byte 16384 and the LF the first byte after it. Taken as two line ends,
    // the pair would only add an empty line, which the line counts below would notice but the
    // routes would not.
    for (const auto& c : cases) {
        // With 4 customers each number of the cases is in range, so any problem found comes from
        // the line ends or the mark.
        const TCvrpSolution solution = Read(c.Text, 4);
        EXPECT_TRUE(solution.Problems.empty())
            << c.Name << ::testing::PrintToString(Texts(solution));
        EXPECT_EQ(RoutesOf(solution), (TRoutes{{1, 2}, {3, 4}})) << c.Name;
        ASSERT_TRUE(solution.Cost) << c.Name;
        EXPECT_EQ(*solution.Cost, 204) << c.Name;
    }
    // Lines counted at every kind of line end.
    EXPECT_EQ(Read("Route #1: 1\r\rRoute #2: 2\r\n\nCost 9").CostLine, 5);
    EXPECT_EQ(Read("Route #1: 1\r\rRoute #2: 2\r\n\nCost 9").Routes[1].Line, 3);
}

// CostUnit is the weight of the last digit written, exponent included. 1.71539e+04 has five
// decimals and exponent 4, which gives 10^(4 - 5) = 0.1, the same as 17153.9. A trailing zero
// counts, so 12.50 has the unit 0.01, and 2e3 has 1000.
TEST_F(Reading, TheCostKeepsThePlaceOfItsLastDigit) {
    const struct {
        const char* Line;
        double Cost;
        double Unit;
    } cases[] = {
        {"Cost 17153.9", 17153.9, 0.1},   {"Cost 1.71539e+04", 17153.9, 0.1},
        {"Cost 1.71539E4", 17153.9, 0.1}, {"Cost 27591", 27591, 1},
        {"cost: 12.50", 12.5, 0.01},      {"Cost 2e3", 2000, 1000},
        {"Cost 5e-2", 0.05, 0.01},        {"Cost 0", 0, 1},
    };
    for (const auto& c : cases) {
        const TCvrpSolution solution = Read(std::string("Route #1: 1\n") + c.Line + "\n");
        ASSERT_TRUE(solution.Cost) << c.Line;
        // Decimal values such as 0.1 have no exact binary form, so cost and unit are compared with
        // a tolerance of a few units in the last place.
        EXPECT_DOUBLE_EQ(*solution.Cost, c.Cost) << c.Line;
        EXPECT_DOUBLE_EQ(solution.CostUnit, c.Unit) << c.Line;
    }
}

// A number out of range does not stop the reading: it is noted in Problems, once for each such
// number, and the solution is still returned. A file without a route, even an empty one or a lone
// byte-order mark, is treated in the same way.
TEST_F(Reading, UnknownCustomersAndNoRouteAreProblemsOfTheSolution) {
    const struct {
        const char* Text;
        std::vector<std::string> Problems;
    } cases[] = {
        {"Route #1: 0 21 99999999999\n",
         {"unknown_customer line 1: customer '0' is not in 1..20",
          "unknown_customer line 1: customer '21' is not in 1..20",
          "unknown_customer line 1: customer '99999999999' is not in 1..20"}},
        {"Cost 12\n", {"no_route no route in the file"}},
        {"", {"no_route no route in the file"}},
        {"\xEF\xBB\xBF", {"no_route no route in the file"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Texts(Read(c.Text)), c.Problems) << c.Text;
    // Numbers keeps what the line says, valid or not. The over-large number stands there as -1,
    // although int64_t could hold it, so its digits survive only in the problem's text.
    EXPECT_EQ(Read("Route #1: 0 21 99999999999\n").Routes[0].Numbers,
              (std::vector<int64_t>{0, 21, -1}));
}

// Unlike an unknown customer, a word that is no number at all raises TSolutionFileError, and so
// does a malformed cost line. Words are split at blanks, so in "3, 4" the comma stays with the 3
// and the word at fault is "3,".
TEST_F(Reading, ALineThatDoesNotReadIsAFailureAtItsLine) {
    const std::string longWord(15, 'x');
    // One more byte makes 24, which is shown whole. Two more make 25, which is cut to 24 and gets
    // "...".
    const std::string abc = "abcdefghijklmnopqrstuvw"; // 23 bytes
    std::string e11;                                   // 22 bytes of two-byte characters
    for (int i = 0; i < 11; ++i)
        e11 += "\xC3\xA9";
    // Behind a leading 'a' these 24 bytes make a word of 25. Byte 24 is then the first half of the
    // twelfth character, so the cut goes back to 23 bytes: the 'a' and the eleven characters of
    // e11.
    const std::string e12 = e11 + "\xC3\xA9";
    const struct {
        std::string Text;
        std::string Failure;
    } cases[] = {
        {"Route #1: 1 2\nRoute #2: 3 x4 5\n", "2: 'x4' is not a customer number [x4]"},
        {"Route #1: 2\nRoute #2: 1 -2\n", "2: '-2' is not a customer number [-2]"},
        {"Route #1: 1 2.0\n", "1: '2.0' is not a customer number [2.0]"},
        {"Route #1: 3\nRoute #1 1 2\n", "2: a route line without ':'"},
        {"Route #1: 3\n  \tROUTES 1 2\n", "2: a route line without ':'"},
        {"Route #1: 1\rRoute #2: 2\rRoute #3: 3, 4\r", "3: '3,' is not a customer number [3,]"},
        {"Route #1: 1\nCost\n", "2: a cost line takes one number"},
        {"Route #1: 1\nCost 12 13\n", "2: a cost line takes one number"},
        {"Route #1: 1\nCost 1,5\n", "2: '1,5' is not a cost [1,5]"},
        {"Route #1: 1\nCost .\n", "2: '.' is not a cost [.]"},
        {"Route #1: 1\nCost 1\nCost 2\n", "3: a second cost line (the first is line 2)"},
        // Cut at 24 bytes, but never inside a character.
        {"Route #1: 1 "
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
         "\xC3\xA9\xC3\xA9\xC3\xA9\n",
         "1: "
         "'\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
         "\xC3\xA9...' is not a "
         "customer number "
         "[\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
         "\xC3\xA9...]"},
        {"Route #1: 1\nTOUR_SECTION\n1\n-1\n",
         "2: a TOUR_SECTION after route lines (the first is line 1)"},
        // ':' follows '9': no digit, even alone.
        {"Route #1: 1 :\n", "1: ':' is not a customer number [:]"},
        {"Route #1: 1 1:\n", "1: '1:' is not a customer number [1:]"},
        // Words of up to 24 bytes are shown whole.
        {"Route #1: " + abc + "x\n", "1: '" + abc + "x' is not a customer number [" + abc + "x]"},
        {"Route #1: " + abc + "xy\n",
         "1: '" + abc + "x...' is not a customer number [" + abc + "x...]"},
        // A cut that falls inside a character goes back to its first byte.
        {"Route #1: a" + e12 + "\n",
         "1: 'a" + e11 + "...' is not a customer number [a" + e11 + "...]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Failure(c.Text), c.Failure) << c.Text;
}

// Node 1 is the depot and node k the customer k - 1. Here nodes above 5 are copies of the depot.
// In 1 2 3 6 4 5 the copy 6 separates customers 1, 2 from 3, 4.
TEST_F(Reading, ATourFileAsLkh3WritesItIsCutIntoRoutesAtTheDepotAndItsCopies) {
    const struct {
        const char* Name;
        std::string Text;
        TRoutes Routes;
        std::vector<int64_t> Lines;
    } cases[] = {
        {"LKH-3", TourFile(LkhHeader, "1\n2\n3\n6\n4\n5\n"), {{1, 2}, {3, 4}}, {8, 11}},
        {"several nodes a line, CR LF",
         "NAME : Fendru-H0-A4-B1-n5.204.tour\r\nCOMMENT : Length = 204\r\nTYPE : TOUR\r\n"
         "DIMENSION : 6\r\nTOUR_SECTION\r\n1 2 3\r\n6 4 5 -1\r\nEOF\r\n",
         {{1, 2}, {3, 4}},
         {6, 7}},
        {"not from the depot on: the tour is a cycle",
         TourFile(LkhHeader, "3\n1\n2\n6\n4\n5\n"),
         {{1}, {3, 4, 2}},
         {9, 11}},
        {"a vehicle left unused",
         TourFile("DIMENSION : 7\n", "1\n2\n3\n6\n7\n4\n5\n"),
         {{1, 2}, {3, 4}},
         {4, 8}},
        {"no header", TourFile("", "1\n5\n4\n3\n2\n"), {{4, 3, 2, 1}}, {3}},
        {"what follows -1 is not read", TourFile("", "1\n2\n-1\n3\nwhatever\n"), {{1}}, {3}},
    };
    // In the cycle case 3 1 2 6 4 5, the last route runs over the end of the list to its start:
    // nodes 4, 5 and then 3 give customers 3, 4, 2. Two depots in a row, nodes 6 and 7, enclose no
    // customer and give no route, whereas an empty "Route #4:" line does give one.
    for (const auto& c : cases) {
        const TCvrpSolution solution = Read(c.Text, 4);
        EXPECT_TRUE(solution.Tour) << c.Name;
        // The last case visits customer 1 only and still has no problem: the reader does not ask
        // that a tour cover all customers.
        EXPECT_TRUE(solution.Problems.empty())
            << c.Name << ::testing::PrintToString(Texts(solution));
        EXPECT_EQ(RoutesOf(solution), c.Routes) << c.Name;
        std::vector<int64_t> lines;
        for (const TSolutionRoute& route : solution.Routes)
            lines.push_back(route.Line);
        EXPECT_EQ(lines, c.Lines) << c.Name;
    }

    TCvrpSolution lkh = Read(TourFile(LkhHeader, "1\n2\n3\n6\n4\n5\n"), 4);
    ASSERT_TRUE(lkh.Cost);
    EXPECT_EQ(*lkh.Cost, 204);
    EXPECT_EQ(lkh.CostLine, 2);
    // With a penalty, LKH-3 writes it before the length.
    lkh = Read(TourFile("COMMENT : Cost = 30_204\n", "1\n2\n3\n4\n5\n"), 4);
    ASSERT_TRUE(lkh.Cost);
    // In "30_204" the penalty stands before the underscore and the length after it; only the
    // length becomes the cost.
    EXPECT_EQ(*lkh.Cost, 204);
    // A penalty alone, beside the length, is no cost.
    lkh = Read(TourFile("COMMENT : Length = 204\nCOMMENT : Cost = 30\n", "1\n2\n3\n4\n5\n"), 4);
    EXPECT_EQ(*lkh.Cost, 204);
    // The "Cost = 30" line does not count as a second cost line either, otherwise the read above
    // would throw, as it does for two Length lines.
    EXPECT_EQ(lkh.CostLine, 1);

    EXPECT_EQ(Texts(Read(TourFile("DIMENSION : 6\n", "1\n0\n2\n6\n3\n4\n"), 4)),
              (std::vector<std::string>{"unknown_customer line 4: node '0' is not in 1..6"}));
    EXPECT_EQ(Texts(Read(TourFile("", "1\n"), 4)),
              (std::vector<std::string>{"no_route no route in the file"}));
}

// A tour file is checked against the instance by its header: the name must give the same A and B,
// and DIMENSION must equal the instance's nodes plus the copies of the depot in the tour. With A =
// 4 and B = 1, DIMENSION 6 needs exactly one copy.
TEST_F(Reading, ATourFileForAnotherInstanceDoesNotRead) {
    // The hint comes only with a NAME that does not match, since that points to the wrong A and B
    // on the caller's side. The other failures lie in the file and carry no hint.
    const std::string other = "give the A and B, or the preset, of the instance that was solved";
    const struct {
        std::string Text;
        std::string Failure;
    } cases[] = {
        {TourFile("TYPE : CVRP\n", "1\n2\n"), "1: TYPE 'CVRP': a tour file has TYPE : TOUR [CVRP]"},
        {TourFile("NAME : Fendru-H1-n201.2714.tour\n", "1\n2\n"),
         "1: the tour is for the instance 'Fendru-H1-n201', not for A=4 B=1 [Fendru-H1-n201] (" +
             other + ")"},
        {TourFile("NAME : X-n101-k25.27591.tour\n", "1\n2\n"),
         "1: the tour is for the instance 'X-n101-k25', not for A=4 B=1 [X-n101-k25] (" + other +
             ")"},
        {TourFile(LkhHeader, "1\n2\n3\n4\n5\n"),
         "5: DIMENSION 6 is not the instance's 5 nodes and the tour's 0 copies of the depot [6]"},
        {TourFile("DIMENSION : 5\n", "1\n2\n3\n6\n4\n5\n"),
         "1: DIMENSION 5 is not the instance's 5 nodes and the tour's 1 copy of the depot [5]"},
        {TourFile("DIMENSION : five\n", "1\n2\n"), "1: 'five' is not a DIMENSION [five]"},
        {"TOUR_SECTION\n1\n2\n3\n", "4: the tour does not end with -1"},
        {"TOUR_SECTION\n1\n2\nEOF\n", "4: the tour ends without -1"},
        {"TOUR_SECTION\n1\n2 x\n-1\n", "3: 'x' is not a node number [x]"},
        {"TOUR_SECTION\n1\n-3\n-1\n", "3: '-3' is not a node number [-3]"},
        {"TOUR_SECTION\n2\n3\n-1\n", "2: the tour does not visit the depot, node 1"},
        {TourFile("COMMENT : Length = many\n", "1\n2\n"), "1: 'many' is not a cost [many]"},
        {TourFile("COMMENT : Length = 1\nCOMMENT : Length = 2\n", "1\n2\n"),
         "2: a second cost line (the first is line 1)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Failure(c.Text, 4), c.Failure) << c.Text;
    // The names that the export gives to the instance, whatever its preset number.
    EXPECT_EQ(Failure(TourFile("NAME : Fendru-H7-A4-B1-n5.204.tour\n", "1\n2\n"), 4), "read");
    // The length and ".tour" at the end of the name may be missing; only the instance part is
    // compared.
    EXPECT_EQ(Failure(TourFile("NAME : Fendru-H0-A4-B1-n5\n", "1\n2\n"), 4), "read");
}

// A hint needs a pattern over the whole solution, not one bad number. 2 to 5 without a 1 is 1 to 4
// shifted by one; a 1 or 0 around the routes looks like a depot. Once the numbers also fit the
// right numbering, as with 1 2 and 3 4 5, the hint stays empty.
TEST_F(Reading, NumbersShiftedByOneGetAHint) {
    const struct {
        const char* Text;
        const char* Hint;
    } cases[] = {
        {"Route #1: 2 3\nRoute #2: 4 5\n",
         "the numbers run from 2 to 5, as VRPLIB nodes do: customers are numbered 1 to 4, the "
         "node less one"},
        {"Route #1: 1 3 4 1\nRoute #2: 1 2 5 1\n",
         "1 begins or ends the routes, as the depot would: the depot is left out, and customers "
         "are numbered 1 to 4, the VRPLIB node less one"},
        {"Route #1: 0 1 2 0\nRoute #2: 0 3 4 0\n",
         "0 begins or ends the routes, as the depot would: the depot is left out"},
        {"Route #1: 0 1\nRoute #2: 2 3\n",
         "the numbers run from 0 to 3: customers are numbered 1 to 4"},
        {"Route #1: 1 2\nRoute #2: 3 4\n", ""},
        {"Route #1: 1 2\nRoute #2: 3 4 5\n", ""}, // 1 is there: a number too many
        {"Route #1: 2 1 3\nRoute #2: 1 4\n", ""}, // 1 twice, once inside a route
        {"Route #1: 0 1 2\nRoute #2: 3 4\n", ""}, // 0 once, and 4 is there
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberingHint(Read(c.Text, 4)), c.Hint) << c.Text;
    // A tour's 1 to 5 is the proper node numbering, already turned into customers by the reader,
    // so it must not be taken for a shift.
    EXPECT_EQ(NumberingHint(Read(TourFile("", "1\n2\n3\n4\n5\n"), 4)), "") << "tours number nodes";
}

TEST_F(Reading, AFileThatCannotBeReadIsTheTextLayersFailure) {
    // A missing file is reported as an I/O failure and not as a TSolutionFileError, as there is no
    // line or token to point at.
    const auto failure =
        geninst::testing::IOFailureOf([&] { ReadCvrpSolution(Host.PathOf("missing.sol"), 20, 1); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Code, 2);
}

TEST_F(Reading, TheFirstProblemStopsTheDrawingWithTheFileLineAndHint) {
    // Both 21 and 77 are out of range, but the exception carries only the first problem. 21 is 20
    // + 1, so the hint about node numbers still comes, although 77 fits neither numbering.
    const TCvrpSolution solution = Read("Route #1: 2 3\nRoute #2: 21 4\nRoute #3: 77\n");
    try {
        RequireReadable(solution, "given.sol");
        FAIL() << "no failure";
    } catch (const TSolutionFileError& failure) {
        EXPECT_EQ(failure.Message, "customer '21' is not in 1..20");
        // The path is the one handed to RequireReadable, taken as it is, without the host's
        // folder.
        EXPECT_EQ(failure.Place.Path, "given.sol");
        EXPECT_EQ(failure.Place.Line, 2);
        EXPECT_EQ(failure.Place.Token, "21");
        EXPECT_EQ(failure.Hint, "the numbers run from 2 to 21, as VRPLIB nodes do: customers are "
                                "numbered 1 to 20, the node less one");
    }
    EXPECT_NO_THROW(RequireReadable(Read("Route #1: 1 2\n"), "given.sol"));
}

// Solution.txt of `solution`'s routes at the points of `table`, as the
// solution command writes it.
std::string WriteRoutePoints(const THost& host, const TPointTable& table,
                             const TCvrpSolution& solution, platform::TFileTime started) {
    // The qualifier picks the library's function of three arguments; this helper has the same name
    // and takes four. The points are computed in full before any file is touched.
    return geninst::WriteRoutePoints(host, cli::RoutePointsOf(table, solution), started);
}

struct RoutePoints : ::testing::Test {
    TTestHost Host;
    // Filled once for each test by SetUp. Every solution drawn from it must be read with the same
    // A and B, or its customers would not match the points.
    TPointTable Table;
    // The command's start: every file the test makes is younger.
    const platform::TFileTime Started = std::chrono::system_clock::now() - std::chrono::hours(1);
    void SetUp() override { GenerateInstancePoints(Host, Table, 20, 10); }
    TCvrpSolution Solution(const std::string& text) {
        Host.WriteFile("given.sol", text);
        // The 20 and 10 here must stay equal to those in SetUp. Unlike in Reading, B is 10, so
        // customer numbers go well beyond 20 and the test below can draw customer 200.
        return ReadCvrpSolution(Host.PathOf("given.sol"), 20, 10);
    }
};

// The names in `folder`, in order: nothing written beside is left there.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry :
         std::filesystem::directory_iterator(geninst::testing::Utf8Path(folder)))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives entries in no fixed order, so they are sorted before being
    // compared.
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(RoutePoints, EachRouteFromTheDepotAndBackWithThePoint) {
    // The host's decimal comma must not reach Solution.txt: the numbers expected below keep the
    // point.
    Host.Settings.DecimalSeparator = ',';
    EXPECT_EQ(
        WriteRoutePoints(Host, Table, Solution("Route #1: 2 3\nRoute #2: 200\nCost 1\n"), Started),
        "")
        << "no Solution.txt to keep";
    // Customer 1 lies at (30, 0) and customer 2 at 18 degrees on the same circle: 30 * cos 18° =
    // 28.53169..., written as 28.5316, so decimals after the fourth are cut, not rounded. Trailing
    // zeros are left out, as in -92.705. The two "0 0" lines in the middle end one route and begin
    // the next and are not merged.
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
    // The return value is the full path of the kept file, and empty when there was nothing to
    // keep.
    EXPECT_EQ(WriteRoutePoints(Host, Table, Solution("Route #1: 1\n"), Started), previous);
    EXPECT_EQ(Host.ReadFile("Solution/Solution.txt.previous"), "oldest\r\n");
    // Each import keeps the one it replaces.
    EXPECT_EQ(WriteRoutePoints(Host, Table, Solution("Route #1: 2\n"), Started), previous);
    // Only one generation is kept: the first import's route to customer 1 has taken the place of
    // "oldest", which is now gone.
    EXPECT_EQ(Host.ReadFile("Solution/Solution.txt.previous"), "0 0\r\n30 0\r\n0 0\r\n");
    EXPECT_EQ(Host.ReadFile("Solution/Solution.txt"), "0 0\r\n28.5316 9.2705\r\n0 0\r\n");
    EXPECT_EQ(Names(Host.PathOf("Solution")),
              (std::vector<std::string>{"Solution.txt", "Solution.txt.previous"}));
}

// A leftover is removed only if its whole name is "Solution.txt.", eight lower-case hexadecimal
// digits and ".new", and it was last written before the command's start. Each file that must stay
// breaks just one of these conditions: seven or nine digits, a 'g', capitals, something before or
// after the name, or a later time.
TEST_F(RoutePoints, NewFilesThatAKilledRunLeftAreRemovedOnlyWhenOursAndOlderThanTheCommand) {
    namespace fs = std::filesystem;
    // last_write_time takes times of the file clock, so the system clock's moment is converted
    // first.
    const auto setWritten = [&](const std::string& relative, platform::TFileTime moment) {
        fs::last_write_time(geninst::testing::Utf8Path(Host.PathOf(relative)),
                            std::chrono::file_clock::from_sys(moment));
    };
    // The command starts an hour from now: what the test makes now is older.
    const platform::TFileTime started = std::chrono::system_clock::now() + std::chrono::hours(1),
                              before = started - std::chrono::minutes(10),
                              after = started + std::chrono::minutes(10);
    const struct {
        const char* Name;
        bool Older; // than the command's start
        bool Removed;
    } files[] = {
        {"Solution.txt.0123abcd.new", true, true},
        {"Solution.txt.ffffffff.new", true, true},
        {"Solution.txt.00000000.new", false, false}, // a run that started later
        {"Solution.txt.ABCDEF01.new", true, false},
        {"Solution.txt.0123abc.new", true, false},
        {"Solution.txt.0123abcde.new", true, false},
        {"Solution.txt.0123abcg.new", true, false},
        {"Solution.txt.0123abcd.new.kept", true, false},
        {"Solution.txt.0123abcd.old", true, false},
        {"Solution.txt0123abcd.new", true, false},
        {"mySolution.txt.0123abcd.new", true, false},
        {"Notes.txt.0123abcd.new", true, false},
    };
    for (const auto& file : files) {
        // The content does not matter and is just the name. The time must be set after the
        // writing, which would otherwise stamp the file with the present.
        Host.WriteFile(std::string("Solution/") + file.Name, file.Name);
        setWritten(std::string("Solution/") + file.Name, file.Older ? before : after);
    }
    // A folder of such a name is nobody's file to remove either.
    fs::create_directory(Host.PathOf("Solution/Solution.txt.0000abcd.new"));

    // The folder was made just now and so is older than `started`; its name fits as well. Only its
    // being a folder keeps it.
    WriteRoutePoints(Host, Table, Solution("Route #1: 1\n"), started);
    for (const auto& file : files)
        EXPECT_EQ(Host.Exists(std::string("Solution/") + file.Name), !file.Removed) << file.Name;
    EXPECT_TRUE(fs::is_directory(Host.PathOf("Solution/Solution.txt.0000abcd.new")));
    // The clearing up does not get in the way of the command's own new file, which is written and
    // put in place as usual.
    EXPECT_EQ(Host.ReadFile("Solution/Solution.txt"), "0 0\r\n30 0\r\n0 0\r\n");
}

TEST_F(RoutePoints, AFailedReplacementLeavesNoHalfFile) {
    // A folder in the way of the file: writing beside it works, putting the
    // new file in its place does not.
    std::filesystem::create_directories(Host.PathOf("Solution/Solution.txt/in the way"));
    const auto failure = geninst::testing::IOFailureOf(
        [&] { WriteRoutePoints(Host, Table, Solution("Route #1: 1\n"), Started); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Code, 5);
    EXPECT_TRUE(Host.Exists("Solution/Solution.txt/in the way"));
    // The one name left is the folder in the way. The new file written beside it has been removed
    // again after the failed replacement.
    EXPECT_EQ(Names(Host.PathOf("Solution")), std::vector<std::string>{"Solution.txt"});

    // The second half takes the Solution folder away altogether, which must give a different code
    // than the blocked replacement and must not make the writer create the folder.
    std::filesystem::remove_all(Host.PathOf("Solution"));
    const auto missing = geninst::testing::IOFailureOf(
        [&] { WriteRoutePoints(Host, Table, Solution("Route #1: 1\n"), Started); });
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->Code, 3);
    EXPECT_FALSE(Host.Exists("Solution")) << "no folder is created";
}

TEST_F(RoutePoints, ReplacesSolutionTxtInAFolderThatOnlyUtf8Names) {
    // The test host's files, with the program folder one level down.
    struct TDeeperHost : TTestHost {
        // The literal is split because a hex escape takes in every hex digit that follows: without
        // the break, the 'e' of "es" would join \xA9. The name ends in '/' so that paths can be
        // appended to it directly.
        const std::string Name = "donn\xC3\xA9"
                                 "es \xCE\xA9/";
        // Solution.txt is looked for below this folder, while PathOf, WriteFile and ReadFile still
        // start from the host's own root. That is why the paths in this test begin with
        // deeper.Name.
        std::string ProgramFolder() const override { return PathOf(Name); }
    } deeper;
    const std::string solution = deeper.Name + "Solution/Solution.txt";
    std::filesystem::create_directories(
        geninst::testing::Utf8Path(deeper.PathOf(deeper.Name + "Solution")));
    deeper.WriteFile(solution, "old\r\n");
    // The routes are still read through the fixture's Host; only the writing goes to the deeper
    // one.
    WriteRoutePoints(deeper, Table, Solution("Route #1: 1\n"), Started);
    EXPECT_EQ(deeper.ReadFile(solution), "0 0\r\n30 0\r\n0 0\r\n");
    EXPECT_EQ(deeper.ReadFile(solution + ".previous"), "old\r\n");

    // A failed replacement removes the new file there too.
    std::filesystem::remove(geninst::testing::Utf8Path(deeper.PathOf(solution)));
    std::filesystem::create_directories(
        geninst::testing::Utf8Path(deeper.PathOf(solution + "/in the way")));
    const auto failure = geninst::testing::IOFailureOf(
        [&] { WriteRoutePoints(deeper, Table, Solution("Route #1: 1\n"), Started); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Code, 5);
    // Solution.txt is now the folder in the way and the .previous file is left from the first,
    // successful run. No .new file stands beside them.
    EXPECT_EQ(Names(deeper.PathOf(deeper.Name + "Solution")),
              (std::vector<std::string>{"Solution.txt", "Solution.txt.previous"}));
}
