// A suite's manifest, read as the report or as a later suite reads it, or a
// table of reference costs: the first byte chooses which, the rest is the
// file. Any bytes give the rows or a failure at a line of the file, never a
// crash; every row read keeps what the reader promises (a folder name for
// each instance, named once, A x B at most 10000, a capacity of at least 1,
// a limit above 0, a service time of at least 0, a cost above 0). Each
// line's fields, written back as CSV fields, read back the same.
#include "fuzz_support.h"

#include "experiments/csvfields.h"
#include "experiments/manifest.h"
#include "experiments/reportinputs.h"
#include "experiments/suite.h"

#include <cmath>
#include <set>

using namespace geninst;
using namespace geninst::fuzz;

namespace {

TFuzzHost& Host() {
    static TFuzzHost host;
    return host;
}

int64_t LineCount(std::string_view bytes) {
    int64_t lines = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n' ||
            (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')))
            ++lines;
    return lines + (!bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r');
}

void RequireFieldsRoundTrip(std::string_view bytes) {
    std::vector<std::string> fields, again;
    std::size_t start = 0;
    while (start <= bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = bytes.size();
        if (SplitCsvLine(bytes.substr(start, end - start), fields)) {
            std::string line;
            for (std::size_t i = 0; i < fields.size(); ++i)
                line += (i == 0 ? "" : ",") + CsvField(fields[i]);
            Require(SplitCsvLine(line, again) && again == fields,
                    "fields written back read otherwise: " + line);
        }
        start = end + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const bool reference = (data[0] & 1) != 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    TFuzzHost& host = Host();
    host.WriteFile("Data/manifest.csv", bytes);
    const std::string path = host.PathOf("Data/manifest.csv");
    const int freeDescriptor = LowestFreeDescriptor();
    try {
        if (reference) {
            for (const auto& [instance, cost] : ReadReferenceCosts(path))
                Require(std::isfinite(cost) && cost > 0, "the cost of " + instance);
        } else {
            std::set<std::string> names;
            for (const TManifestRow& row : ReadManifest(
                     WholeFileText(path), path,
                     (data[0] & 2) != 0 ? TManifestColumns::All : TManifestColumns::Report)) {
                Require(!row.Instance.empty() &&
                            row.Instance.find_first_of("/\\") == std::string::npos &&
                            row.Instance != "." && row.Instance != "..",
                        "an instance name that is no folder name: " + row.Instance);
                Require(names.insert(row.Instance).second,
                        "the instance " + row.Instance + " twice");
                Require(row.A >= 1 && row.B >= 1 && int64_t{row.A} * row.B <= 10000,
                        "the sides of " + row.Instance);
                Require(row.Capacity >= 1, "the capacity of " + row.Instance);
                Require(!row.Vehicles || *row.Vehicles >= 1, "the fleet of " + row.Instance);
                Require(!row.MaxDistance ||
                            (std::isfinite(*row.MaxDistance) && *row.MaxDistance > 0),
                        "the route-length limit of " + row.Instance);
                Require(!row.ServiceTime ||
                            (std::isfinite(*row.ServiceTime) && *row.ServiceTime >= 0),
                        "the service time of " + row.Instance);
            }
        }
    } catch (const TExperimentFileError& error) {
        Require(!error.Message.empty(), "a failure without a cause");
        Require(error.Place.Path == path, "the failure names " + error.Place.Path);
        Require(error.Place.Line >= 0 && error.Place.Line <= LineCount(bytes),
                "the failure's line " + std::to_string(error.Place.Line) + " is not in the file");
    } catch (const TFailure& failure) {
        Broken("reading a file that is there raised " + failure.Message);
    }
    Require(LowestFreeDescriptor() == freeDescriptor, "the file stayed open");
    RequireFieldsRoundTrip(bytes);
    return 0;
}
