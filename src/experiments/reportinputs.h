// The table of reference costs (best-known values) that a report measures
// its gaps against.
#pragma once

#include "experiments/csvfields.h"

#include <map>
#include <string>

namespace geninst {

// The costs of a CSV file with the columns instance and cost, each above 0
// and each instance named once. Raises TExperimentFileError for a row that
// does not read, and the file layer's failures for the file itself.
std::map<std::string, double> ReadReferenceCosts(const std::string& path);

} // namespace geninst
