// The checker against solutions whose cost the test works out itself from
// the exported file, and against a table of faulty solutions.
#include "cli/checkreport.h"
#include "instance/pointset.h"
#include "instance/presets.h"
#include "vrplib/checker.h"
#include "vrplib/vrpfile.h"

#include "support/test_host.h"
#include "textfiles/jsontext.h"
#include "vrplib/badsolutions.h"
#include "vrplib/vrpreaders.h"

#include <gtest/gtest.h>

#include <numbers>

#include <algorithm>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>

using namespace geninst;
using geninst::cli::CheckErrorJson;
using geninst::cli::CheckJson;
using geninst::cli::CheckTable;
using geninst::testing::TTestHost;
using geninst::testing::TVrpInstance;

namespace {

// Customers in order of their angle around the depot, cut into routes as
// soon as the next one would not fit.
std::vector<std::vector<int>> Sweep(const TVrpInstance& instance) {
    // Node 0 is the depot, so the customers run from 1 to Dimension - 1. The angle is taken around
    // the origin, without subtracting the depot's coordinates.
    std::vector<int> order;
    for (int customer = 1; customer < instance.Dimension; ++customer)
        order.push_back(customer);
    auto angle = [&](int c) {
        const double a = std::atan2(instance.Nodes[c].Y, instance.Nodes[c].X);
        // std::atan2 gives values from -pi to pi. Moving the negative ones up by a full turn makes
        // the order start at the positive x axis and go round once.
        return a < 0 ? a + 2 * std::numbers::pi : a;
    };
    // Stable, so customers at the same angle stay in the order of their numbers and the routes
    // come out the same on each run.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return angle(a) < angle(b); });
    std::vector<std::vector<int>> routes(1);
    int load = 0;
    for (int customer : order) {
        const int demand = instance.Nodes[customer].Demand;
        // A load equal to the capacity still fits. With demands 10, 30, 30, 10 in this order and a
        // capacity of 40, the first two fill a route, the third would make 70 and opens a new one,
        // and the fourth fills that. No single demand may exceed the capacity: such a customer
        // would get an overloaded route.
        if (load + demand > instance.Capacity) {
            routes.emplace_back();
            load = 0;
        }
        routes.back().push_back(customer);
        load += demand;
    }
    return routes;
}

// An arc's cost by the rule, worked out here: the rounding to even by the
// floating-point environment's own nearest rounding, halves up as TSPLIB's
// (int)(d + 0.5) does.
double ArcCostHere(double d, TRounding rounding) {
    // std::nearbyint follows the current rounding mode. Halves go to even just in this mode, so
    // under another one the expected costs of Round and Exact would be wrong.
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    switch (rounding) {
    case TRounding::Nint:
        // TSPLIB's nint is this very cast. NOLINTNEXTLINE(bugprone-incorrect-roundings)
        return static_cast<double>(static_cast<long long>(d + 0.5));
    // 6.5 becomes 6 and 7.5 becomes 8.
    case TRounding::Round:
        return std::nearbyint(d);
    case TRounding::Trunc:
        return static_cast<double>(static_cast<long long>(d));
    // Tenths, cut off: 42.426 gives 424.
    case TRounding::Dimacs:
        return static_cast<double>(static_cast<long long>(10 * d));
    // Thousandths, rounded to the nearest with halves to even: 42.42640687 gives 42426, and 62.5
    // thousandths give 62.
    case TRounding::Exact:
        return std::nearbyint(1000 * d);
    case TRounding::None:
        break;
    }
    return d;
}

// The length of an arc between the coordinates as the file writes them.
double LengthOf(const TVrpInstance& instance, int from, int to) {
    // Written as a plain square root of the sum of squares. Another formula, such as std::hypot,
    // may differ in the last bit, and that bit decides whether 1000 d is exactly a half.
    const double dx = instance.Nodes[from].X - instance.Nodes[to].X;
    const double dy = instance.Nodes[from].Y - instance.Nodes[to].Y;
    return std::sqrt(dx * dx + dy * dy);
}

// Each arc is rounded before it is added, from the depot to the first customer, between neighbours
// and back to the depot. For the two routes of A = 4, B = 1 under nint this gives twice 30 + 42 +
// 30, so 204, where rounding the sum 204.85 would give 205. The order of the additions matters
// too: unrounded distances are compared exactly in one of the tests.
double CostOf(const TVrpInstance& instance, const std::vector<std::vector<int>>& routes,
              TRounding rounding) {
    double cost = 0;
    for (const auto& route : routes) {
        int previous = 0;
        for (int customer : route) {
            cost += ArcCostHere(LengthOf(instance, previous, customer), rounding);
            previous = customer;
        }
        cost += ArcCostHere(LengthOf(instance, previous, 0), rounding);
    }
    return cost;
}

// Writes the routes and the cost as a solution file holds them, numbering the routes from 1. The
// cost has six decimals under every rounding, so a whole cost of 204 is written as 204.000000 and
// has to match all the same, while an unrounded one is stated to a millionth.
std::string SolutionText(const std::vector<std::vector<int>>& routes, double cost) {
    std::string text;
    for (std::size_t r = 0; r < routes.size(); ++r) {
        text += "Route #" + std::to_string(r + 1) + ":";
        for (int customer : routes[r])
            text += " " + std::to_string(customer);
        text += "\n";
    }
    char line[64];
    std::snprintf(line, sizeof line, "Cost %.6f\n", cost);
    return text + line;
}

struct TFixture : ::testing::Test {
    TTestHost Host;
    // Takes the text the whole way: it is written to a file, read by the solution reader and
    // checked against the instance for a and b. The capacity, fleet and limits are set on the
    // instance afterwards, so a test can vary them without another instance. Each call overwrites
    // the same file, which is harmless because it is read before the call returns.
    TSolutionCheck Check(int32_t a, int32_t b, const std::string& text, int32_t capacity,
                         TRounding rounding = TRounding::Nint,
                         std::optional<int32_t> vehicles = std::nullopt,
                         const TRouteLimits& limits = {}) {
        Host.WriteFile("given.sol", text);
        TCvrpInstance instance = FamilyInstance(FamilyPoints(a, b), a, b, 0);
        instance.Capacity = capacity;
        instance.Vehicles = vehicles;
        instance.MaxDistance = limits.MaxDistance;
        instance.ServiceTime = limits.ServiceTime;
        return CheckSolution(instance, ReadCvrpSolution(Host.PathOf("given.sol"), a, b), rounding);
    }
    // Exports the instance and reads it back with the test support's own reader, so the expected
    // costs rest on the coordinates in the file and not on the checker's points.
    TVrpInstance Exported(int32_t a, int32_t b) {
        ExportVrpFile(Host, Host.PathOf("instance.vrp"), a, b, 0, {150, std::nullopt, {}, {}});
        std::string error;
        const auto instance = geninst::testing::ReadLenient(Host.ReadFile("instance.vrp"), error);
        // A function that returns a value can't use the ASSERT macros, which return without one.
        // The failure is recorded here, and the caller goes on with an empty instance.
        EXPECT_TRUE(instance) << error;
        return instance.value_or(TVrpInstance{});
    }
};

// The loops over roundings take their cases from this list. A new rounding needs an entry here and
// a case in ArcCostHere, or it stays untested.
constexpr TRounding Roundings[] = {TRounding::Nint,   TRounding::Round, TRounding::Trunc,
                                   TRounding::Dimacs, TRounding::Exact, TRounding::None};

using Checking = TFixture;

// Gives each problem as its kind, a blank and its text, the form in which the table of faulty
// solutions lists them, so that the two lists can be compared directly and in order.
std::vector<std::string> Texts(const TSolutionCheck& check) {
    std::vector<std::string> texts;
    for (const TSolutionProblem& problem : check.Problems)
        texts.push_back(std::string(ProblemKindName(problem.Kind)) + " " + problem.Text());
    return texts;
}

using geninst::testing::TwoRoutes;

} // namespace

TEST_F(Checking, ASweepWithinTheCapacityIsValidAtItsOwnCost) {
    // Every preset is tried, and 7 by 3 in addition, each under all six roundings.
    std::vector<std::pair<int32_t, int32_t>> sizes;
    for (const TPreset& preset : Presets)
        sizes.emplace_back(preset.A, preset.B);
    sizes.emplace_back(7, 3);
    for (const auto& [a, b] : sizes)
        for (TRounding rounding : Roundings) {
            SCOPED_TRACE(::testing::Message()
                         << "A=" << a << " B=" << b << " " << RoundingName(rounding));
            const TVrpInstance instance = Exported(a, b);
            const auto routes = Sweep(instance);
            const double cost = CostOf(instance, routes, rounding);
            // The capacity is the 150 that Exported also put into the file, so the routes cut by
            // Sweep fit it.
            const TSolutionCheck check = Check(a, b, SolutionText(routes, cost), 150, rounding);
            EXPECT_TRUE(check.Valid()) << ::testing::PrintToString(Texts(check));
            ASSERT_EQ(check.Routes.size(), routes.size());
            if (rounding == TRounding::None) {
                // The unrounded sums are compared with a relative tolerance because additions in
                // another order may differ in the last bits. Sums of whole numbers below 2^53 are
                // exact in doubles, so the other roundings are compared for equality.
                EXPECT_NEAR(check.Total, cost, 1e-9 * cost);
            } else {
                EXPECT_EQ(check.Total, cost);
                // A cost line one unit off does not match, however large the
                // total (about 10^7 thousandths on H1).
                EXPECT_FALSE(Check(a, b, SolutionText(routes, cost + 1), 150, rounding).Valid());
            }
            for (const TRouteCheck& route : check.Routes)
                EXPECT_LE(route.Load, 150);
            // The depot is included in this sum, so its demand has to be 0 for the totals to
            // agree. The equality shows that the loads of the routes together cover the whole
            // demand.
            int demands = 0;
            for (const auto& node : instance.Nodes)
                demands += node.Demand;
            EXPECT_EQ(check.TotalLoad, demands);
        }
}

// H5 has arcs whose 1000 d, in the doubles that every reader computes, is
// exactly k + 0.5: PyVRP's exact rounds them to even, where halves up would
// give k + 1 for an even k.
TEST_F(Checking, TheTieArcsOfH5CostWhatTheRoundingToEvenGives) {
    const TVrpInstance instance = Exported(36, 10);
    std::vector<std::pair<int, int>> ties, evenTies;
    for (int i = 1; i < instance.Dimension; ++i)
        for (int j = i + 1; j < instance.Dimension; ++j) {
            // Takes each pair of customers once and looks for an exact half. The comparison with
            // 0.5 is meant to be exact: a value one bit beside the half is no tie and rounds the
            // same way under both rules.
            const double thousand = 1000 * LengthOf(instance, i, j);
            if (thousand - std::floor(thousand) != 0.5) continue;
            ties.emplace_back(i, j);
            // Just the ties over an even whole number tell the rules apart. 155884.5 goes down to
            // 155884 or up to 155885, while a half over an odd number goes up under both.
            if (std::fmod(std::floor(thousand), 2) == 0) evenTies.emplace_back(i, j);
        }
    EXPECT_EQ(ties.size(), 16u);
    ASSERT_EQ(evenTies.size(), 8u);
    EXPECT_NE(std::find(evenTies.begin(), evenTies.end(), std::pair(73, 187)), evenTies.end());

    for (const auto& [i, j] : ties)
        for (TRounding rounding : Roundings) {
            SCOPED_TRACE(::testing::Message()
                         << "customers " << i << "-" << j << " " << RoundingName(rounding));
            // The route serves two customers and leaves the others out, so the solution is not
            // valid. Its distance is worked out nevertheless, and that is all the test looks at.
            const TSolutionCheck check =
                Check(36, 10, "Route #1: " + std::to_string(i) + " " + std::to_string(j) + "\n",
                      100, rounding);
            ASSERT_EQ(check.Routes.size(), 1u);
            // Exact even for the unrounded costs: CostOf adds the same three arcs from the depot
            // onwards, and the checker's result has to equal that sum to the last bit.
            EXPECT_EQ(check.Routes[0].Distance, CostOf(instance, {{i, j}}, rounding));
        }
    // Rounded to even, 155884.5 is 155884: a thousandth below halves up.
    const TSolutionCheck check = Check(36, 10, "Route #1: 73 187\n", 100, TRounding::Exact);
    // The sum that rounding halves up would give, with 155885 for the arc between the two
    // customers. The arcs to and from the depot are rounded by the same rule, and the one unit by
    // which the check must fall below comes from the middle arc.
    const double halvesUp = std::floor(1000 * LengthOf(instance, 0, 73) + 0.5) + 155885 +
                            std::floor(1000 * LengthOf(instance, 187, 0) + 0.5);
    EXPECT_EQ(check.Routes[0].Distance, halvesUp - 1);
}

TEST_F(Checking, EveryProblemIsListed) {
    // The two good routes carry 10 + 30 and 30 + 10, exactly the capacity of 40, and use exactly
    // the fleet of 2. They pass with a cost line and without one, so the problems found below come
    // from the fault in each case.
    EXPECT_TRUE(Check(4, 1, TwoRoutes + "Cost 204\n", 40).Valid());
    EXPECT_TRUE(Check(4, 1, TwoRoutes, 40, TRounding::Nint, 2).Valid());
    for (const auto& c : geninst::testing::BadSolutions) {
        const TSolutionCheck check =
            Check(4, 1, c.Text, c.Capacity, TRounding::Nint,
                  c.Vehicles > 0 ? std::optional(c.Vehicles) : std::nullopt);
        // Compares the complete list, so a problem too many fails as well as one too few. This is
        // why the case with a customer served twice has a capacity of 100: its second route
        // carries 50 and would be over 40 too.
        EXPECT_EQ(Texts(check), c.Problems) << c.Name;
        EXPECT_FALSE(check.Valid()) << c.Name;
    }
}

TEST(Rounding, EachRuleOnHalvesAndAroundThem) {
    // 0.0625, 0.1875 and 1.0625 are multiples of a sixteenth and so exact in binary, as are their
    // products with 1000. They give true halves, such as 62.5, which a decimal like 0.0005 could
    // not promise.
    const struct {
        double Length;
        TRounding Rounding;
        double Cost;
    } cases[] = {
        {42.42640687119285, TRounding::Nint, 42},
        {42.42640687119285, TRounding::Round, 42},
        {42.42640687119285, TRounding::Exact, 42426},
        {42.42640687119285, TRounding::None, 42.42640687119285},
        {7.5, TRounding::Nint, 8},
        {7.5, TRounding::Round, 8},
        {6.5, TRounding::Nint, 7},
        {6.5, TRounding::Round, 6},
        {0.5, TRounding::Round, 0},
        {7.4999999, TRounding::Nint, 7},
        {7.5000001, TRounding::Round, 8},
        // TSPLIB's nint adds 0.5 in doubles, which rounds this up to 1.
        {0.49999999999999994, TRounding::Nint, 1},
        {0.49999999999999994, TRounding::Round, 0},
        {0.0625, TRounding::Exact, 62},  // 62.5
        {0.1875, TRounding::Exact, 188}, // 187.5
        {1.0625, TRounding::Exact, 1062},
        {1.0624, TRounding::Exact, 1062},
        {1.06251, TRounding::Exact, 1063},
        {0, TRounding::Exact, 0},
        {42.42640687119285, TRounding::Trunc, 42},
        {42.42640687119285, TRounding::Dimacs, 424},
        {7.5, TRounding::Trunc, 7},
        {7.9999999, TRounding::Trunc, 7},
        {8, TRounding::Trunc, 8},
        {0.29, TRounding::Dimacs, 2}, // 2.9: cut, not rounded
        {1.1, TRounding::Dimacs, 11}, // 10 x 1.1 is a little above 11 in doubles
        {0.09999, TRounding::Dimacs, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ArcCost(c.Length, c.Rounding), c.Cost)
            << c.Length << " " << RoundingName(c.Rounding);
    // Each name must lead back to its rounding. Names are compared with their case, so "Round" is
    // unknown where "round" is not.
    for (TRounding rounding : Roundings)
        EXPECT_EQ(RoundingNamed(RoundingName(rounding)), rounding);
    EXPECT_EQ(RoundingNamed("Round"), std::nullopt);
}

// Whole costs take a way of their own to their text: the one of
// std::to_chars, the shortest that reads back, on both sides of every
// change of form.
TEST(Rounding, CostTextIsTheShortestThatReadsBack) {
    // std::to_chars writes no terminating zero and returns the end of what it wrote, so the string
    // is built from the two pointers. The 32 bytes are enough, as the shortest form of a double
    // takes at most 24 characters.
    const auto shortest = [](double value) {
        char text[32];
        return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
    };
    // The form with an exponent is taken when it is shorter: "1e+06" has 5 characters against 7,
    // while 27591 is shortest written out. At equal length the plain form is kept, so 10000 stays
    // as it is and 100000 becomes "1e+05".
    EXPECT_EQ(CostText(27591), "27591");
    EXPECT_EQ(CostText(1000000), "1e+06");
    EXPECT_EQ(CostText(25000000), "2.5e+07");
    // A negative zero equals zero but keeps its sign in the text. A conversion through an integer
    // would lose it.
    EXPECT_EQ(CostText(-0.0), "-0");
    EXPECT_EQ(CostText(1234.5678), "1234.5678");
    std::vector<double> values;
    for (int n = -100000; n <= 100000; ++n)
        values.push_back(n);
    // A fixed seed, and the standard fixes what this engine produces from it, so a failure can be
    // repeated.
    std::mt19937_64 random(20261221);
    for (int i = 0; i < 20000; ++i) {
        // A few digits and many zeros after them, then the neighbours.
        double x = static_cast<double>(random() % 100000) * std::pow(10.0, random() % 16);
        // The numbers reach about 10^20, where not every whole number is a double and x - 1 may be
        // x itself. For smaller ones, std::nextafter gives the double next to x towards zero,
        // which usually is not whole.
        if (random() % 2) x = -x;
        for (double v : {x, x - 1, x + 1, std::nextafter(x, 0.0)})
            values.push_back(v);
        values.push_back(static_cast<double>(random() >> 11)); // below 2^53
    }
    // Up to 2^53 each whole number has a double of its own; above it the doubles lie 2 or more
    // apart. The values sit on both sides of that limit, and 0.5 and 1e300 are a fraction and a
    // number far beyond any 64-bit integer.
    for (double v : {0x1p53, 0x1p53 - 1, -0x1p53 + 1, 0x1p53 + 2, 1e16, 0.5, 1e300})
        values.push_back(v);
    for (double v : values)
        ASSERT_EQ(CostText(v), shortest(v)) << v;
}

TEST(Rounding, AnUnroundedCostMatchesToTheDigitsItShows) {
    // Unit is the value of one step in the last digit the cost line shows: 0.1 for 17153.9. An
    // unrounded total matches when it rounds to the stated digits, so 17153.92765 matches
    // 17153.928 but not the cut 17153.927. Under the other roundings the two have to be equal.
    const struct {
        double Stated, Unit, Total;
        TRounding Rounding;
        bool Matches;
    } cases[] = {
        {17153.9, 0.1, 17153.92765, TRounding::None, true}, // C++ streams' 6 digits
        {17153.8, 0.1, 17153.92765, TRounding::None, false},
        {17154, 1, 17153.92765, TRounding::None, true},
        {17153.93, 0.01, 17153.92765, TRounding::None, true},
        {17153.927, 0.001, 17153.92765, TRounding::None, false},
        {17153.928, 0.001, 17153.92765, TRounding::None, true},
        {17153.92765123, 1e-8, 17153.92765123, TRounding::None, true},
        // Every digit printed, the last bits from adding up in another order.
        {17153.927651234567, 1e-12, 17153.927651234567 + 1e-11, TRounding::None, true},
        {17153.927651234567, 1e-12, 17153.927651234567 + 1e-7, TRounding::None, false},
        {204, 1, 204, TRounding::Nint, true},
        {204.5, 0.1, 204, TRounding::Nint, false},
        {204852, 1, 204853, TRounding::Exact, false},
        // Equal means equal, however large the total (about 10^7 on H1).
        {10000005, 1, 10000000, TRounding::Exact, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CostMatches(c.Stated, c.Unit, c.Total, c.Rounding), c.Matches)
            << c.Stated << " against " << c.Total;
}

TEST_F(Checking, TheRoundingDecidesTheTotal) {
    // Each route has two arcs of 30 and one of 42.426. That makes twice 102 under nint, round and
    // trunc, twice 102426 under exact and twice 1024 under dimacs.
    EXPECT_EQ(Check(4, 1, TwoRoutes, 40, TRounding::Nint).Total, 204);
    EXPECT_EQ(Check(4, 1, TwoRoutes, 40, TRounding::Round).Total, 204);
    EXPECT_EQ(Check(4, 1, TwoRoutes, 40, TRounding::Exact).Total, 204852);
    EXPECT_EQ(Check(4, 1, TwoRoutes, 40, TRounding::Trunc).Total, 204);
    EXPECT_EQ(Check(4, 1, TwoRoutes, 40, TRounding::Dimacs).Total, 2048);
    // The cost line is taken in the unit of the rounding, here tenths, and is not scaled again.
    EXPECT_TRUE(Check(4, 1, TwoRoutes + "Cost 2048\n", 40, TRounding::Dimacs).Valid());
    EXPECT_FALSE(Check(4, 1, TwoRoutes + "Cost 2049\n", 40, TRounding::Dimacs).Valid());
    EXPECT_DOUBLE_EQ(Check(4, 1, TwoRoutes, 40, TRounding::None).Total, 120 + 60 * std::sqrt(2.0));
    // The total is 204.8528137, and each of these is that total rounded to the digits it shows,
    // with or without an exponent. The next list has values that are cut instead, such as 204.852,
    // or a step off, and these must not match.
    for (const char* cost : {"204.852813742", "204.853", "2.04853e+02", "205"})
        EXPECT_TRUE(Check(4, 1, TwoRoutes + "Cost " + cost + "\n", 40, TRounding::None).Valid())
            << cost;
    for (const char* cost : {"204.852", "204.8527", "2.04852e+02", "204"})
        EXPECT_FALSE(Check(4, 1, TwoRoutes + "Cost " + cost + "\n", 40, TRounding::None).Valid())
            << cost;
    EXPECT_TRUE(Check(4, 1, TwoRoutes + "Cost 204852\n", 40, TRounding::Exact).Valid());
}

TEST_F(Checking, ReportsForPeopleAndScripts) {
    const TSolutionCheck valid = Check(4, 1, TwoRoutes + "Cost 204\n", 40);
    // Compared as a whole, so the widths, the blank line and the closing verdict are all part of
    // what is tested. The total row leaves the Line column empty.
    EXPECT_EQ(CheckTable(valid), "Route  Line  Customers    Load      Distance  Visits\n"
                                 "    1     1          2      40           102  1 2\n"
                                 "    2     2          2      40           102  3 4\n"
                                 "Total                4      80           204\n"
                                 "\n"
                                 "4 customers, capacity 40, rounding nint, cost line 204: matches\n"
                                 "Valid solution\n");
    EXPECT_EQ(
        CheckJson(valid),
        "{\"valid\":true,\"rounding\":\"nint\",\"capacity\":40,\"vehicles\":null,\"customers\":4,"
        "\"routes\":[{\"route\":1,\"line\":1,\"customers\":[1,2],\"load\":40,\"distance\":102},"
        "{\"route\":2,\"line\":2,\"customers\":[3,4],\"load\":40,\"distance\":102}],"
        "\"total_load\":80,\"total\":204,\"cost\":204,\"cost_matches\":true,\"hint\":null,"
        "\"problems\":[]}\n");

    // Unrounded: three decimals in the table, every digit in JSON.
    const TSolutionCheck unrounded = Check(4, 1, TwoRoutes + "Cost 204.853\n", 40, TRounding::None);
    const std::string table = CheckTable(unrounded);
    EXPECT_NE(table.find("    1     1          2      40       102.426  1 2\n"), std::string::npos)
        << table;
    EXPECT_NE(table.find("Total                4      80       204.853\n"), std::string::npos)
        << table;
    EXPECT_NE(table.find("rounding none, cost line 204.853: matches\n"), std::string::npos);
    // The JSON carries the shortest digits that read back to the same double, where the table
    // shows 102.426.
    EXPECT_NE(CheckJson(unrounded).find("\"distance\":102.42640687119285}"), std::string::npos);

    // Every number is one too high, as if the depot were counted as node 1. The checker takes the
    // numbers as they stand and reports what follows from that: 5 is unknown, route 1 carries 30 +
    // 30 = 60, and customer 1 is missing. The hint comes in addition and corrects nothing.
    const TSolutionCheck shifted =
        Check(4, 1, "Route #1: 2 3\nRoute #2: 4 5\n", 40, TRounding::Nint, 2);
    EXPECT_NE(CheckTable(shifted).find(
                  "4 customers, capacity 40, 2 vehicles, rounding nint, no cost line\n"
                  "Hint: the numbers run from 2 to 5, as VRPLIB nodes do: customers are numbered "
                  "1 to 4, the node less one\n"
                  "Not valid, 3 problems:\n"
                  "  line 2: customer '5' is not in 1..4\n"
                  "  line 1: route 1 carries 60, over the capacity 40\n"
                  "  customer 1 is not visited\n"),
              std::string::npos)
        << CheckTable(shifted);
    EXPECT_NE(CheckJson(shifted).find(
                  "\"capacity\":40,\"vehicles\":2,\"customers\":4,\"routes\":[{\"route\":1,"),
              std::string::npos);
    EXPECT_NE(CheckJson(shifted).find(
                  "\"hint\":\"the numbers run from 2 to 5, as VRPLIB nodes do: customers are "
                  "numbered 1 to 4, the node less one\",\"problems\":[{\"kind\":"
                  "\"unknown_customer\",\"line\":2,\"message\":\"customer '5' is not in 1..4\"},"),
              std::string::npos)
        << CheckJson(shifted);
}

TEST_F(Checking, TheTableKeepsItsColumnsApartWhateverTheirWidths) {
    // Line 123457 is wider than its column.
    const TSolutionCheck check =
        Check(4, 1, std::string(123456, '\n') + "Route #1: 1 2 3 4\n", 100, TRounding::None);
    // The blank between 1 and 123457 must survive, or the two would read as one number. The empty
    // lines in front of the route are no problem, but they count as lines.
    EXPECT_NE(CheckTable(check).find("    1 123457          4      80       187.279  1 2 3 4\n"),
              std::string::npos)
        << CheckTable(check);
}

// The visits are written a block at a time: a route of 200 customers, four
// bytes each, fills several blocks, and every visit is shown.
TEST_F(Checking, TheTableShowsEveryVisitOfALongRoute) {
    // Each visit brings its own blank in front. The expected row therefore ends its distance with
    // one blank, and the first visit adds the second one of the gap between the columns.
    std::string route = "Route #1:", visits;
    for (int customer = 1; customer <= 200; ++customer) {
        route += " " + std::to_string(customer);
        visits += " " + std::to_string(customer);
    }
    // 200 customers on one circle of radius 30 in their order: two arcs of 30
    // from the depot and back, and 199 chords of 0.94 between neighbours.
    const TSolutionCheck check = Check(200, 1, route + "\n", 10000);
    // Each chord of 0.94 rounds to 1 under nint, so the distance is 30 + 199 + 30 = 259.
    EXPECT_EQ(CheckTable(check), "Route  Line  Customers    Load      Distance  Visits\n"
                                 "    1     1        200    4000           259 " +
                                     visits +
                                     "\n"
                                     "Total              200    4000           259\n"
                                     "\n"
                                     "200 customers, capacity 10000, rounding nint, no cost line\n"
                                     "Valid solution\n");
}

TEST(Json, StringsCarryUtf8AsItIsAndEscapeOnlyWhatJsonRequires) {
    const struct {
        std::string Text;
        std::string Json;
    } cases[] = {
        {"plain", "\"plain\""},
        {"a \"quote\" and a \\", "\"a \\\"quote\\\" and a \\\\\""},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
         "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\""},
        {"tab\tnew\nline\x01\x7F", "\"tab\\u0009new\\u000aline\\u0001\x7F\""},
        // The first and the last control byte, and the blank after them.
        {std::string("nul\0", 4), "\"nul\\u0000\""},
        {"unit\x1Fsep\x20", "\"unit\\u001fsep \""},
        // No part of a UTF-8 character: each byte a Latin-1 letter.
        {"caf\xE9", "\"caf\\u00e9\""},
        {"\xC3", "\"\\u00c3\""},
        {"\xC3(", "\"\\u00c3(\""},
        {"\xC0\x80", "\"\\u00c0\\u0080\""},                       // a longer form than needed
        {"\xED\xA0\x80", "\"\\u00ed\\u00a0\\u0080\""},            // a surrogate
        {"\xF4\x90\x80\x80", "\"\\u00f4\\u0090\\u0080\\u0080\""}, // beyond U+10FFFF
        {"\xE2\x82", "\"\\u00e2\\u0082\""},                       // cut short
    };
    for (const auto& c : cases)
        EXPECT_EQ(JsonString(c.Text), c.Json) << c.Text;

    // The place brings the file and the line, but its token "x" has no key of its own. An empty
    // hint is written as null.
    EXPECT_EQ(
        CheckErrorJson({"/d/h\xC3\xA9.sol", 2, "x"}, "'x' is not a customer number", ""),
        "{\"valid\":false,\"problems\":[],\"error\":{\"file\":\"/d/h\xC3\xA9.sol\",\"line\":2,"
        "\"cause\":\"'x' is not a customer number\",\"hint\":null}}\n");
    // An error without a place, such as a missing option, has null for both file and line. The
    // keys valid and problems are there as in the report of a check.
    EXPECT_EQ(CheckErrorJson({}, "--capacity is required", "give it"),
              "{\"valid\":false,\"problems\":[],\"error\":{\"file\":null,\"line\":null,"
              "\"cause\":\"--capacity is required\",\"hint\":\"give it\"}}\n");
}

// The routes of TwoRoutes each go 30 out, 42.426 between their customers and
// 30 back: 102 under nint, round and trunc, 1024 tenths under dimacs (300 +
// 424 + 300), 102426 thousandths under exact. The limit is scaled as the
// arcs are, and a route at it is within it.
TEST_F(Checking, ARouteOverTheLimitIsListedUnderEveryRounding) {
    // The limit and the service time go through the same scaling as an arc. 102.39 is cut to 1023
    // tenths under dimacs, and 102.4254 rounds to 102425 thousandths under exact. Nint leaves both
    // as given, so its two visits of 0.5 add 1. Round takes each 0.5 to 0 and trunc cuts it to 0,
    // so both stay at 102, while dimacs adds twice 5 and exact twice 500.
    const struct {
        TRounding Rounding;
        double Within;        // the smallest limit, or about it, that the routes meet
        double Over;          // a limit that they do not
        std::string Scaled;   // Over in the rounding's unit, as the problem says it
        std::string Duration; // with a service time of 0.5 at each customer
    } cases[] = {
        {TRounding::Nint, 102, 101.9, "101.9", "103"},
        // PyVRP's round takes 101.5 to 102, halves to even, and 102.5 to 102.
        {TRounding::Round, 101.5, 101.4, "101", "102"},
        {TRounding::Trunc, 102, 101.99, "101", "102"},
        {TRounding::Dimacs, 102.4, 102.39, "1023", "1034"},
        {TRounding::Exact, 102.426, 102.4254, "102425", "103426"},
        {TRounding::None, 102.42640687119286, 102.4264, "102.4264", "103.42640687119285"},
    };
    const TVrpInstance instance = Exported(4, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(RoundingName(c.Rounding));
        // Both routes have the same length, so this one value serves for the two of them.
        const double route = CostOf(instance, {{1, 2}}, c.Rounding);
        TSolutionCheck check = Check(4, 1, TwoRoutes, 40, c.Rounding, {}, {c.Within, {}});
        EXPECT_TRUE(check.Valid()) << ::testing::PrintToString(Texts(check));
        ASSERT_EQ(check.Routes.size(), 2u);
        EXPECT_EQ(check.Routes[0].Distance, route);
        // Without a service time the duration is the distance alone.
        EXPECT_EQ(check.Routes[0].Duration, route);

        // The limit holds for each route by itself, so both routes are listed, each with its own
        // line.
        check = Check(4, 1, TwoRoutes, 40, c.Rounding, {}, {c.Over, {}});
        const std::string length = CostText(route);
        EXPECT_EQ(
            Texts(check),
            (std::vector<std::string>{
                "over_limit line 1: route 1 is " + length + " long, over the limit " + c.Scaled,
                "over_limit line 2: route 2 is " + length + " long, over the limit " + c.Scaled}));

        // A service time without a limit lengthens the routes and finds nothing.
        check = Check(4, 1, TwoRoutes, 40, c.Rounding, {}, {{}, 0.5});
        EXPECT_TRUE(check.Valid()) << ::testing::PrintToString(Texts(check));
        EXPECT_EQ(CostText(check.Routes[1].Duration), c.Duration);
        EXPECT_EQ(check.Routes[1].Distance, route);
    }
}

TEST_F(Checking, TheServiceTimesCountAgainstTheLimit) {
    // 102 long and two visits of 2.5: 107 is within, 106.9 is not.
    EXPECT_TRUE(Check(4, 1, TwoRoutes, 40, TRounding::Nint, {}, {107, 2.5}).Valid());
    const TSolutionCheck check = Check(4, 1, "Route #1: 1 2\nRoute #2: 3\nRoute #3: 4\n", 40,
                                       TRounding::Nint, {}, {106.9, 2.5});
    // Only the route of two customers is over: the others are 62.5 long.
    EXPECT_EQ(Texts(check), (std::vector<std::string>{"over_limit line 1: route 1 is 107 long "
                                                      "with its service times, over the limit "
                                                      "106.9"}));
    // One visit: 30 + 30 + 2.5. Nint rounds the arcs but leaves the service time its fraction.
    EXPECT_EQ(check.Routes[1].Duration, 62.5);
    // Under exact the service time is scaled too: 102426 + 2 x 2500.
    EXPECT_EQ(Check(4, 1, TwoRoutes, 40, TRounding::Exact, {}, {{}, 2.5}).Routes[0].Duration,
              107426);
    // In tenths: 1024 + 2 x 25.
    EXPECT_EQ(Check(4, 1, TwoRoutes, 40, TRounding::Dimacs, {}, {{}, 2.5}).Routes[0].Duration,
              1074);
}

TEST_F(Checking, LimitsAddADurationToTheReports) {
    // In tenths the limit of 103 is 1030 and the service time of 0.5 is 5. The distance of 1024
    // would be within the limit; the two visits bring it to 1034 and over it.
    const TSolutionCheck check =
        Check(4, 1, TwoRoutes + "Cost 2048\n", 40, TRounding::Dimacs, 2, {103, 0.5});
    // The total of the durations is 2068, but the cost line is compared with the distances alone,
    // so 2048 matches although the solution is not valid.
    EXPECT_EQ(CheckTable(check),
              "Route  Line  Customers    Load      Distance      Duration  Visits\n"
              "    1     1          2      40          1024          1034  1 2\n"
              "    2     2          2      40          1024          1034  3 4\n"
              "Total                4      80          2048          2068\n"
              "\n"
              "4 customers, capacity 40, 2 vehicles, limit 1030, service time 5, rounding "
              "dimacs, cost line 2048: matches\n"
              "Not valid, 2 problems:\n"
              "  line 1: route 1 is 1034 long with its service times, over the limit 1030\n"
              "  line 2: route 2 is 1034 long with its service times, over the limit 1030\n");
    // The limit and the service time are given in the unit of the rounding, like the distances
    // beside them, so a script can compare them without scaling.
    EXPECT_EQ(CheckJson(check),
              "{\"valid\":false,\"rounding\":\"dimacs\",\"capacity\":40,\"vehicles\":2,"
              "\"max_distance\":1030,\"service_time\":5,\"customers\":4,"
              "\"routes\":[{\"route\":1,\"line\":1,\"customers\":[1,2],\"load\":40,"
              "\"distance\":1024,\"duration\":1034},"
              "{\"route\":2,\"line\":2,\"customers\":[3,4],\"load\":40,"
              "\"distance\":1024,\"duration\":1034}],"
              "\"total_load\":80,\"total\":2048,\"cost\":2048,\"cost_matches\":true,"
              "\"hint\":null,\"problems\":[{\"kind\":\"over_limit\",\"line\":1,\"message\":"
              "\"route 1 is 1034 long with its service times, over the limit 1030\"},"
              "{\"kind\":\"over_limit\",\"line\":2,\"message\":\"route 2 is 1034 long with "
              "its service times, over the limit 1030\"}]}\n");
    // Either alone gives the duration, the other null.
    const std::string limitOnly =
        CheckJson(Check(4, 1, TwoRoutes, 40, TRounding::Nint, {}, {102, {}}));
    EXPECT_NE(limitOnly.find("\"vehicles\":null,\"max_distance\":102,\"service_time\":null,"),
              std::string::npos)
        << limitOnly;
    EXPECT_NE(limitOnly.find("\"distance\":102,\"duration\":102}"), std::string::npos);
    const std::string serviceOnly =
        CheckJson(Check(4, 1, TwoRoutes, 40, TRounding::None, {}, {{}, 1}));
    EXPECT_NE(serviceOnly.find("\"max_distance\":null,\"service_time\":1,"), std::string::npos)
        << serviceOnly;
    // Two visits of 1 are added to the unrounded distance, and both numbers keep all their digits.
    EXPECT_NE(serviceOnly.find("\"distance\":102.42640687119285,\"duration\":104.42640687119285}"),
              std::string::npos)
        << serviceOnly;
}
