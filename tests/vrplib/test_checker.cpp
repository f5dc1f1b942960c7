// The checker against solutions whose cost the test works out itself from
// the exported file, and against a table of faulty solutions.
#include "instance/pointset.h"
#include "instance/presets.h"
#include "vrplib/checker.h"
#include "vrplib/checkreport.h"
#include "vrplib/vrpfile.h"

#include "support/test_host.h"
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
using geninst::testing::TTestHost;
using geninst::testing::TVrpInstance;

namespace {

// Customers in order of their angle around the depot, cut into routes as
// soon as the next one would not fit.
std::vector<std::vector<int>> Sweep(const TVrpInstance& instance) {
    std::vector<int> order;
    for (int customer = 1; customer < instance.Dimension; ++customer)
        order.push_back(customer);
    auto angle = [&](int c) {
        const double a = std::atan2(instance.Nodes[c].Y, instance.Nodes[c].X);
        return a < 0 ? a + 2 * std::numbers::pi : a;
    };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return angle(a) < angle(b); });
    std::vector<std::vector<int>> routes(1);
    int load = 0;
    for (int customer : order) {
        const int demand = instance.Nodes[customer].Demand;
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
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    switch (rounding) {
    case TRounding::Nint:
        // TSPLIB's nint is this very cast. NOLINTNEXTLINE(bugprone-incorrect-roundings)
        return static_cast<double>(static_cast<long long>(d + 0.5));
    case TRounding::Round:
        return std::nearbyint(d);
    case TRounding::Exact:
        return std::nearbyint(1000 * d);
    case TRounding::None:
        break;
    }
    return d;
}

// The length of an arc between the coordinates as the file writes them.
double LengthOf(const TVrpInstance& instance, int from, int to) {
    const double dx = instance.Nodes[from].X - instance.Nodes[to].X;
    const double dy = instance.Nodes[from].Y - instance.Nodes[to].Y;
    return std::sqrt(dx * dx + dy * dy);
}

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
    std::vector<TInstancePoint> Points;
    TSolutionCheck Check(int32_t a, int32_t b, const std::string& text, int32_t capacity,
                         TRounding rounding = TRounding::Nint,
                         std::optional<int32_t> vehicles = std::nullopt) {
        Points = FamilyPoints(a, b);
        Host.WriteFile("given.sol", text);
        return CheckSolution(Points, ReadCvrpSolution(Host.PathOf("given.sol"), a, b), capacity,
                             rounding, vehicles);
    }
    TVrpInstance Exported(int32_t a, int32_t b) {
        ExportVrpFile(Host, Host.PathOf("instance.vrp"), a, b, 0, {150, std::nullopt});
        std::string error;
        const auto instance = geninst::testing::ReadLenient(Host.ReadFile("instance.vrp"), error);
        EXPECT_TRUE(instance) << error;
        return instance.value_or(TVrpInstance{});
    }
};

constexpr TRounding Roundings[] = {TRounding::Nint, TRounding::Round, TRounding::Exact,
                                   TRounding::None};

using Checking = TFixture;

std::vector<std::string> Texts(const TSolutionCheck& check) {
    std::vector<std::string> texts;
    for (const TSolutionProblem& problem : check.Problems)
        texts.push_back(std::string(ProblemKindName(problem.Kind)) + " " + problem.Text());
    return texts;
}

using geninst::testing::TwoRoutes;

} // namespace

TEST_F(Checking, ASweepWithinTheCapacityIsValidAtItsOwnCost) {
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
            const TSolutionCheck check = Check(a, b, SolutionText(routes, cost), 150, rounding);
            EXPECT_TRUE(check.Valid()) << ::testing::PrintToString(Texts(check));
            ASSERT_EQ(check.Routes.size(), routes.size());
            if (rounding == TRounding::None) {
                EXPECT_NEAR(check.Total, cost, 1e-9 * cost);
            } else {
                EXPECT_EQ(check.Total, cost);
                // A cost line one unit off does not match, however large the
                // total (about 10^7 thousandths on H1).
                EXPECT_FALSE(Check(a, b, SolutionText(routes, cost + 1), 150, rounding).Valid());
            }
            for (const TRouteCheck& route : check.Routes)
                EXPECT_LE(route.Load, 150);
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
            const double thousand = 1000 * LengthOf(instance, i, j);
            if (thousand - std::floor(thousand) != 0.5) continue;
            ties.emplace_back(i, j);
            if (std::fmod(std::floor(thousand), 2) == 0) evenTies.emplace_back(i, j);
        }
    EXPECT_EQ(ties.size(), 16u);
    ASSERT_EQ(evenTies.size(), 8u);
    EXPECT_NE(std::find(evenTies.begin(), evenTies.end(), std::pair(73, 187)), evenTies.end());

    for (const auto& [i, j] : ties)
        for (TRounding rounding : Roundings) {
            SCOPED_TRACE(::testing::Message()
                         << "customers " << i << "-" << j << " " << RoundingName(rounding));
            const TSolutionCheck check =
                Check(36, 10, "Route #1: " + std::to_string(i) + " " + std::to_string(j) + "\n",
                      100, rounding);
            ASSERT_EQ(check.Routes.size(), 1u);
            EXPECT_EQ(check.Routes[0].Distance, CostOf(instance, {{i, j}}, rounding));
        }
    // Rounded to even, 155884.5 is 155884: a thousandth below halves up.
    const TSolutionCheck check = Check(36, 10, "Route #1: 73 187\n", 100, TRounding::Exact);
    const double halvesUp = std::floor(1000 * LengthOf(instance, 0, 73) + 0.5) + 155885 +
                            std::floor(1000 * LengthOf(instance, 187, 0) + 0.5);
    EXPECT_EQ(check.Routes[0].Distance, halvesUp - 1);
}

TEST_F(Checking, EveryProblemIsListed) {
    EXPECT_TRUE(Check(4, 1, TwoRoutes + "Cost 204\n", 40).Valid());
    EXPECT_TRUE(Check(4, 1, TwoRoutes, 40, TRounding::Nint, 2).Valid());
    for (const auto& c : geninst::testing::BadSolutions) {
        const TSolutionCheck check =
            Check(4, 1, c.Text, c.Capacity, TRounding::Nint,
                  c.Vehicles > 0 ? std::optional(c.Vehicles) : std::nullopt);
        EXPECT_EQ(Texts(check), c.Problems) << c.Name;
        EXPECT_FALSE(check.Valid()) << c.Name;
    }
}

TEST(Rounding, EachRuleOnHalvesAndAroundThem) {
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
    };
    for (const auto& c : cases)
        EXPECT_EQ(ArcCost(c.Length, c.Rounding), c.Cost)
            << c.Length << " " << RoundingName(c.Rounding);
    for (TRounding rounding : Roundings)
        EXPECT_EQ(RoundingNamed(RoundingName(rounding)), rounding);
    EXPECT_EQ(RoundingNamed("Round"), std::nullopt);
}

// Whole costs take a way of their own to their text: the one of
// std::to_chars, the shortest that reads back, on both sides of every
// change of form.
TEST(Rounding, CostTextIsTheShortestThatReadsBack) {
    const auto shortest = [](double value) {
        char text[32];
        return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
    };
    EXPECT_EQ(CostText(27591), "27591");
    EXPECT_EQ(CostText(1000000), "1e+06");
    EXPECT_EQ(CostText(25000000), "2.5e+07");
    EXPECT_EQ(CostText(-0.0), "-0");
    EXPECT_EQ(CostText(1234.5678), "1234.5678");
    std::vector<double> values;
    for (int n = -100000; n <= 100000; ++n)
        values.push_back(n);
    std::mt19937_64 random(20261221);
    for (int i = 0; i < 20000; ++i) {
        // A few digits and many zeros after them, then the neighbours.
        double x = static_cast<double>(random() % 100000) * std::pow(10.0, random() % 16);
        if (random() % 2) x = -x;
        for (double v : {x, x - 1, x + 1, std::nextafter(x, 0.0)})
            values.push_back(v);
        values.push_back(static_cast<double>(random() >> 11)); // below 2^53
    }
    for (double v : {0x1p53, 0x1p53 - 1, -0x1p53 + 1, 0x1p53 + 2, 1e16, 0.5, 1e300})
        values.push_back(v);
    for (double v : values)
        ASSERT_EQ(CostText(v), shortest(v)) << v;
}

TEST(Rounding, AnUnroundedCostMatchesToTheDigitsItShows) {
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
    EXPECT_EQ(Check(4, 1, TwoRoutes, 40, TRounding::Nint).Total, 204);
    EXPECT_EQ(Check(4, 1, TwoRoutes, 40, TRounding::Round).Total, 204);
    EXPECT_EQ(Check(4, 1, TwoRoutes, 40, TRounding::Exact).Total, 204852);
    EXPECT_DOUBLE_EQ(Check(4, 1, TwoRoutes, 40, TRounding::None).Total, 120 + 60 * std::sqrt(2.0));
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
    EXPECT_NE(CheckJson(unrounded).find("\"distance\":102.42640687119285}"), std::string::npos);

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
    EXPECT_NE(CheckTable(check).find("    1 123457          4      80       187.279  1 2 3 4\n"),
              std::string::npos)
        << CheckTable(check);
}

// The visits are written a block at a time: a route of 200 customers, four
// bytes each, fills several blocks, and every visit is shown.
TEST_F(Checking, TheTableShowsEveryVisitOfALongRoute) {
    std::string route = "Route #1:", visits;
    for (int customer = 1; customer <= 200; ++customer) {
        route += " " + std::to_string(customer);
        visits += " " + std::to_string(customer);
    }
    // 200 customers on one circle of radius 30 in their order: two arcs of 30
    // from the depot and back, and 199 chords of 0.94 between neighbours.
    const TSolutionCheck check = Check(200, 1, route + "\n", 10000);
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

    EXPECT_EQ(
        CheckErrorJson({"/d/h\xC3\xA9.sol", 2, "x"}, "'x' is not a customer number", ""),
        "{\"valid\":false,\"problems\":[],\"error\":{\"file\":\"/d/h\xC3\xA9.sol\",\"line\":2,"
        "\"cause\":\"'x' is not a customer number\",\"hint\":null}}\n");
    EXPECT_EQ(CheckErrorJson({}, "--capacity is required", "give it"),
              "{\"valid\":false,\"problems\":[],\"error\":{\"file\":null,\"line\":null,"
              "\"cause\":\"--capacity is required\",\"hint\":\"give it\"}}\n");
}
