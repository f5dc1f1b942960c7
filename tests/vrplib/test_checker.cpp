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
#include <cmath>
#include <cstdio>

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

// The cost by the rule, worked out from the coordinates as the file writes them.
double CostOf(const TVrpInstance& instance, const std::vector<std::vector<int>>& routes,
              TRounding rounding) {
    auto arc = [&](int from, int to) {
        const double d = std::sqrt(std::pow(instance.Nodes[from].X - instance.Nodes[to].X, 2) +
                                   std::pow(instance.Nodes[from].Y - instance.Nodes[to].Y, 2));
        if (rounding == TRounding::Nint)
            return static_cast<double>(static_cast<long long>(d + 0.5));
        if (rounding == TRounding::Exact)
            return static_cast<double>(static_cast<long long>(1000 * d + 0.5));
        return d;
    };
    double cost = 0;
    for (const auto& route : routes) {
        int previous = 0;
        for (int customer : route) {
            cost += arc(previous, customer);
            previous = customer;
        }
        cost += arc(previous, 0);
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
    TPointTable Table;
    TSolutionCheck Check(int32_t a, int32_t b, const std::string& text, int32_t capacity,
                         TRounding rounding = TRounding::Nint) {
        GenerateInstancePoints(Host, Table, a, b);
        Host.WriteFile("given.sol", text);
        return CheckSolution(Table, ReadCvrpSolution(Host.PathOf("given.sol"), Table.Count),
                             capacity, rounding);
    }
};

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
        for (TRounding rounding : {TRounding::Nint, TRounding::Exact, TRounding::None}) {
            SCOPED_TRACE(::testing::Message()
                         << "A=" << a << " B=" << b << " " << RoundingName(rounding));
            const std::string path = Host.PathOf("instance.vrp");
            ExportVrpFile(Host, path, a, b, 0, {150, std::nullopt});
            std::string error;
            const auto instance =
                geninst::testing::ReadLenient(Host.ReadFile("instance.vrp"), error);
            ASSERT_TRUE(instance) << error;
            const auto routes = Sweep(*instance);
            const double cost = CostOf(*instance, routes, rounding);
            const TSolutionCheck check = Check(a, b, SolutionText(routes, cost), 150, rounding);
            EXPECT_TRUE(check.Valid()) << ::testing::PrintToString(Texts(check));
            ASSERT_EQ(check.Routes.size(), routes.size());
            if (rounding == TRounding::None) {
                EXPECT_NEAR(check.Total, cost, 1e-6 * cost);
            } else {
                EXPECT_EQ(check.Total, cost);
                // A cost line one unit off does not match, however large the
                // total (about 10^7 thousandths on H1).
                EXPECT_FALSE(Check(a, b, SolutionText(routes, cost + 1), 150, rounding).Valid());
            }
            for (const TRouteCheck& route : check.Routes)
                EXPECT_LE(route.Load, 150);
            int demands = 0;
            for (const auto& node : instance->Nodes)
                demands += node.Demand;
            EXPECT_EQ(check.TotalLoad, demands);
        }
}

TEST_F(Checking, EveryProblemIsListed) {
    EXPECT_TRUE(Check(4, 1, TwoRoutes + "Cost 204\n", 40).Valid());
    for (const auto& c : geninst::testing::BadSolutions) {
        const TSolutionCheck check = Check(4, 1, c.Text, c.Capacity);
        EXPECT_EQ(Texts(check), c.Problems) << c.Name;
        EXPECT_FALSE(check.Valid()) << c.Name;
    }
}

TEST(Rounding, NearestIntegerHalvesUpThousandthsAndNone) {
    const struct {
        double Length;
        TRounding Rounding;
        double Cost;
    } cases[] = {
        {42.42640687119285, TRounding::Nint, 42},
        {42.42640687119285, TRounding::Exact, 42426},
        {42.42640687119285, TRounding::None, 42.42640687119285},
        {7.5, TRounding::Nint, 8},
        {7.4999999, TRounding::Nint, 7},
        {0.5, TRounding::Nint, 1},
        {1.0625, TRounding::Exact, 1063},
        {1.0624, TRounding::Exact, 1062},
        {0, TRounding::Exact, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ArcCost(c.Length, c.Rounding), c.Cost)
            << c.Length << " " << RoundingName(c.Rounding);
    EXPECT_TRUE(CostMatches(1000.0009, 1000, TRounding::None));
    EXPECT_FALSE(CostMatches(1000.0011, 1000, TRounding::None));
    EXPECT_FALSE(CostMatches(204.5, 204, TRounding::Nint));
    EXPECT_FALSE(CostMatches(10000005, 10000000, TRounding::Exact));
    EXPECT_EQ(RoundingNamed("exact"), TRounding::Exact);
    EXPECT_EQ(RoundingNamed("round"), std::nullopt);
}

TEST_F(Checking, TheRoundingDecidesTheTotal) {
    EXPECT_EQ(Check(4, 1, TwoRoutes, 40, TRounding::Nint).Total, 204);
    EXPECT_EQ(Check(4, 1, TwoRoutes, 40, TRounding::Exact).Total, 204852);
    EXPECT_DOUBLE_EQ(Check(4, 1, TwoRoutes, 40, TRounding::None).Total, 120 + 60 * std::sqrt(2.0));
    EXPECT_TRUE(Check(4, 1, TwoRoutes + "Cost 204.852813742\n", 40, TRounding::None).Valid());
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
        "{\"valid\":true,\"rounding\":\"nint\",\"capacity\":40,\"customers\":4,"
        "\"routes\":[{\"route\":1,\"line\":1,\"customers\":[1,2],\"load\":40,\"distance\":102},"
        "{\"route\":2,\"line\":2,\"customers\":[3,4],\"load\":40,\"distance\":102}],"
        "\"total_load\":80,\"total\":204,\"cost\":204,\"cost_matches\":true,\"problems\":[]}\n");

    const TSolutionCheck faulty = Check(4, 1, "Route #1: 1 2 \"q\xe9\n", 40, TRounding::None);
    const std::string table = CheckTable(faulty);
    EXPECT_NE(table.find("no cost line\nNot valid, 3 problems:\n"
                         "  line 1: '\"q\xe9' is not a customer number\n"
                         "  no route in the file\n"
                         "  customers 1-4 are not visited\n"),
              std::string::npos)
        << table;
    EXPECT_EQ(
        CheckJson(faulty),
        "{\"valid\":false,\"rounding\":\"none\",\"capacity\":40,\"customers\":4,"
        "\"routes\":[],\"total_load\":0,\"total\":0,\"cost\":null,\"cost_matches\":null,"
        "\"problems\":[{\"kind\":\"malformed\",\"line\":1,"
        "\"message\":\"'\\\"q\\u00e9' is not a customer number\"},"
        "{\"kind\":\"no_route\",\"line\":null,\"message\":\"no route in the file\"},"
        "{\"kind\":\"missing\",\"line\":null,\"message\":\"customers 1-4 are not visited\"}]}\n");
}
