// An instance file read as check and figure read one: any bytes give the
// whole instance or an instance file error at a line of the file, never a
// crash or a part of an instance. An instance read holds what its layout
// promises: a depot and at least one customer, DIMENSION nodes, a depot
// among them, coordinates that are numbers, demands of 0 or more; the
// customers map onto the file's nodes and back.
#include "fuzz_support.h"

#include "vrplib/instancereader.h"

#include <cmath>

using namespace geninst;
using namespace geninst::fuzz;

namespace {

int64_t LineCount(std::string_view bytes) {
    int64_t lines = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n' ||
            (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')))
            ++lines;
    return lines + (!bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static TFuzzHost host;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = host.PathOf("given.vrp");
    host.WriteFile("given.vrp", bytes);
    TCvrpInstance instance;
    try {
        instance = ReadCvrpInstance(path);
    } catch (const TInstanceFileError& failure) {
        Require(failure.Place.Path == path, "the failure names another file");
        // Line 0 only where the file has no line at all.
        const int64_t lines = LineCount(bytes);
        Require(failure.Place.Line >= (lines > 0 ? 1 : 0) && failure.Place.Line <= lines,
                "the failure's line is not one of the file");
        Require(!failure.Message.empty(), "a failure without a cause");
        return 0;
    }
    Require(instance.CustomerCount() >= 1, "an instance without customers");
    Require(instance.DepotNode >= 1 && instance.DepotNode <= instance.Dimension(),
            "the depot is not one of the nodes");
    Require(instance.Type == "CVRP" || instance.Type == "DCVRP", "a type not taken");
    Require(!instance.Family, "a file read as the family's");
    for (const TCvrpNode& node : instance.Nodes)
        Require(std::isfinite(node.X) && std::isfinite(node.Y) && node.Demand >= 0,
                "a node that is no point with a demand");
    for (int32_t customer = 1; customer <= instance.CustomerCount(); ++customer) {
        const int64_t node = instance.NodeOf(customer);
        Require(node != instance.DepotNode && instance.CustomerOf(node) == customer,
                "a customer that does not map onto its node and back");
    }
    Require(!instance.Capacity || *instance.Capacity >= 1, "a capacity below 1");
    Require(!instance.Vehicles || *instance.Vehicles >= 1, "a fleet below 1");
    return 0;
}
