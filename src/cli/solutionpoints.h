// A solver's solution turned into the route points of Solution.txt, which the
// solution plot draws.
#pragma once

#include "instance/pointset.h"
#include "platform/file.h"
#include "platform/host.h"
#include "plot/routepoints.h"
#include "vrplib/solution.h"

#include <cstdint>
#include <string>

namespace geninst::cli {

// Each route of `solution` from the depot through its customers and back, at
// the points of `table`.
TRoutePoints RoutePointsOf(const TPointTable& table, const TCvrpSolution& solution);

// Solution/Solution.txt from the solution at `path` for the A x B instance,
// once the whole file has read without a problem; returns as
// WriteRoutePoints does.
std::string WriteSolutionFileFrom(THost& host, int32_t A, int32_t B, const std::string& path,
                                  platform::TFileTime started);

} // namespace geninst::cli
