// Recomputes a solution against the instance: each route's load and
// distance, the total, and what makes the solution invalid.
#pragma once

#include "instance/pointset.h"
#include "vrplib/roundings.h"
#include "vrplib/solutionfile.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace geninst {

std::string_view RoundingName(TRounding rounding);
// The unit of a cost when it is not the distance's: "thousandths" for
// exact, empty for the others.
std::string_view RoundingUnit(TRounding rounding);
std::optional<TRounding> RoundingNamed(std::string_view name);

// The cost of an arc of length `length` (never negative).
double ArcCost(double length, TRounding rounding);

// The shortest text that reads back as `value`: "27591", "1234.5678".
std::string CostText(double value);

struct TRouteCheck {
    int32_t Number = 0; // 1 for the first route of the file
    int64_t Line = 0;
    std::vector<int32_t> Customers;
    int64_t Load = 0;
    double Distance = 0;
};

struct TSolutionCheck {
    TRounding Rounding = TRounding::Nint;
    int32_t Capacity = 0;
    std::optional<int32_t> Vehicles;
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
// all, empty routes, loads above the capacity, more routes than `vehicles`
// (when given), and a cost line that differs from the total.
// `points` are the depot (entry 0) and the customers 1 to its size less one.
TSolutionCheck CheckSolution(std::span<const TInstancePoint> points, const TCvrpSolution& solution,
                             int32_t capacity, TRounding rounding,
                             std::optional<int32_t> vehicles = std::nullopt);

} // namespace geninst
