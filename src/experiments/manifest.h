// A suite's manifest: one row per instance file, in DIR/manifest.csv and
// DIR/manifest.json, for the report and for the researchers' own scripts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace geninst {

struct TManifestRow {
    std::string Instance; // the file's name without ".vrp", the folder of its solutions
    std::string File;     // relative to the suite's folder, with '/'
    std::string Sha256;
    int32_t A = 0;
    int32_t B = 0;
    int32_t Customers = 0;
    int32_t Capacity = 0;
    std::optional<double> MaxDistance;
    std::optional<double> ServiceTime;
    std::optional<int32_t> Vehicles;
    int64_t TotalDemand = 0;
    int64_t VehiclesLowerBound = 0;
    std::string Rounding; // a rounding's name; empty for none given
    std::string Version;
};

// The first line of manifest.csv, whose columns the report reads by name.
inline constexpr const char* ManifestHeader =
    "instance,file,sha256,a,b,customers,capacity,max_distance,service_time,vehicles,total_"
    "demand,vehicles_lower_bound,rounding,version";

// The fewest vehicles of `capacity` that can serve the demands: the total
// over the capacity rounded up, or the number of customers that need more
// than half a vehicle, since no two of those share one, whichever is more.
int64_t VehiclesLowerBound(const std::vector<int32_t>& demands, int32_t capacity);

// A number as the manifest and the file names write it: the shortest text
// without an exponent that reads back as the same double.
std::string ManifestNumber(double value);

std::string ManifestCsv(const std::vector<TManifestRow>& rows);
// {"version": ..., "instances": [...]}, the same keys as the CSV's columns,
// numbers as numbers and what is absent as null.
std::string ManifestJson(const std::vector<TManifestRow>& rows, const std::string& version);

// What the reader of a manifest asks of its header line.
enum class TManifestColumns {
    // Every column: the rows are written back whole, as a later suite does.
    All,
    // instance, file, a, b and capacity; the report reads the limits, the
    // fleet, the digest and the rounding where they are there, and nothing
    // else.
    Report,
};

// The rows of a manifest.csv's text, in its order, the columns found by
// their names in the header line. Raises TExperimentFileError at the line
// for a text that is not one: a missing column, a row of another number of
// fields, a number that is none, an instance named twice or by a name that
// is no folder name, A x B above 10000, a capacity or a fleet below 1, a
// limit that is not above 0 or a service time below 0, an unknown rounding.
std::vector<TManifestRow> ReadManifest(std::string_view text, const std::string& path,
                                       TManifestColumns columns);

} // namespace geninst
