// What the report reads besides the runs: the manifest of a suite
// (DIR/manifest.csv), each row with the file it was written to and what it
// was made of, and a table of reference costs (best-known values) to measure
// gaps against.
#pragma once

#include "base/failures.h"
#include "experiments/manifest.h"
#include "vrplib/checker.h"
#include "vrplib/roundings.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace geninst {

// A manifest or reference file that cannot be read: the cause, at the file
// and the line.
class TExperimentFileError : public TFailure {
public:
    TExperimentFileError(const std::string& path, int64_t line, std::string message)
        : TFailure(std::move(message), {path, line, {}}) {}
};

struct TManifestInstance {
    std::string Name; // also the folder of its solutions, under solutions/
    std::string File; // relative to the suite's folder
    std::string Sha256;
    int32_t A = 0, B = 0;
    int32_t Capacity = 0;
    std::optional<int32_t> Vehicles;
    // The route-length limit and the service time, in the distances' unit.
    TRouteLimits Limits;
    std::optional<TRounding> Rounding; // none given
    int64_t Line = 0;
};

// Every row, in the file's order. The columns are found by their names in
// the header line; instance, file, a, b and capacity must be there. Raises
// TExperimentFileError for a row that does not read (a number that is none,
// an instance named twice or by a name that is no file name, a limit that
// is not above 0 or a service time below 0, an unknown rounding), and the
// text layer's failures for the file itself.
std::vector<TManifestInstance> ReadManifest(const std::string& path);

// The costs of a CSV file with the columns instance and cost, each above 0.
// Raises as ReadManifest does.
std::map<std::string, double> ReadReferenceCosts(const std::string& path);

} // namespace geninst
