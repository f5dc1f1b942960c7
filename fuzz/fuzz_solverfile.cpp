// A solver's solution file read and checked, as geninst-cli check does it:
// the input is six bytes of check options (A, B, capacity, rounding and
// fleet), then the file's bytes, in either layout. Any bytes give a verdict
// or a solution file error, never a crash. A verdict must agree with what
// the target works out from the routes read: the loads from the demands,
// the visits of each customer, the problems that follow from them, and a
// valid solution visits every customer once within the capacity. Both
// reports can be printed, the JSON one is JSON.
#include "fuzz_support.h"

#include "cli/checkreport.h"
#include "instance/pointset.h"
#include "vrplib/checker.h"
#include "vrplib/solutionfile.h"
#include "vrplib/vrpnumbers.h"

#include <algorithm>
#include <cmath>
#include <iterator>

using namespace geninst;
using namespace geninst::fuzz;
using geninst::cli::CheckErrorJson;
using geninst::cli::CheckJson;
using geninst::cli::CheckTable;

namespace {

// One host is built on the first call and kept for the whole process, so files from an earlier
// input are still in its folder. Each run therefore writes its own solver.sol before reading.
TFuzzHost& Host() {
    static TFuzzHost host;
    return host;
}

// The lines of the file as the solvers' readers count them: each ends at LF,
// at CR LF or at a CR alone; a last one without an end counts too.
int32_t LineCount(std::string_view bytes) {
    // In "a\r\nb" the CR is passed over because an LF follows, the LF counts one, and the unended
    // "b" adds one at the return: 2 lines. In "a\r" the CR is the last byte, so it counts and
    // nothing is added: 1 line. No bytes give 0.
    int32_t lines = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n' ||
            (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')))
            ++lines;
    return lines + (!bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r');
}

// Counts the problems of one kind, so that the target can compare each kind with its own figure.
std::size_t CountOf(const std::vector<TSolutionProblem>& problems, TProblemKind kind) {
    return static_cast<std::size_t>(
        std::count_if(problems.begin(), problems.end(),
                      [kind](const TSolutionProblem& p) { return p.Kind == kind; }));
}

void RequireReportsOf(const TSolutionCheck& check) {
    // The verdict must stand on a line of its own in the table, hence the line feeds on both sides
    // of the searched text. In the JSON it must be the first member.
    const std::string table = CheckTable(check);
    Require(!table.empty() && table.back() == '\n', "the table is no whole lines");
    Require((table.find("\nValid solution\n") != std::string::npos) == check.Valid(),
            "the table's verdict differs from the check's");
    const std::string json = CheckJson(check);
    Require(IsJson(json), "CheckJson wrote no JSON: " + json);
    Require(json.starts_with("{\"valid\":true") == check.Valid(),
            "the JSON's verdict differs from the check's");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // Shorter inputs are turned away before data[5] is read. An input of exactly six bytes goes on
    // with an empty solution file.
    constexpr std::size_t Options = 6;
    if (size < Options) return 0;
    // At most 25 x 20 = 500 points: small instances reach every path of the check.
    const int32_t A = data[0] % 26, B = data[1] % 21;
    // Runs from 1 to 65536, never 0. Bytes 1 and 2 give 1 + (256 + 2) = 259.
    const int32_t capacity = 1 + (data[2] << 8 | data[3]);
    // The bits of data[4] from 8 upwards choose the rounding, while its bit 4 decides below
    // whether there is a fleet, so the two vary independently.
    const TRounding rounding = RoundingNames[(data[4] >> 3) % std::size(RoundingNames)].Rounding;
    const std::optional<int32_t> vehicles =
        data[4] & 4 ? std::optional<int32_t>(data[5] % 64) : std::nullopt;
    // Limits from 0.25 to 630.25, service times up to 3.5.
    TRouteLimits limits;
    // data[5] serves three options at once. With 195 (128 + 64 + 3) both limits are set: a
    // distance of 0.25 + 10 * 3 = 30.25 and a service time of 1.5. The fleet, if data[4] asks for
    // one, is 195 % 64 = 3.
    if (data[5] & 64) limits.MaxDistance = 0.25 + 10 * (data[5] & 63);
    if (data[5] & 128) limits.ServiceTime = 0.5 * (data[5] & 7);
    const std::string_view bytes(reinterpret_cast<const char*>(data + Options), size - Options);

    TFuzzHost& host = Host();
    host.WriteFile("Solution/solver.sol", bytes);
    const std::string path = host.PathOf("Solution/solver.sol");
    const int freeDescriptor = LowestFreeDescriptor();
    // Stays empty when reading is refused. That tells the two endings apart after the try block,
    // once the descriptor check has run for both.
    std::optional<TCvrpSolution> read;
    try {
        read = ReadCvrpSolution(path, A, B);
    } catch (const TSolutionFileError& error) {
        Require(!error.Message.empty(), "a solution file error without a cause");
        Require(error.Place.Path == path, "the error names " + error.Place.Path);
        Require(error.Place.Line >= 0 && error.Place.Line <= LineCount(bytes),
                "the error's line " + std::to_string(error.Place.Line) + " is not in the file");
        const std::string json = CheckErrorJson(error.Place, error.Message, error.Hint);
        Require(IsJson(json), "CheckErrorJson wrote no JSON: " + json);
    } catch (const TFailure& failure) {
        // The file was written just before, so a failure other than a solution file error has no
        // excuse here.
        Broken("reading a file that is there raised " + failure.Message);
    }
    Require(LowestFreeDescriptor() == freeDescriptor, "the solution file stayed open");
    if (!read) return 0;
    const TCvrpSolution& solution = *read;

    // What reading found, from the numbers as written.
    const int32_t customers = A * B;
    Require(solution.CustomerCount == customers, "the solution is for another instance");
    // The known customers are rebuilt from the numbers as written, keeping their order and
    // repeats. The range is tested on the 64-bit number before it is narrowed, so a huge number
    // cannot wrap round to a known customer.
    std::size_t unknown = 0;
    for (const TSolutionRoute& route : solution.Routes) {
        std::vector<int32_t> known;
        for (const int64_t number : route.Numbers)
            if (number >= 1 && number <= customers)
                known.push_back(static_cast<int32_t>(number));
            else
                ++unknown;
        Require(route.Customers == known,
                "line " + std::to_string(route.Line) + ": the customers are not the known numbers");
        Require(route.Line >= 1 && route.Line <= LineCount(bytes), "a route on no line");
    }
    Require(CountOf(solution.Problems, TProblemKind::UnknownCustomer) == unknown,
            "not one problem for each unknown customer");
    // The problem appears once when there are no routes and not at all otherwise. The second
    // condition is needed because a count of 2 would also make the first comparison false.
    Require((CountOf(solution.Problems, TProblemKind::NoRoute) == 1) == solution.Routes.empty() &&
                CountOf(solution.Problems, TProblemKind::NoRoute) <= 1,
            "no route, told otherwise");
    // The bool adds one for the missing routes. Reading may report just these two kinds; the
    // others are left to CheckSolution.
    Require(solution.Problems.size() == unknown + solution.Routes.empty(),
            "reading found problems of another kind");
    Require(!solution.Tour || NumberingHint(solution).empty(), "a numbering hint for a tour");
    bool unreadable = false;
    // RequireReadable must raise its error exactly when reading recorded a problem, neither more
    // nor less often.
    try {
        RequireReadable(solution, path);
    } catch (const TSolutionFileError&) {
        unreadable = true;
    }
    Require(unreadable == !solution.Problems.empty(),
            "RequireReadable differs from the problems found");

    TPointTable table;
    GenerateInstancePoints(host, table, A, B);
    TCvrpInstance instance = FamilyInstance(table, A, B, 0);
    // These fields are set after FamilyInstance has built the instance, so that the options of the
    // input replace what it put there.
    instance.Capacity = capacity;
    instance.Vehicles = vehicles;
    instance.MaxDistance = limits.MaxDistance;
    instance.ServiceTime = limits.ServiceTime;
    const TSolutionCheck check = CheckSolution(instance, solution, rounding);
    Require(check.Routes.size() == solution.Routes.size(), "routes lost or added by the check");

    // The loads and visits worked out here.
    std::vector<int32_t> visits(static_cast<std::size_t>(customers) + 1);
    int64_t totalLoad = 0;
    std::size_t overCapacity = 0, overLimit = 0, empty = 0, used = 0;
    for (std::size_t r = 0; r < check.Routes.size(); ++r) {
        const TRouteCheck& route = check.Routes[r];
        Require(route.Customers == solution.Routes[r].Customers, "a route's customers changed");
        int64_t load = 0;
        // The customers were shown above to lie between 1 and the customer count and to be the
        // same after the check, so they can index visits directly. The load is summed in 64 bits.
        for (const int32_t customer : route.Customers) {
            load += Demand(table.Points[static_cast<std::size_t>(customer)]);
            ++visits[static_cast<std::size_t>(customer)];
        }
        Require(route.Load == load, "route " + std::to_string(r + 1) + " carries " +
                                        std::to_string(route.Load) + ", not " +
                                        std::to_string(load));
        Require(std::isfinite(route.Distance) && route.Distance >= 0, "a route's distance");
        Require(rounding == TRounding::None || route.Distance == std::floor(route.Distance),
                "a rounded distance that is no whole number");
        totalLoad += load;
        // A load equal to the capacity is still allowed: 100 out of 100 adds nothing, 101 adds
        // one.
        overCapacity += load > capacity;
        // The duration is held against the limit, not the distance, and the limit first goes
        // through LimitCost with the same rounding. Without a limit nothing is added.
        overLimit +=
            limits.MaxDistance && route.Duration > LimitCost(*limits.MaxDistance, rounding);
        // Emptiness goes by the numbers as written, not by the known customers. A route that lists
        // only 999 in an instance of 500 carries no load, yet it is not empty and takes a vehicle.
        const bool visitsAny = !solution.Routes[r].Numbers.empty();
        empty += !visitsAny;
        used += visitsAny;
    }
    Require(check.TotalLoad == totalLoad, "the total load");
    // Counting starts at index 1 because customers are numbered from 1. Visits of 3, 1 and 0 give
    // one customer visited twice and make missing true.
    const auto twice = static_cast<std::size_t>(
        std::count_if(visits.begin() + 1, visits.end(), [](int32_t v) { return v > 1; }));
    const bool missing = std::count(visits.begin() + 1, visits.end(), 0) > 0;
    const std::vector<TSolutionProblem>& problems = check.Problems;
    Require(CountOf(problems, TProblemKind::Duplicate) == twice, "customers visited twice");
    // Missing customers make one problem however many there are, whereas duplicates make one for
    // each customer concerned.
    Require(CountOf(problems, TProblemKind::Missing) == std::size_t{missing}, "customers missing");
    Require(CountOf(problems, TProblemKind::OverCapacity) == overCapacity, "routes over capacity");
    Require(CountOf(problems, TProblemKind::OverLimit) == overLimit, "routes over the limit");
    Require(CountOf(problems, TProblemKind::EmptyRoute) == empty, "empty routes");
    // Empty routes take no vehicle, and without a fleet size this problem must not appear. With a
    // fleet of 0 a single used route is already too many.
    Require(CountOf(problems, TProblemKind::TooManyRoutes) ==
                std::size_t{vehicles && static_cast<int64_t>(used) > *vehicles},
            "more routes than vehicles");
    Require(CountOf(problems, TProblemKind::CostMismatch) ==
                std::size_t{solution.Cost && !check.CostMatched},
            "a cost line that differs");
    // Rounded totals are whole numbers, so the cost in the file must equal the total exactly.
    // Without rounding this target leaves the way of matching open.
    if (solution.Cost && rounding != TRounding::None)
        Require(check.CostMatched == (*solution.Cost == check.Total),
                "a whole cost matched otherwise than by equality");
    // Only this direction is required: an invalid check may have other reasons, such as a cost
    // line that differs.
    if (check.Valid())
        Require(twice == 0 && !missing && overCapacity == 0 && overLimit == 0 &&
                    !solution.Routes.empty(),
                "valid, yet not every customer visited once within the capacity and the limit");
    RequireReportsOf(check);
    return 0;
}
