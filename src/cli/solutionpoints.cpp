/*
 * Turns a solver's solution into closed tours of coordinates: the instance's points are generated
 * from A and B, and the solution's customer numbers pick them out.
 */
#include "cli/solutionpoints.h"

#include "vrplib/solutionfile.h"

namespace geninst::cli {

TRoutePoints RoutePointsOf(const TPointTable& table, const TCvrpSolution& solution) {
    // Point 0 is the depot, so customer numbers serve as indices without a shift.
    const TInstancePoint& depot = table.Points[0];
    TRoutePoints routes;
    routes.reserve(solution.Routes.size());
    for (const TSolutionRoute& route : solution.Routes) {
        std::vector<TRoutePoint>& points = routes.emplace_back();
        points.reserve(route.Customers.size() + 2);
        points.push_back({depot.X, depot.Y});
        for (int32_t customer : route.Customers)
            points.push_back({table.Points[customer].X, table.Points[customer].Y});
        points.push_back({depot.X, depot.Y});
    }
    return routes;
}

std::string WriteSolutionFileFrom(THost& host, int32_t A, int32_t B, const std::string& path,
                                  platform::TFileTime started) {
    TPointTable table;
    GenerateInstancePoints(host, table, A, B);
    const TCvrpSolution solution = ReadCvrpSolution(path, A, B);
    // This comes before the solution's customers are used as indices and before Solution.txt is
    // written.
    RequireReadable(solution, path);
    return WriteRoutePoints(host, RoutePointsOf(table, solution), started);
}

} // namespace geninst::cli
