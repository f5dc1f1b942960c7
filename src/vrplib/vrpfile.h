// The instance as a CVRP file in the VRPLIB layout, for the solvers: node 1
// the depot, node k + 1 point k of the point set.
#pragma once

#include "platform/host.h"

#include <cstdint>
#include <optional>
#include <string>

namespace geninst {

// "Fendru_H_<preset>_Instance_<A>_<B>.vrp", beside the instance file.
std::string VrpFileName(int32_t A, int32_t B, uint8_t preset);
std::string VrpFilePath(const THost& host, int32_t A, int32_t B, uint8_t preset);

// "Fendru-H<preset>-n<nodes>" for a preset's own A and B, otherwise
// "Fendru-H<preset>-A<A>-B<B>-n<nodes>", so that two instances of the same
// size keep apart.
std::string VrpInstanceName(int32_t A, int32_t B, uint8_t preset);

struct TVrpOptions {
    int32_t Capacity = 0;
    std::optional<int32_t> Vehicles; // the VEHICLES line only when given
    // The DISTANCE and SERVICE_TIME lines, each only when given.
    std::optional<double> MaxDistance;
    std::optional<double> ServiceTime;
};

// A real number of the file's head: the shortest text that reads back as
// `value`, without an exponent ("650", "37.5", "0.001").
std::string HeadNumberText(double value);

// Writes the CVRP file at `path`, beside it first and then in its place, so
// that a failure or a kill leaves the old file whole and a link at `path` is
// replaced, never written through. The points are FamilyInstance's, which
// tells `host` how many lie beyond +-300. Raises TRangeError, before the
// file is touched, for an instance without customers or of more than
// MaxFamilyPoints points, a capacity or vehicle count below 1, a capacity
// below the largest demand, vehicles that together carry less than the total
// demand, a route-length limit that is not above 0 or a service time below
// 0, or a customer too far from the depot for a route to it and back within
// the limit.
void ExportVrpFile(THost& host, const std::string& path, int32_t A, int32_t B, uint8_t preset,
                   const TVrpOptions& options);

} // namespace geninst
