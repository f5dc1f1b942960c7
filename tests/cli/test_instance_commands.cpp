// check and figure given an instance file in place of a preset, through the
// command line as users type it.
#include "support/program_folder.h"
#include "vrplib/vrpreaders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

using geninst::testing::TProgramFolder;
using geninst::testing::TProgramResult;

namespace {

// Five customers round a depot at node 1; no fleet.
constexpr const char* Instance = "NAME : T-n6\n"
                                 "TYPE : CVRP\n"
                                 "DIMENSION : 6\n"
                                 "EDGE_WEIGHT_TYPE : EUC_2D\n"
                                 "CAPACITY : 10\n"
                                 "NODE_COORD_SECTION\n"
                                 "1 0 0\n2 3 4\n3 1.5 2\n4 0 -3.5\n5 -1 1\n6 -2.5 0\n"
                                 "DEMAND_SECTION\n"
                                 "1 0\n2 4\n3 5\n4 6\n5 3\n6 1\n"
                                 "DEPOT_SECTION\n1\n-1\nEOF\n";

std::string WithoutCapacity() {
    std::string text = Instance;
    text.erase(text.find("CAPACITY : 10\n"), 14);
    return text;
}

std::string WithFleet(int vehicles) {
    std::string text = Instance;
    text.insert(text.find("NODE_COORD_SECTION"), "VEHICLES : " + std::to_string(vehicles) + "\n");
    return text;
}

std::string WithLimit(const char* line) {
    std::string text = Instance;
    text.insert(text.find("NODE_COORD_SECTION"), line);
    return text;
}

constexpr const char* Valid = "Route #1: 1 2\nRoute #2: 3 4 5\nCost 25\n";

struct InstanceCommands : ::testing::Test {
    TProgramFolder Host;
    TProgramResult Check(const std::string& instance, const std::string& solution,
                         const std::vector<std::string>& more = {}) {
        Host.WriteFile("t.vrp", instance);
        Host.WriteFile("t.sol", solution);
        std::vector<std::string> arguments{"check", Host.PathOf("t.vrp"), "--sol",
                                           Host.PathOf("t.sol")};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return Host.Cli(arguments);
    }
};

// Customers by their angle round the depot, a route closed as soon as the
// next one would not fit: a solution that keeps the capacity.
std::string SweepSolution(const geninst::testing::TVrpInstance& instance) {
    std::vector<int> order;
    for (int customer = 1; customer < instance.Dimension; ++customer)
        order.push_back(customer);
    const auto angle = [&](int c) {
        const double a = std::atan2(instance.Nodes[c].Y, instance.Nodes[c].X);
        return a < 0 ? a + 2 * std::numbers::pi : a;
    };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return angle(a) < angle(b); });
    std::string text;
    int load = instance.Capacity + 1, routes = 0;
    for (int customer : order) {
        const int demand = instance.Nodes[customer].Demand;
        if (load + demand > instance.Capacity) {
            if (routes++ > 0) text += "\n";
            text += "Route #" + std::to_string(routes) + ":";
            load = 0;
        }
        text += " " + std::to_string(customer);
        load += demand;
    }
    return text + "\n";
}

} // namespace

TEST_F(InstanceCommands, CheckTakesTheCapacityAndTheFleetFromTheFile) {
    TProgramResult r = Check(Instance, Valid);
    EXPECT_EQ(r.Exit, 0) << r.Out << r.Err;
    EXPECT_NE(r.Out.find("5 customers, capacity 10, rounding nint, cost line 25: matches\n"
                         "Valid solution\n"),
              std::string::npos)
        << r.Out;
    // The same value on the line as in the file is no contradiction.
    EXPECT_EQ(Check(Instance, Valid, {"--capacity", "10"}).Exit, 0);
    // The file's fleet counts the routes.
    r = Check(WithFleet(1), Valid);
    EXPECT_EQ(r.Exit, 1);
    EXPECT_NE(r.Out.find("2 routes for a fleet of 1"), std::string::npos) << r.Out;
    // What the file lacks, the line may give.
    r = Check(WithoutCapacity(), Valid, {"--capacity", "9", "--vehicles", "2"});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_NE(r.Out.find("route 2 carries 10, over the capacity 9"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("capacity 9, 2 vehicles"), std::string::npos) << r.Out;
    // The file's route-length limit and service time, and the line's where
    // the file has none: route 2's arcs are 3.5, 4.61, 1.80 and 2.5 long,
    // 4 + 5 + 2 + 3 = 14 under nint, 17 with its three visits; route 1 is 13.
    for (const auto& [instance, more] :
         {std::pair{WithLimit("DISTANCE : 16.5\nSERVICE_TIME : 1\n"), std::vector<std::string>{}},
          {WithLimit("SERVICE_TIME : 1\n"), {"--max-distance", "16.5"}},
          {Instance, {"--max-distance", "16.5", "--service-time", "1"}}}) {
        r = Check(instance, Valid, more);
        EXPECT_EQ(r.Exit, 1) << r.Out << r.Err;
        EXPECT_NE(r.Out.find("line 2: route 2 is 17 long with its service times, over the limit "
                             "16.5"),
                  std::string::npos)
            << r.Out;
    }
    EXPECT_EQ(Check(WithLimit("DISTANCE : 17\nSERVICE_TIME : 1\n"), Valid).Exit, 0);
}

TEST_F(InstanceCommands, WrongUsageNamesTheValueAndTheFilesBoth) {
    const struct {
        std::string Instance;
        std::vector<std::string> More;
        std::string Said;
    } cases[] = {
        {Instance,
         {"--capacity", "12"},
         "geninst-cli: --capacity 12 contradicts the instance file's CAPACITY : 10\n"},
        {WithFleet(3),
         {"--vehicles", "2"},
         "geninst-cli: --vehicles 2 contradicts the instance file's VEHICLES : 3\n"},
        {WithoutCapacity(),
         {},
         "geninst-cli: the instance file has no CAPACITY: give --capacity\n"},
        {Instance, {"--capacity", "0"}, "geninst-cli: --capacity takes an integer from 1"},
        {WithLimit("DISTANCE : 30.5\n"),
         {"--max-distance", "30"},
         "geninst-cli: --max-distance 30 contradicts the instance file's DISTANCE : 30.5\n"},
        {WithLimit("SERVICE_TIME : 1\n"),
         {"--service-time", "0.5"},
         "geninst-cli: --service-time 0.5 contradicts the instance file's SERVICE_TIME : 1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Said);
        const TProgramResult r = Check(c.Instance, Valid, c.More);
        EXPECT_EQ(r.Exit, 2);
        EXPECT_EQ(r.Err.rfind(c.Said, 0), 0U) << r.Err;
        EXPECT_EQ(r.Out, "");
    }
    // A preset still needs its capacity; a word that is neither preset nor file is said so.
    Host.WriteFile("t.sol", Valid);
    for (const auto& [arguments, said] :
         {std::pair{std::vector<std::string>{"check", "H1", "--sol", Host.PathOf("t.sol")},
                    "geninst-cli: --capacity is required\n"},
          {{"check", "nosuch.vrp", "--sol", Host.PathOf("t.sol"), "--capacity", "5"},
           "geninst-cli: unknown preset 'nosuch.vrp', and no file of that name\n"},
          {{"figure", "H9"}, "geninst-cli: unknown preset 'H9', and no file of that name\n"}}) {
        const TProgramResult r = Host.Cli(arguments);
        EXPECT_EQ(r.Exit, 2) << said;
        EXPECT_EQ(r.Err.rfind(said, 0), 0U) << r.Err;
    }
}

TEST_F(InstanceCommands, AFileThatDoesNotReadIsNotCheckedAndSaysItsLine) {
    std::string geo = Instance;
    geo.replace(geo.find("EUC_2D"), 6, "GEO");
    TProgramResult r = Check(geo, Valid);
    EXPECT_EQ(r.Exit, 3);
    EXPECT_NE(r.Err.find(Host.PathOf("t.vrp")), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("line 4"), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("EDGE_WEIGHT_TYPE : GEO is not supported"), std::string::npos) << r.Err;
    EXPECT_EQ(r.Out, "");
    // For scripts, the same in the JSON object.
    r = Check(geo, Valid, {"--json"});
    EXPECT_EQ(r.Exit, 3);
    EXPECT_NE(r.Out.find("\"line\":4,\"cause\":\"EDGE_WEIGHT_TYPE : GEO is not supported"),
              std::string::npos)
        << r.Out;
    // The instance given for the solution.
    r = Check(Instance, Instance);
    EXPECT_EQ(r.Exit, 3);
    EXPECT_NE(r.Err.find("this is an instance file (TYPE : CVRP); the solution is the solver's "
                         "output"),
              std::string::npos)
        << r.Err;
}

// The family's own exported file, solved here, checked as a file; and its
// figure drawn from the same file.
TEST_F(InstanceCommands, AnExportedFileSolvedHereIsValidAsAFile) {
    const std::string vrp = Host.PathOf("h2.vrp");
    TProgramResult r = Host.Cli({"export", "H2", "--capacity", "550", "--output", vrp});
    ASSERT_EQ(r.Exit, 0) << r.Err;
    std::string error;
    const auto instance = geninst::testing::ReadLenient(Host.ReadFile("h2.vrp"), error);
    ASSERT_TRUE(instance) << error;
    Host.WriteFile("h2.sol", SweepSolution(*instance));
    r = Host.Cli({"check", vrp, "--sol", Host.PathOf("h2.sol")});
    EXPECT_EQ(r.Exit, 0) << r.Out << r.Err;
    EXPECT_NE(r.Out.find("240 customers, capacity 550"), std::string::npos) << r.Out;
    // The same routes against the preset give the same table.
    const TProgramResult preset =
        Host.Cli({"check", "H2", "--sol", Host.PathOf("h2.sol"), "--capacity", "550"});
    EXPECT_EQ(preset.Out, r.Out);
}
