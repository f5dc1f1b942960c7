// Instance files in the layouts that solvers and libraries really write,
// read into the instance model, and solutions checked against them; every
// form the reader refuses, with its line.
#include "base/failures.h"
#include "instance/cvrpinstance.h"
#include "instance/pointset.h"
#include "vrplib/checker.h"
#include "vrplib/instancereader.h"
#include "vrplib/solutionfile.h"
#include "vrplib/vrpfile.h"

#include "support/test_host.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <vector>

using namespace geninst;
using geninst::testing::TTestHost;

namespace {

// A CVRPLIB X file: tabs after the colons and around the numbers.
constexpr const char* XFile = "NAME : \tX-n6-k2\n"
                              "COMMENT : \t\"written for the tests, after the X layout\"\n"
                              "TYPE : \tCVRP\n"
                              "DIMENSION : \t6\n"
                              "EDGE_WEIGHT_TYPE : \tEUC_2D\n"
                              "CAPACITY : \t10\n"
                              "NODE_COORD_SECTION\t\n"
                              "1\t0\t0\n"
                              "2\t3\t4\n"
                              "3\t1.5\t2\n"
                              "4\t0\t-3.5\n"
                              "5\t-1\t1\n"
                              "6\t-2.5\t0\n"
                              "DEMAND_SECTION\t\n"
                              "1\t0\n"
                              "2\t4\n"
                              "3\t5\n"
                              "4\t6\n"
                              "5\t3\n"
                              "6\t1\n"
                              "DEPOT_SECTION\t\n"
                              "\t1\t\n"
                              "\t-1\t\n"
                              "EOF\t\n";

// vrplib's own writer: "KEY: value", a fleet, no EOF.
constexpr const char* VrplibFile = "NAME: V-n4\n"
                                   "TYPE: CVRP\n"
                                   "DIMENSION: 4\n"
                                   "EDGE_WEIGHT_TYPE: EUC_2D\n"
                                   "CAPACITY: 30\n"
                                   "VEHICLES: 2\n"
                                   "NODE_COORD_SECTION\n"
                                   "1 10 10\n"
                                   "2 13 14\n"
                                   "3 10 20\n"
                                   "4 0 10\n"
                                   "DEMAND_SECTION\n"
                                   "1 0\n"
                                   "2 10\n"
                                   "3 20\n"
                                   "4 15\n"
                                   "DEPOT_SECTION\n"
                                   "1\n"
                                   "-1\n";

// A DCVRP file with a route-length limit and a service time, written on
// Windows: a byte-order mark and CR LF.
constexpr const char* DcvrpFile = "\xEF\xBB\xBFNAME : D-n4\r\n"
                                  "TYPE : DCVRP\r\n"
                                  "DIMENSION : 4\r\n"
                                  "EDGE_WEIGHT_TYPE : EUC_2D\r\n"
                                  "CAPACITY : 8\r\n"
                                  "DISTANCE : 55.5\r\n"
                                  "SERVICE_TIME : 2\r\n"
                                  "NODE_COORD_SECTION\r\n"
                                  "1 0 0\r\n"
                                  "2 0.5 0.5\r\n"
                                  "3 -7 -24\r\n"
                                  "4 2.25 -1e1\r\n"
                                  "DEMAND_SECTION\r\n"
                                  "1 0\r\n"
                                  "2 2\r\n"
                                  "3 3\r\n"
                                  "4 4\r\n"
                                  "DEPOT_SECTION\r\n"
                                  "1\r\n"
                                  "-1\r\n"
                                  "EOF\r\n";

// The depot in the middle of the nodes, as some generators put it.
constexpr const char* MiddleDepotFile = "NAME : M-n5\n"
                                        "TYPE : CVRP\n"
                                        "DIMENSION : 5\n"
                                        "EDGE_WEIGHT_TYPE : EUC_2D\n"
                                        "CAPACITY : 10\n"
                                        "NODE_COORD_SECTION\n"
                                        "1 6 0\n"
                                        "2 0 8\n"
                                        "3 0 0\n"
                                        "4 -6 0\n"
                                        "5 0 -8\n"
                                        "DEMAND_SECTION\n"
                                        "1 5\n"
                                        "2 5\n"
                                        "3 0\n"
                                        "4 5\n"
                                        "5 5\n"
                                        "DEPOT_SECTION\n"
                                        "3\n"
                                        "-1\n"
                                        "EOF\n";

// The helpers write a test's text through the host and read it back by path, so the readers work
// on real files. A refusal becomes one string, which lets the tests hold input and expected
// outcome side by side in tables. GoogleTest builds a new fixture, and so a new Host, for each
// test.
struct InstanceFiles : ::testing::Test {
    TTestHost Host;
    // Each call writes over the same given.vrp, so a test holding several instances at once relies
    // on the model not needing the file after it is read.
    TCvrpInstance Read(const std::string& text) {
        Host.WriteFile("given.vrp", text);
        return ReadCvrpInstance(Host.PathOf("given.vrp"));
    }
    // "line: message [token]", or "read".
    std::string Failure(const std::string& text) {
        // Only TInstanceFileError is turned into text. An exception of another type leaves the
        // helper and fails the test, so a refusal with the wrong type cannot pass for the right
        // one.
        try {
            Read(text);
        } catch (const TInstanceFileError& failure) {
            // The path is checked here, once for every refusal, which is why the expected strings
            // begin at the line number.
            EXPECT_EQ(failure.Place.Path, Host.PathOf("given.vrp"));
            std::string said = std::to_string(failure.Place.Line) + ": " + failure.Message;
            // The brackets appear only for a token that is not empty, so an expected string
            // without them also demands that the failure carries no token.
            if (!failure.Place.Token.empty()) said += " [" + failure.Place.Token + "]";
            return said;
        }
        // No message can equal this word, since a failure's text starts with its line number and a
        // colon.
        return "read";
    }
    // The instance is used twice: SolutionFor takes from it what the solution reader needs, then
    // CheckSolution judges the routes against it. The rounding matters only to the second step. A
    // solution that cannot be read throws out of here; tests that expect that use SolutionFailure.
    TSolutionCheck Check(const TCvrpInstance& instance, const std::string& solution,
                         TRounding rounding = TRounding::Nint) {
        Host.WriteFile("given.sol", solution);
        return CheckSolution(
            instance, ReadCvrpSolution(Host.PathOf("given.sol"), SolutionFor(instance)), rounding);
    }
    // "line: message (hint)" of the solution's failure, or "read".
    std::string SolutionFailure(const TCvrpInstance& instance, const std::string& solution) {
        Host.WriteFile("given.sol", solution);
        // Only the reading is tried, without CheckSolution: a solution that reads well but breaks
        // the capacity still gives "read" here.
        try {
            ReadCvrpSolution(Host.PathOf("given.sol"), SolutionFor(instance));
        } catch (const TSolutionFileError& failure) {
            std::string said = std::to_string(failure.Place.Line) + ": " + failure.Message;
            // The hint is added only when there is one, so an expected string without parentheses
            // also demands an empty hint.
            if (!failure.Hint.empty()) said += " (" + failure.Hint + ")";
            return said;
        }
        return "read";
    }
};

// The cost of a route of nodes (the file's numbers, the depot at both
// ends) worked out here: each arc's length from the coordinates as written,
// then its cost by the rounding's own definition.
double RouteCost(const std::vector<std::array<double, 2>>& points, TRounding rounding) {
    double cost = 0;
    // n points make n - 1 arcs. Writing the bound as i + 1 < size keeps an empty list from
    // wrapping the unsigned size. Each arc is rounded before it is added, so rounding the finished
    // sum instead would give other totals: arcs of 5, 2.5 and 2.5 cost 11 under Nint, though their
    // lengths add up to 10.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const double length =
            std::hypot(points[i + 1][0] - points[i][0], points[i + 1][1] - points[i][1]);
        switch (rounding) {
        // Adding a half and cutting off the fraction takes halves up, 2.5 to 3. The cast cuts
        // toward zero, which is the same as rounding down here because a length is never negative.
        case TRounding::Nint:
            // TSPLIB's nint is this very cast. NOLINTNEXTLINE(bugprone-incorrect-roundings)
            cost += static_cast<double>(static_cast<int64_t>(length + 0.5));
            break;
        case TRounding::Round:
            // With ties to even, 2.5 becomes 2 and 3.5 becomes 4. The result follows the
            // floating-point environment, so a test that compares these costs first asserts
            // FE_TONEAREST.
            cost += std::nearbyint(length); // the default mode rounds halves to even
            break;
        case TRounding::Trunc:
            cost += std::trunc(length);
            break;
        case TRounding::Dimacs:
            // The cost is in whole tenths, cut and not rounded: an arc of 2.5 costs 25. A total
            // under this rounding is therefore ten times the scale of the plain ones.
            cost += std::trunc(10 * length);
            break;
        case TRounding::Exact:
            // The cost is in thousandths, rounded to the nearest: an arc of 2.5 costs 2500.
            cost += std::nearbyint(1000 * length);
            break;
        case TRounding::None:
            // Nothing is rounded, so the sum may carry floating-point error and its last bits
            // depend on the order in which the arcs are added.
            cost += length;
            break;
        }
    }
    return cost;
}

} // namespace

// Four layouts go through one set of checks: tabs around the values, the plain writer's form, a
// byte-order mark with CR LF, and a depot that is not node 1. The name check also shows that
// neither the mark nor a carriage return stays in a key or value. The coordinates and limits in
// the table, such as 55.5 and 2.25, are exact in binary, so they are compared without a tolerance.
TEST_F(InstanceFiles, EachLayoutReadsIntoTheSameModel) {
    ASSERT_EQ(std::fegetround(), FE_TONEAREST);
    // An empty optional stands for a key the file does not have, and is compared as such: a reader
    // that filled in 0 for a missing VEHICLES or DISTANCE would fail.
    struct TCase {
        const char* Name;
        const char* Text;
        const char* Type;
        int64_t Dimension, Depot;
        std::optional<int32_t> Capacity, Vehicles;
        std::optional<double> Distance, ServiceTime;
        // The depot's and the last customer's coordinates and demand.
        TCvrpNode First, Last;
    } cases[] = {
        {"X-n6-k2", XFile, "CVRP", 6, 1, 10, {}, {}, {}, {0, 0, 0}, {-2.5, 0, 1}},
        {"V-n4", VrplibFile, "CVRP", 4, 1, 30, 2, {}, {}, {10, 10, 0}, {0, 10, 15}},
        {"D-n4", DcvrpFile, "DCVRP", 4, 1, 8, {}, 55.5, 2, {0, 0, 0}, {2.25, -10, 4}},
        {"M-n5", MiddleDepotFile, "CVRP", 5, 3, 10, {}, {}, {}, {0, 0, 0}, {0, -8, 5}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TCvrpInstance instance = Read(c.Text);
        EXPECT_EQ(instance.Name, c.Name);
        EXPECT_EQ(instance.Type, c.Type);
        EXPECT_EQ(instance.Dimension(), c.Dimension);
        // DepotNode keeps the file's own numbering from 1, while the model's node list starts with
        // the depot. For M-n5 this is 3, and Nodes.front() is the point 0 0 of the file's third
        // node line, not the 6 0 of its first.
        EXPECT_EQ(instance.DepotNode, c.Depot);
        EXPECT_EQ(instance.Capacity, c.Capacity);
        EXPECT_EQ(instance.Vehicles, c.Vehicles);
        EXPECT_EQ(instance.MaxDistance, c.Distance);
        EXPECT_EQ(instance.ServiceTime, c.ServiceTime);
        // Family is set on a model built by FamilyInstance; a model read from a file has none.
        EXPECT_FALSE(instance.Family);
        for (auto [node, expected] :
             {std::pair{instance.Nodes.front(), c.First}, {instance.Nodes.back(), c.Last}}) {
            EXPECT_EQ(node.X, expected.X);
            EXPECT_EQ(node.Y, expected.Y);
            EXPECT_EQ(node.Demand, expected.Demand);
        }
    }
}

TEST_F(InstanceFiles, ADepotInTheMiddleLeavesTheOtherNodesInTheirOrder) {
    const TCvrpInstance instance = Read(MiddleDepotFile);
    // Five nodes less the depot. The assertion stops the test before the loop below could index
    // past the end of Nodes.
    ASSERT_EQ(instance.CustomerCount(), 4);
    // Nodes 1, 2, 4, 5 are customers 1 to 4.
    const double xs[] = {0, 6, 0, -6, 0};
    // Index 0 is the depot and index k is customer k. The x values 6, 0, -6, 0 are those of nodes
    // 1, 2, 4 and 5, so moving the depot to the front must not disturb the order of the rest.
    for (int32_t k = 0; k <= 4; ++k)
        EXPECT_EQ(instance.Nodes[static_cast<std::size_t>(k)].X, xs[k]) << k;
    // Nodes before the depot keep their number as customers, and those after it move down by one:
    // node 4 is customer 3. The depot itself maps to 0.
    for (auto [node, customer] : {std::pair{1, 1}, {2, 2}, {3, 0}, {4, 3}, {5, 4}}) {
        EXPECT_EQ(instance.CustomerOf(node), customer) << node;
        // The way back is checked for customers only; 0 stands for the depot and is not passed to
        // NodeOf.
        if (customer > 0) {
            EXPECT_EQ(instance.NodeOf(customer), node);
        }
    }
}

// Each solution is costed twice, by the checker from the files and by RouteCost from coordinates
// typed in by hand, so a slip in parsing, in numbering customers or in rounding shows up as a
// difference.
TEST_F(InstanceFiles, TheCostUnderEveryRoundingIsTheOneWorkedOutHere) {
    ASSERT_EQ(std::fegetround(), FE_TONEAREST);
    using TPoints = std::vector<std::array<double, 2>>;
    // Routes names customers and Points gives their coordinates. The depot is node 1 in these
    // files, so customer k is node k + 1: "1 2" in the X file means nodes 2 and 3, at 3 4 and 1.5
    // 2, with demands 4 + 5 = 9. The second route there carries 6 + 3 + 1 = 10, exactly the
    // capacity.
    const struct {
        const char* File;
        std::string Routes;
        std::vector<TPoints> Points; // each route from the depot and back
        std::vector<int64_t> Loads;
    } cases[] = {
        // Arcs of 5, 2.5 (a half: nint and round part), 3.5, sqrt 2, 2.5.
        {XFile,
         "Route #1: 1 2\nRoute #2: 3 4 5\n",
         {{{0, 0}, {3, 4}, {1.5, 2}, {0, 0}}, {{0, 0}, {0, -3.5}, {-1, 1}, {-2.5, 0}, {0, 0}}},
         {9, 10}},
        // Decimals and an exponent as written, and a route of one arc there
        // and back.
        {DcvrpFile,
         "Route #1: 3 1\r\nRoute #2: 2\r\n",
         {{{0, 0}, {2.25, -10}, {0.5, 0.5}, {0, 0}}, {{0, 0}, {-7, -24}, {0, 0}}},
         {6, 3}},
        // The vrplib file's depot away from the origin.
        {VrplibFile,
         "Route #1: 1 3\nRoute #2: 2\n",
         {{{10, 10}, {13, 14}, {0, 10}, {10, 10}}, {{10, 10}, {10, 20}, {10, 10}}},
         {25, 20}},
    };
    for (const auto& c : cases) {
        const TCvrpInstance instance = Read(c.File);
        // The DCVRP file's limit of 55.5 has to hold under the scaled roundings too. Its route to
        // customer 2 is 25 out and 25 back, which Dimacs counts as 500, and the solution is still
        // expected to be valid, so the limit cannot be compared with the scaled number as it
        // stands.
        for (TRounding rounding : {TRounding::Nint, TRounding::Round, TRounding::Trunc,
                                   TRounding::Dimacs, TRounding::Exact, TRounding::None}) {
            SCOPED_TRACE(instance.Name + ", " + std::string(RoundingName(rounding)));
            const TSolutionCheck check = Check(instance, c.Routes, rounding);
            EXPECT_TRUE(check.Valid()) << (check.Problems.empty() ? "" : check.Problems[0].Text());
            // The assertion guards the indexing of check.Routes below.
            ASSERT_EQ(check.Routes.size(), c.Points.size());
            double total = 0;
            for (std::size_t r = 0; r < c.Points.size(); ++r) {
                // Doubles are compared exactly. Under the rounding schemes the sums are whole
                // numbers, but under None the checker has to arrive at the very same bits as
                // RouteCost, so a change in how either one adds its arcs can fail here.
                EXPECT_EQ(check.Routes[r].Distance, RouteCost(c.Points[r], rounding)) << r;
                EXPECT_EQ(check.Routes[r].Load, c.Loads[r]) << r;
                total += RouteCost(c.Points[r], rounding);
            }
            EXPECT_EQ(check.Total, total);
            EXPECT_EQ(check.Capacity, instance.Capacity);
        }
    }
    // nint takes 2.5 up, round to 2: the two differ on the X file.
    const TPoints halves = {{0, 0}, {3, 4}, {1.5, 2}, {0, 0}};
    // The route costs 5 + 3 + 3 = 11 by nint and 5 + 2 + 2 = 9 by round. If the X file lost its
    // halves, the cases above might no longer tell the two apart.
    EXPECT_NE(RouteCost(halves, TRounding::Nint), RouteCost(halves, TRounding::Round));
}

TEST_F(InstanceFiles, SolutionsThatAreNotValidAgainstEachFile) {
    const TCvrpInstance x = Read(XFile), v = Read(VrplibFile), d = Read(DcvrpFile);
    // Problems is the whole expected list in order, and an empty one means a valid solution. Route
    // 1 2 3 of the X file carries 4 + 5 + 6 = 15. In the DCVRP file the arcs of 1 2 3 round to 1 +
    // 26 + 17 + 10 = 54, which is under 55.5; three visits at 2 each bring it to 60 and over the
    // limit.
    struct TCase {
        const TCvrpInstance* Instance;
        const char* Solution;
        std::vector<std::string> Problems;
    } cases[] = {
        {&x,
         "Route #1: 1 2 3\nRoute #2: 4 5\n",
         {"line 1: route 1 carries 15, over the capacity 10"}},
        {&x, "Route #1: 1 2\nRoute #2: 3 4\n", {"customer 5 is not visited"}},
        {&x, "Route #1: 1 2 6\nRoute #2: 3 4 5\n", {"line 1: customer '6' is not in 1..5"}},
        // The file's fleet of two.
        {&v, "Route #1: 1\nRoute #2: 2\nRoute #3: 3\n", {"3 routes for a fleet of 2"}},
        // 30 is the capacity, not over it.
        {&v, "Route #1: 1 2\nRoute #2: 3\n", {}},
        // The file's route-length limit, with its service time at each visit.
        {&d,
         "Route #1: 1 2 3\n",
         {"line 1: route 1 carries 9, over the capacity 8",
          "line 1: route 1 is 60 long with its service times, over the limit 55.5"}},
        {&d, "Route #1: 1 3\nRoute #2: 2\n", {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Solution);
        const TSolutionCheck check = Check(*c.Instance, c.Solution);
        std::vector<std::string> problems;
        for (const TSolutionProblem& problem : check.Problems)
            problems.push_back(problem.Text());
        // Comparing the full lists also catches an extra problem: an unknown customer 6 must be
        // reported once, with no complaint about customers 1 to 5, who are all visited.
        EXPECT_EQ(problems, c.Problems);
    }
}

// The same two routes are given in both forms. As CVRPLIB routes they are refused, since that
// numbering assumes the depot at node 1; as a tour they name nodes and can be read whatever the
// depot's number is.
TEST_F(InstanceFiles, ADepotOtherThanNodeOneTakesToursAndRefusesCvrplibRoutes) {
    const TCvrpInstance instance = Read(MiddleDepotFile);
    EXPECT_EQ(SolutionFailure(instance, "Route #1: 1 2\nRoute #2: 3 4\n"),
              "1: CVRPLIB routes number customer k as node k + 1, which needs the depot at node 1, "
              "and this instance's depot is node 3 (give the solution as a TSPLIB tour file, "
              "which names the nodes)");
    // Node 3 the depot, 6 and 7 its copies: routes 1 2 and 4 5 as nodes.
    const TSolutionCheck check = Check(instance, "NAME : M-n5.40.tour\nTYPE : TOUR\nDIMENSION : 6\n"
                                                 "TOUR_SECTION\n3\n1\n2\n6\n4\n5\n-1\nEOF\n");
    // DIMENSION 6 is the five nodes and one copy of the depot. Node 6 is that copy, and it ends
    // the first route and starts the second.
    EXPECT_TRUE(check.Valid()) << (check.Problems.empty() ? "" : check.Problems[0].Text());
    ASSERT_EQ(check.Routes.size(), 2U);
    EXPECT_EQ(check.Routes[0].Customers, (std::vector<int32_t>{1, 2}));
    // Routes come back in customer numbers, so nodes 4 and 5 of the tour are customers 3 and 4.
    EXPECT_EQ(check.Routes[1].Customers, (std::vector<int32_t>{3, 4}));
    // 6 + 10 + 8 and 6 + 10 + 8.
    EXPECT_EQ(check.Total, 48);
    // A tour that leaves the depot out is told so with the depot's node.
    EXPECT_EQ(SolutionFailure(instance, "TOUR_SECTION\n1\n2\n-1\n"),
              "2: the tour does not visit the depot, node 3");
}

// The instance's name may be followed by a dot and more, as in X-n6-k2.17.tour, but sharing its
// first letters is not enough: X-n6-k2x is another instance. DIMENSION counts the copies of the
// depot, so this tour with one copy needs 6 + 1 = 7.
TEST_F(InstanceFiles, ATourIsCheckedAgainstTheFilesNameAndDimension) {
    const TCvrpInstance x = Read(XFile);
    EXPECT_EQ(SolutionFailure(x, "NAME : X-n6-k2.17.tour\nDIMENSION : 7\n"
                                 "TOUR_SECTION\n1\n2\n3\n7\n4\n5\n6\n-1\n"),
              "read");
    // This tour is also far from complete, with two of the nodes; the name is what has to be
    // reported, because it tells the user the real cause.
    EXPECT_EQ(SolutionFailure(x, "NAME : X-n101-k25.27591.tour\nTOUR_SECTION\n1\n2\n-1\n"),
              "1: the tour is for the instance 'X-n101-k25', not for 'X-n6-k2' (give the "
              "instance file that was solved)");
    EXPECT_EQ(SolutionFailure(x, "NAME : X-n6-k2x.tour\nTOUR_SECTION\n1\n2\n-1\n"),
              "1: the tour is for the instance 'X-n6-k2x', not for 'X-n6-k2' (give the "
              "instance file that was solved)");
    EXPECT_EQ(SolutionFailure(x, "DIMENSION : 6\nTOUR_SECTION\n1\n2\n3\n7\n4\n5\n6\n-1\n"),
              "1: DIMENSION 6 is not the instance's 6 nodes and the tour's 1 copy of the depot");
}

TEST_F(InstanceFiles, TheCommonMixUpsAreSaidAsSuch) {
    const TCvrpInstance x = Read(XFile);
    // The instance itself given as the solution.
    EXPECT_EQ(SolutionFailure(x, XFile),
              "3: this is an instance file (TYPE : CVRP); the solution is the solver's output");
    EXPECT_EQ(SolutionFailure(x, DcvrpFile),
              "2: this is an instance file (TYPE : DCVRP); the solution is the solver's output");
    // A solution of a larger instance.
    const TSolutionCheck check = Check(x, "Route #1: 1 2 40\nRoute #2: 3 4 5 17\n");
    // The hint takes the largest number out of range, 40, and not the 17 that stands later in the
    // file.
    EXPECT_EQ(check.Hint, "the largest customer number is 40, as in a solution of an instance "
                          "with 40 customers: this one has 5");
}

TEST_F(InstanceFiles, EveryFormNotTakenIsRefusedAtItsLine) {
    const std::string head = "NAME : t\nTYPE : CVRP\nDIMENSION : 3\nEDGE_WEIGHT_TYPE : EUC_2D\n";
    const std::string coordinates = "NODE_COORD_SECTION\n1 0 0\n2 1 1\n3 2 2\n";
    const std::string demands = "DEMAND_SECTION\n1 0\n2 1\n3 1\n";
    const std::string depots = "DEPOT_SECTION\n1\n-1\nEOF\n";
    const std::string whole = head + "CAPACITY : 5\n" + coordinates + demands + depots;
    // The joined pieces must read without failure first. Otherwise a refusal below could come from
    // a shared piece and not from the form under test.
    ASSERT_EQ(Failure(whole), "read");
    struct TCase {
        std::string Text, Said;
    } cases[] = {
        {"NAME : t\nTYPE : CVRP\nDIMENSION : 3\nEDGE_WEIGHT_TYPE : GEO\n" + coordinates + demands +
             depots,
         "4: EDGE_WEIGHT_TYPE : GEO is not supported: only EUC_2D, distances between the "
         "coordinates [GEO]"},
        {"NAME : t\nTYPE : CVRP\nDIMENSION : 3\nEDGE_WEIGHT_TYPE : EXPLICIT\n"
         "EDGE_WEIGHT_FORMAT : FULL_MATRIX\n",
         "4: EDGE_WEIGHT_TYPE : EXPLICIT is not supported: only EUC_2D, distances between the "
         "coordinates [EXPLICIT]"},
        {head + "EDGE_WEIGHT_FORMAT : LOWER_ROW\n",
         "5: EDGE_WEIGHT_FORMAT is not supported: explicit distances; only EUC_2D coordinates "
         "[EDGE_WEIGHT_FORMAT]"},
        {head + "EDGE_WEIGHT_SECTION\n1 2 3\n",
         "5: EDGE_WEIGHT_SECTION is not supported: explicit distances; only EUC_2D coordinates "
         "[EDGE_WEIGHT_SECTION]"},
        {head + coordinates + demands + "TIME_WINDOW_SECTION\n1 0 100\n",
         "13: TIME_WINDOW_SECTION is not supported: time windows [TIME_WINDOW_SECTION]"},
        {head + coordinates + demands + "DEPOT_SECTION\n1\n2\n-1\n",
         "15: a second depot: several depots are not supported [2]"},
        {"NAME : t\nTYPE : VRPTW\n",
         "2: TYPE : VRPTW is not supported: CVRP and DCVRP are [VRPTW]"},
        {head + "CAPACITY_VOL : 5\n",
         "5: CAPACITY_VOL is not supported: the keys taken are NAME, COMMENT, TYPE, DIMENSION, "
         "EDGE_WEIGHT_TYPE, CAPACITY, DISTANCE, SERVICE_TIME and VEHICLES [CAPACITY_VOL]"},
        {head + "NODE_COORD_SECTION\n1 0 0 0\n",
         "6: three coordinates: only EUC_2D, two of them, is supported [0]"},
        {head + "NODE_COORD_SECTION\n1 0\n", "6: a node line takes its number and two coordinates"},
        {head + "NODE_COORD_SECTION\n1 0 0\n2 1 1\n" + demands + depots,
         "8: NODE_COORD_SECTION (line 5) has no line for node 3"},
        {head + "NODE_COORD_SECTION\n1 0 0\n2 1 1\n1 2 2\n",
         "8: node 1 again (the first is line 6) [1]"},
        {head + "NODE_COORD_SECTION\n1 0 0\n4 1 1\n", "7: '4' is not a node of 1..3 [4]"},
        {head + "NODE_COORD_SECTION\n1 0 0\n2 1,5 1\n", "7: '1,5' is not a coordinate [1,5]"},
        {head + "NODE_COORD_SECTION\n1 0 0\n2 inf 1\n", "7: 'inf' is not a coordinate [inf]"},
        {head + coordinates + "DEMAND_SECTION\n1 0\n2 -1\n",
         "11: '-1' is not a demand (an integer, 0 or more) [-1]"},
        {head + coordinates + "DEMAND_SECTION\n1 0\n2 1.5\n",
         "11: '1.5' is not a demand (an integer, 0 or more) [1.5]"},
        {"NAME : t\nNODE_COORD_SECTION\n",
         "2: NODE_COORD_SECTION before DIMENSION [NODE_COORD_SECTION]"},
        {head + "DIMENSION : 4\n", "5: a second DIMENSION (the first is line 3) [DIMENSION]"},
        {"DIMENSION : 1\n", "1: DIMENSION 1 leaves no customer [1]"},
        {"DIMENSION : 1000001\n",
         "1: DIMENSION 1000001 is beyond the 1000000 nodes taken [1000001]"},
        {"DIMENSION : many\n", "1: DIMENSION 'many' is not a positive integer [many]"},
        {head + "CAPACITY : 0\n", "5: CAPACITY '0' is not a positive integer [0]"},
        {head + "CAPACITY : 99999999999\n",
         "5: CAPACITY '99999999999' is not a positive integer [99999999999]"},
        {head + "VEHICLES : -2\n", "5: VEHICLES '-2' is not a positive integer [-2]"},
        {head + "DISTANCE : 0\n", "5: DISTANCE '0' is not a positive number [0]"},
        {head + "SERVICE_TIME : -1\n", "5: SERVICE_TIME '-1' is not a number of 0 or more [-1]"},
        {head + "CAPACITY :\n", "5: CAPACITY without a value [CAPACITY]"},
        {head + "CAPACITY 5\n",
         "5: 'CAPACITY 5' is neither a KEY : value line nor a section [CAPACITY 5]"},
        {head + "7 1 1\n", "5: a number outside a section [7]"},
        {head + coordinates + demands + "DEPOT_SECTION\n1\nEOF\n",
         "15: the DEPOT_SECTION does not end with -1"},
        {head + coordinates + demands + "DEPOT_SECTION\n1\n",
         "14: the DEPOT_SECTION does not end with -1"},
        {head + coordinates + demands + "DEPOT_SECTION\n-1\n",
         "14: the DEPOT_SECTION names no depot"},
        {head + coordinates + demands, "12: the file has no DEPOT_SECTION"},
        {head + coordinates + depots, "12: the file has no DEMAND_SECTION"},
        {"NAME : t\nTYPE : CVRP\nDIMENSION : 3\n" + coordinates + demands + depots,
         "15: the file has no EDGE_WEIGHT_TYPE"},
        {head + coordinates + "NODE_COORD_SECTION\n",
         "9: a second NODE_COORD_SECTION [NODE_COORD_SECTION]"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(Failure(c.Text), c.Said);
    }
}

TEST_F(InstanceFiles, TheFamilysModelIsTheInstanceOfItsExportedFile) {
    // The sizes include the smallest, one customer, where the file has just a depot and a single
    // node.
    for (auto [a, b] : {std::pair{7, 2}, {28, 10}, {1, 1}}) {
        SCOPED_TRACE(::testing::Message() << "A=" << a << " B=" << b);
        const TCvrpInstance family = FamilyInstance(Host, a, b, 3);
        // The capacity of 300 and the fleet of 40 are given to the export, not taken from the
        // family, so they are checked on the file's model alone.
        ExportVrpFile(Host, Host.PathOf("family.vrp"), a, b, 3, {300, 40, {}, {}});
        const TCvrpInstance file = ReadCvrpInstance(Host.PathOf("family.vrp"));
        // An assertion, because the next line dereferences the optional.
        ASSERT_TRUE(family.Family);
        EXPECT_EQ(family.Family->Preset, 3);
        EXPECT_EQ(file.Name, VrpInstanceName(a, b, 3));
        EXPECT_EQ(file.Capacity, 300);
        EXPECT_EQ(file.Vehicles, 40);
        ASSERT_EQ(family.Dimension(), file.Dimension());
        EXPECT_EQ(file.DepotNode, 1);
        // Both models have the depot first, so the same index is the same node. Coordinates must
        // match exactly: the digits the export writes have to read back as the same doubles.
        for (std::size_t k = 0; k < family.Nodes.size(); ++k) {
            EXPECT_EQ(family.Nodes[k].X, file.Nodes[k].X) << k;
            EXPECT_EQ(family.Nodes[k].Y, file.Nodes[k].Y) << k;
            EXPECT_EQ(family.Nodes[k].Demand, file.Nodes[k].Demand) << k;
        }
    }
}

// The family's model of any size the solver formats take, the points
// beyond -300..300 told to the host in one count, never one message each.
TEST(FamilyModel, PointsBeyond300AreToldInOneCount) {
    // Each call adds an entry, so Counts records how often the host was told as well as the
    // numbers. An empty list means no call at all, not a call with 0, and {12} means a single
    // call.
    struct TCountingHost : TTestHost {
        void NotePointsOutsideFrame(int32_t count) override { Counts.push_back(count); }
        std::vector<int32_t> Counts;
    };
    const struct {
        int32_t A, B;
        std::vector<int32_t> Counts;
    } cases[] = {
        // The outermost circle touches 300 and stays inside.
        {20, 10, {}},
        {20, 11, {12}},
        {1, 11, {1}},
        // Past the window's 500 points.
        {1, 10000, {9990}},
    };
    // A new host for each case keeps one case's counts out of the next. With A = 1, eleven
    // customers leave 1 outside and ten thousand leave 9990: ten stay inside both times.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "A=" << c.A << " B=" << c.B);
        TCountingHost host;
        const TCvrpInstance instance = FamilyInstance(host, c.A, c.B, 0);
        EXPECT_EQ(host.Counts, c.Counts);
        // The streamed text is evaluated only when the expectation fails, so front() is not called
        // on an empty list.
        EXPECT_TRUE(host.Messages.empty()) << host.Messages.front();
        EXPECT_EQ(instance.CustomerCount(), c.A * c.B);
    }
    TTestHost host;
    // 100 * 101 is 10100 customers and is refused by exception, while the 10000 of the last case
    // above are taken.
    EXPECT_THROW(FamilyInstance(host, 100, 101, 0), TInstanceSizeError);
}
