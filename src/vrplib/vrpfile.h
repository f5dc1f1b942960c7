// The instance as a CVRP file in the VRPLIB layout, for the solvers: node 1
// the depot, node k + 1 point k of the point set.
#pragma once

#include "instance/pointset.h"
#include "platform/host.h"

#include <cstdint>
#include <optional>
#include <span>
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
};

// Writes the CVRP file of the A x B instance, whose `points` FamilyPoints
// made, at `path`, beside it first and then in its place, so that a failure
// or a kill leaves the old file whole and a link at `path` is replaced, never
// written through. Raises TRangeError, before the file is touched, for an
// instance without customers, a capacity or vehicle count below 1, a
// capacity below the largest demand, or vehicles that together carry less
// than the total demand.
void ExportVrpFile(THost& host, const std::string& path, int32_t A, int32_t B, uint8_t preset,
                   std::span<const TInstancePoint> points, const TVrpOptions& options);
// The same with the points made here: also raises the TInstanceSizeError of
// FamilyPoints, after the options' failures.
void ExportVrpFile(THost& host, const std::string& path, int32_t A, int32_t B, uint8_t preset,
                   const TVrpOptions& options);

} // namespace geninst
