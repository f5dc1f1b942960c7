// Recomputes a solution against the instance: each route's load and
// distance, the total, and what makes the solution invalid.
#pragma once

#include "instance/cvrpinstance.h"
#include "vrplib/roundings.h"
#include "vrplib/solutionfile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace geninst {

std::string_view RoundingName(TRounding rounding);
// The unit of a cost when it is not the distance's: "thousandths" for
// exact, "tenths" for dimacs, empty for the others.
std::string_view RoundingUnit(TRounding rounding);
std::optional<TRounding> RoundingNamed(std::string_view name);

// The cost of an arc of length `length` (never negative).
double ArcCost(double length, TRounding rounding);

// The shortest text that reads back as `value`: "27591", "1234.5678".
std::string CostText(double value);

// What a route may take besides the capacity: a limit on its duration
// (its length plus the service time of each customer it visits, inclusive)
// and the service time of a visit, in the unit of the distances; either
// may be absent.
struct TRouteLimits {
    std::optional<double> MaxDistance;
    std::optional<double> ServiceTime;

    bool Any() const { return MaxDistance || ServiceTime; }
};

// A limit or a service time in a rounding's unit: through the arc's own
// rule, as the solvers whose roundings these are read every value of the
// file (650.5 is 650500 under exact, 6505 under dimacs and 650 under trunc);
// as it is under nint, whose solvers round only the arcs.
double LimitCost(double value, TRounding rounding);

struct TRouteCheck {
    int32_t Number = 0; // 1 for the first route of the file
    int64_t Line = 0;
    std::vector<int32_t> Customers;
    int64_t Load = 0;
    double Distance = 0;
    double Duration = 0; // the distance and the service times
};

struct TSolutionCheck {
    TRounding Rounding = TRounding::Nint;
    int32_t Capacity = 0;
    std::optional<int32_t> Vehicles;
    TRouteLimits Limits; // in the rounding's unit
    int32_t CustomerCount = 0;
    std::vector<TRouteCheck> Routes;
    int64_t TotalLoad = 0;
    double Total = 0;
    std::optional<double> Cost; // from the cost line
    bool CostMatched = false;
    std::string Hint; // a numbering that looks shifted, from NumberingHint
    std::vector<TSolutionProblem> Problems;

    bool Valid() const { return Problems.empty(); }
};

// Compares a stated cost with the recomputed total. For the integer
// roundings they are equal. Unrounded, the cost is the total rounded to the
// digits the solver printed: `unit` is the place value of its last digit, and
// the total may differ by half of it (and by what adding up the arcs in
// another order gives).
bool CostMatches(double stated, double unit, double total, TRounding rounding);

// Lists every problem: those of reading, customers visited twice or not at
// all, empty routes, loads above the instance's capacity (none without
// one), more routes than its fleet (when it has one), routes longer than
// its route-length limit with their service times, and a cost line that
// differs from the total.
TSolutionCheck CheckSolution(const TCvrpInstance& instance, const TCvrpSolution& solution,
                             TRounding rounding);

} // namespace geninst
