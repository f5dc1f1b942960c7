// Solutions of the instance A = 4, B = 1 (four customers at 30 around the
// depot, demands 10, 30, 30, 10; an arc from the depot costs 30, one between
// neighbours 42) with one fault each, and the problems each must give.
#pragma once

#include <string>
#include <vector>

namespace geninst::testing {

struct TBadSolution {
    const char* Name;
    std::string Text;
    int Capacity;
    std::vector<std::string> Problems; // kind, then the problem's text
    int Vehicles = 0;                  // 0: no fleet given
};

inline const std::string TwoRoutes = "Route #1: 1 2\nRoute #2: 3 4\n";

inline const std::vector<TBadSolution> BadSolutions = {
    {"customer twice",
     "Route #1: 1 2\nRoute #2: 3 4 1\n",
     100,
     {"duplicate line 2: customer 1 is visited 2 times (lines 1, 2)"}},
    {"one missing", "Route #1: 1 2\nRoute #2: 3\n", 40, {"missing customer 4 is not visited"}},
    {"two missing side by side", "Route #1: 1 2\n", 40, {"missing customers 3-4 are not visited"}},
    {"two missing apart",
     "Route #1: 2\nRoute #2: 4\n",
     40,
     {"missing customers 1, 3 are not visited"}},
    {"unknown number",
     "Route #1: 1 2\nRoute #2: 3 4 5\n",
     40,
     {"unknown_customer line 2: customer '5' is not in 1..4"}},
    {"load over Q",
     "Route #1: 1 2 3\nRoute #2: 4\n",
     40,
     {"over_capacity line 1: route 1 carries 70, over the capacity 40"}},
    {"empty route",
     "Route #1: 1 2\nRoute #2:\nRoute #3: 3 4\n",
     40,
     {"empty_route line 2: route 2 is empty"}},
    {"wrong cost",
     TwoRoutes + "Cost 205\n",
     40,
     {"cost_mismatch line 3: the cost line says 205, the routes cost 204 (nint)"}},
    {"no route",
     "Cost 0\n",
     40,
     {"no_route no route in the file", "missing customers 1-4 are not visited"}},
    {"more routes than vehicles",
     "Route #1: 1\nRoute #2: 2\nRoute #3: 3 4\n",
     40,
     {"too_many_routes 3 routes for a fleet of 2"},
     2},
    {"an empty route is no vehicle",
     "Route #1: 1 2\nRoute #2:\nRoute #3: 3 4\n",
     40,
     {"empty_route line 2: route 2 is empty"},
     2},
};

} // namespace geninst::testing
