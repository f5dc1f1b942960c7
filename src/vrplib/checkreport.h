// The checker's findings for a person (a table) and for scripts (JSON).
#pragma once

#include "vrplib/checker.h"

#include <string>

namespace geninst {

// One line per route (number, line, customer count, load, distance and the
// customers), the totals, the cost line's verdict and every problem.
std::string CheckTable(const TSolutionCheck& check);

// One JSON object: valid, rounding, capacity, customers, routes, total,
// cost (null without a cost line), cost_matches and problems.
std::string CheckJson(const TSolutionCheck& check);

// A text as a JSON string; bytes above 127 are taken as Latin-1 letters, so
// that any file content gives valid JSON.
std::string JsonString(std::string_view text);

} // namespace geninst
