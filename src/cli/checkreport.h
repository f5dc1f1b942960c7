// The checker's findings for a person (a table) and for scripts (JSON).
#pragma once

#include "base/failures.h"
#include "vrplib/checker.h"

#include <string>
#include <string_view>

namespace geninst::cli {

// A route's distance or the total as the table shows them: whole under the
// integer roundings, with three decimals under none.
std::string DistanceText(double distance, TRounding rounding);

// One line per route (number, line, customer count, load, distance, the
// duration where a limit or a service time is in force, and the customers),
// the totals, the cost line's verdict, the numbering's hint and every
// problem.
std::string CheckTable(const TSolutionCheck& check);

// One JSON object: valid, rounding, capacity, vehicles, customers, routes,
// total, cost (null without a cost line), cost_matches, hint and problems;
// where a limit or a service time is in force, max_distance and
// service_time (null when absent) and each route's duration.
std::string CheckJson(const TSolutionCheck& check);

// The JSON object of a check that did not come about: not valid, no problem,
// and the error's file and line (null where there is none), its cause and
// what to change (null when that is not known).
std::string CheckErrorJson(const TFailurePlace& place, std::string_view cause,
                           std::string_view hint);

} // namespace geninst::cli
