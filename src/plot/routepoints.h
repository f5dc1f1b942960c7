// Solution/Solution.txt as the solution plot reads it: the points of each
// route, one a line, the route from the depot and back to it.
#pragma once

#include "platform/file.h"
#include "platform/host.h"

#include <string>
#include <vector>

namespace geninst {

// A point of a route at the coordinates the point set gives it; the file
// holds them truncated to four decimals, as Data.dat does.
struct TRoutePoint {
    double X;
    double Y;
};

// Each route as its points in visiting order, the depot first and last.
using TRoutePoints = std::vector<std::vector<TRoutePoint>>;

// Replaces Solution/Solution.txt with `routes`, one point a line, written
// with the point as decimal separator whatever the regional settings. The
// file is written beside and then put in place, so a failure leaves the old
// one as it was; the old one is kept as Solution/Solution.txt.previous, whose
// path is returned (empty when there was no Solution.txt). New files that a
// killed run left beside Solution.txt, last written before `started` (the
// start of the command), are removed first.
std::string WriteRoutePoints(const THost& host, const TRoutePoints& routes,
                             platform::TFileTime started);

} // namespace geninst
