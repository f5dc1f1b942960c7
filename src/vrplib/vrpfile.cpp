#include "vrplib/vrpfile.h"

#include "base/failures.h"
#include "instance/cvrpinstance.h"
#include "instance/instancefile.h"
#include "instance/pointset.h"
#include "instance/presets.h"
#include "platform/folders.h"
#include "textfiles/datetext.h"
#include "textfiles/numbertext.h"
#include "textfiles/pendingfile.h"
#include "textfiles/textfile.h"
#include "vrplib/vrpnumbers.h"

#include <charconv>
#include <cmath>

namespace geninst {

namespace {

// The solvers' files take no regional settings: dates are ISO dates.
const TRegionalSettings IsoDate{'.', '-', "yyyy/mm/dd"};

bool IsPresetsOwn(int32_t A, int32_t B, uint8_t preset) {
    return preset >= 1 && preset <= Presets.size() && Presets[preset - 1].A == A &&
           Presets[preset - 1].B == B;
}

void CheckOptions(int32_t A, int32_t B, const TVrpOptions& options) {
    if (options.Capacity < 1)
        throw TRangeError("The capacity must be a positive integer, not " +
                          IntegerText(options.Capacity));
    if (options.Vehicles && *options.Vehicles < 1)
        throw TRangeError("The number of vehicles must be a positive integer, not " +
                          IntegerText(*options.Vehicles));
    if (options.MaxDistance && !(*options.MaxDistance > 0 && std::isfinite(*options.MaxDistance)))
        throw TRangeError("The route-length limit must be a positive number, not " +
                          HeadNumberText(*options.MaxDistance));
    if (options.ServiceTime && !(*options.ServiceTime >= 0 && std::isfinite(*options.ServiceTime)))
        throw TRangeError("The service time must be a number from 0 up, not " +
                          HeadNumberText(*options.ServiceTime));
    // Negative values and too many points are the point set's to refuse.
    if (A >= 0 && B >= 0 && (A == 0 || B == 0))
        throw TRangeError("An instance without customers: A=" + IntegerText(A) +
                          " B=" + IntegerText(B));
}

// "331.201", "360": a length to three decimals at most, rounded up, so that
// a length beyond a bound never shows as the bound itself.
std::string LengthAbove(double length) {
    char text[400];
    const double up = std::ceil(length * 1000) / 1000;
    char* end = std::to_chars(text, text + sizeof text, up, std::chars_format::fixed, 3).ptr;
    while (end[-1] == '0')
        --end;
    if (end[-1] == '.') --end;
    return {text, end};
}

// Refuses a limit that leaves some customer out of reach: the route to the
// farthest and back, between the coordinates as written, with its service
// time, is the shortest that visits it.
void CheckReach(const TCvrpInstance& instance, double limit, std::optional<double> service) {
    int32_t farthest = 0;
    double reach = 0;
    const TCvrpNode& depot = instance.Nodes[0];
    for (int32_t k = 1; k <= instance.CustomerCount(); ++k) {
        const double dx = instance.Nodes[k].X - depot.X;
        const double dy = instance.Nodes[k].Y - depot.Y;
        const double length = std::sqrt(dx * dx + dy * dy);
        if (length > reach) {
            reach = length;
            farthest = k;
        }
    }
    const double shortest = 2 * reach + service.value_or(0);
    if (shortest <= limit) return;
    throw TRangeError("The route-length limit " + HeadNumberText(limit) + " is below " +
                      LengthAbove(shortest) + ", the length of the route to customer " +
                      IntegerText(farthest) + " and back" +
                      (service ? " with its service time " + HeadNumberText(*service) : "") +
                      ": no solution can exist");
}

// Refuses an instance that no fleet of the options can serve.
void CheckFleet(const TCvrpInstance& instance, const TVrpOptions& options) {
    int32_t largest = 0;
    int64_t total = 0;
    for (std::size_t k = 1; k < instance.Nodes.size(); ++k) {
        largest = std::max(largest, instance.Nodes[k].Demand);
        total += instance.Nodes[k].Demand;
    }
    if (options.Capacity < largest)
        throw TRangeError("The capacity " + IntegerText(options.Capacity) +
                          " is below the largest demand " + IntegerText(largest) +
                          ": no solution can exist");
    if (options.MaxDistance) CheckReach(instance, *options.MaxDistance, options.ServiceTime);
    if (!options.Vehicles) return;
    const int64_t carried = int64_t{*options.Vehicles} * options.Capacity;
    if (carried < total)
        throw TRangeError(
            IntegerText(*options.Vehicles) + (*options.Vehicles == 1 ? " vehicle" : " vehicles") +
            " of capacity " + IntegerText(options.Capacity) +
            (*options.Vehicles == 1 ? " carries " : " carry ") + std::to_string(carried) +
            ", below the total demand " + std::to_string(total) + ": no solution can exist");
}

} // namespace

std::string HeadNumberText(double value) {
    // A double's shortest fixed form is at most 309 digits before the point,
    // or 0, the point and 324 digits after it.
    char text[400];
    return {text, std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr};
}

std::string VrpFileName(int32_t A, int32_t B, uint8_t preset) {
    const std::string name = InstanceFileName(A, B, preset);
    return name.substr(0, name.rfind('.')) + ".vrp";
}

std::string VrpFilePath(const THost& host, int32_t A, int32_t B, uint8_t preset) {
    return platform::TProgramFolder(host.ProgramFolder()).Data() + VrpFileName(A, B, preset);
}

std::string VrpInstanceName(int32_t A, int32_t B, uint8_t preset) {
    const std::string nodes = "-n" + IntegerText(A * B + 1);
    const std::string family = "Fendru-H" + IntegerText(preset);
    if (IsPresetsOwn(A, B, preset)) return family + nodes;
    return family + "-A" + IntegerText(A) + "-B" + IntegerText(B) + nodes;
}

void ExportVrpFile(THost& host, const std::string& path, int32_t A, int32_t B, uint8_t preset,
                   const TVrpOptions& options) {
    CheckOptions(A, B, options);
    const TCvrpInstance instance = FamilyInstance(host, A, B, preset);
    CheckFleet(instance, options);

    const std::string comment = "Fendru H family, A=" + IntegerText(A) + ", B=" + IntegerText(B) +
                                ", preset " + IntegerText(preset) + ", " +
                                DateText(host.Now(), IsoDate) +
                                ", generated by Geninst, EUC_2D distances between the "
                                "coordinates as written, rounded to the nearest integer "
                                "(TSPLIB nint)";

    // The solvers' readers take LF line ends everywhere; blanks around every
    // colon, since the strictest of them reads the colon as a token of its own.
    // Written beside the file it replaces: a full disk or a kill leaves the
    // old one whole.
    TPendingFile pending(path);
    TTextFile& file = pending.File();
    auto line = [&file](const std::string& text) { file.WriteText(text + '\n'); };
    line("NAME : " + VrpInstanceName(A, B, preset));
    line("COMMENT : " + comment);
    line("TYPE : CVRP");
    line("DIMENSION : " + std::to_string(instance.Dimension()));
    line("EDGE_WEIGHT_TYPE : EUC_2D");
    line("CAPACITY : " + IntegerText(options.Capacity));
    // Right after CAPACITY: readers that take the head's lines in a fixed
    // order find the six they know first.
    if (options.MaxDistance) line("DISTANCE : " + HeadNumberText(*options.MaxDistance));
    if (options.ServiceTime) line("SERVICE_TIME : " + HeadNumberText(*options.ServiceTime));
    if (options.Vehicles) line("VEHICLES : " + IntegerText(*options.Vehicles));
    line("NODE_COORD_SECTION");
    // The point lines put together in place: strings would cost allocations.
    const TRegionalSettings withPoint{};
    const auto nodes = static_cast<int32_t>(instance.Dimension());
    char text[2 * IntegerTextLength + CoordinatesTextLength + 2];
    for (int32_t k = 0; k < nodes; ++k) {
        const TCvrpNode& node = instance.Nodes[static_cast<std::size_t>(k)];
        char* end = WriteIntegerText(text, k + 1);
        *end++ = ' ';
        end = WriteRealText(end, node.X, withPoint);
        *end++ = ' ';
        end = WriteRealText(end, node.Y, withPoint);
        *end++ = '\n';
        file.WriteText({text, static_cast<std::size_t>(end - text)});
    }
    line("DEMAND_SECTION");
    for (int32_t k = 0; k < nodes; ++k) {
        char* end = WriteIntegerText(text, k + 1);
        *end++ = ' ';
        end = WriteIntegerText(end, instance.Nodes[static_cast<std::size_t>(k)].Demand);
        *end++ = '\n';
        file.WriteText({text, static_cast<std::size_t>(end - text)});
    }
    line("DEPOT_SECTION");
    line("1");
    line("-1");
    line("EOF");
    pending.PutInPlace();
}

} // namespace geninst
