/*
 * Recomputes a solution against its instance and reports whether it holds. Run takes the instance
 * choice and the line's own values first, then reads the instance, merges those values into it,
 * reads the solution for that instance, and hands both to the checker; the result is printed as a
 * table or as JSON. The exit status keeps three outcomes apart: a valid solution, one that is not
 * valid, and a check that never took place. Under --json, failures and wrong usage reported
 * through this command also leave an object on standard output.
 */
#include "cli/check.h"

#include "cli/checkreport.h"
#include "cli/instancechoice.h"
#include "cli/integerargument.h"
#include "cli/realargument.h"
#include "cli/roundingargument.h"
#include "instance/cvrpinstance.h"
#include "vrplib/checker.h"
#include "vrplib/solutionfile.h"

#include <optional>
#include <string>

namespace geninst::cli {

namespace {

constexpr TArgument Sol{
    .Name = "--sol",
    .ValueName = "FILE",
    .Description = "the solution: CVRPLIB routes, or a TSPLIB tour file such as LKH-3 writes",
    .Required = true};
constexpr TArgument Capacity{
    .Name = "--capacity",
    .ValueName = "Q",
    .Description = "the vehicles' capacity (required for a preset; an instance file's CAPACITY "
                   "otherwise)"};
constexpr TArgument Vehicles{
    .Name = "--vehicles",
    .ValueName = "K",
    .Description =
        "the size of the fleet: at most K routes (an instance file's VEHICLES otherwise)"};
constexpr TArgument MaxDistance{
    .Name = "--max-distance",
    .ValueName = "L",
    .Description = "the route-length limit: each route's length and its service times at most L, "
                   "both scaled as the distances are (x1000 under exact, x10 under dimacs; "
                   "an instance file's DISTANCE otherwise)"};
constexpr TArgument ServiceTime{.Name = "--service-time",
                                .ValueName = "S",
                                .Description = "the time of each customer's visit, which a "
                                               "route's duration adds to its length (an instance "
                                               "file's SERVICE_TIME otherwise)"};
constexpr TArgument JsonFlag{.Name = "--json",
                             .ValueName = "",
                             .Description = "one JSON object for scripts instead of the table",
                             .Kind = TArgumentKind::Flag};

// TGivenArguments keeps only a span over this table, so the table needs static storage. A constant
// that is looked up below but not listed here makes IndexOf throw std::logic_error.
constexpr TArgument CheckArguments[] = {
    PresetOrFileArgument, AArgument,   BArgument,        Sol,      Capacity, Vehicles,
    MaxDistance,          ServiceTime, RoundingArgument, JsonFlag,
};

// A value of the command line where the instance file has its own: the
// two agree, or the line is wrong.
std::string NumberText(int32_t value) {
    return std::to_string(value);
}
std::string NumberText(double value) {
    return CostText(value);
}

// The three readers share one signature so that TakeValue can call whichever suits a field. The
// reader's type has to match the field's, since TakeValue would otherwise convert the number
// implicitly.
int32_t IntegerReader(const TGivenArguments& given, const TArgument& key) {
    return IntegerValue(given, key, 1);
}
double LimitReader(const TGivenArguments& given, const TArgument& key) {
    return RealValue(given, key, TRealBound::Positive);
}
double ServiceReader(const TGivenArguments& given, const TArgument& key) {
    return RealValue(given, key, TRealBound::NotNegative);
}

// Merges one value of the line into an instance. An argument not given leaves the field as it was,
// an empty field takes the value, and a filled one must equal it exactly. With CAPACITY 100 in the
// file, --capacity 100 passes, while --capacity 120 raises a usage error that names both numbers.
template <class T, class Read>
void TakeValue(std::optional<T>& value, const TGivenArguments& given, const TArgument& key,
               const char* fileKey, Read read) {
    if (!given.Given(key)) return;
    const T taken = read(given, key);
    if (value && *value != taken)
        throw TUsageError{std::string(key.Name) + " " + NumberText(taken) +
                          " contradicts the instance file's " + fileKey + " : " +
                          NumberText(*value)};
    value = taken;
}

// Given at all, whatever its value (wrong usage may stop the reading before
// the value is checked).
bool Json(const TGivenArguments& given) {
    return given.Given(JsonFlag);
}

class TCheckCommand : public TCommand {
public:
    TArguments Arguments() const override { return CheckArguments; }
    int32_t PointLimit() const override { return MaxFamilyPoints; }

    int Run(TCommandLineHost& host, const TGivenArguments& given) override {
        const TInstanceChoice choice = InstanceOrFileChoice(given, PointLimit());
        const bool file = !choice.File.empty();
        // A preset's instance has no capacity of its own. The line's values
        // are read before the instance is, so that a wrong one is said first.
        if (!file && !given.Given(Capacity)) throw TUsageError{"--capacity is required"};
        const auto take = [&given](TCvrpInstance& into) {
            TakeValue(into.Capacity, given, Capacity, "CAPACITY", IntegerReader);
            TakeValue(into.Vehicles, given, Vehicles, "VEHICLES", IntegerReader);
            TakeValue(into.MaxDistance, given, MaxDistance, "DISTANCE", LimitReader);
            TakeValue(into.ServiceTime, given, ServiceTime, "SERVICE_TIME", ServiceReader);
        };
        // This first pass fills an empty instance, so nothing can contradict and only the reading
        // of the values can fail. The second pass, on the real instance, is the one that compares
        // them with the file's and keeps them.
        TCvrpInstance lineValues;
        take(lineValues);
        TCvrpInstance instance = ChosenInstance(host, choice);
        take(instance);
        // Only an instance file can end here, as a preset without --capacity was refused above.
        // The test also keeps a missing capacity from reaching the checker.
        if (!instance.Capacity)
            throw TUsageError{"the instance file has no CAPACITY: give --capacity"};
        const std::string& solutionPath = given.Value(Sol);
        // The solution is read only after the merge, because SolutionFor takes the completed
        // instance.
        const TCvrpSolution solution = ReadCvrpSolution(solutionPath, SolutionFor(instance));
        const TSolutionCheck check = CheckSolution(instance, solution, RoundingValue(given));
        host.Out() << (Json(given) ? CheckJson(check) : CheckTable(check));
        // A solution that is not valid is a normal result, reported in full above, and not an
        // exception; only the status tells it from a valid one.
        return check.Valid() ? Done : Failed;
    }

    // A solution or instance that cannot be read: nothing was checked.
    int OnFailure(const TFailure& failure, const std::string& hint, const TGivenArguments& given,
                  TOutput output) override {
        // RunCommand has already written the failure to standard error, so this adds only the JSON
        // object, and a script reading standard output still gets an answer.
        if (Json(given)) output.Out << CheckErrorJson(failure.Place, failure.Message, hint);
        return NotChecked;
    }

    // 1 would say the solution is not valid.
    int UnwrittenStatus() const override { return NotChecked; }

    void OnWrongUsage(const std::string& text, const TGivenArguments& given,
                      TOutput output) override {
        if (Json(given)) output.Out << CheckErrorJson({}, text, {});
    }
};

} // namespace

std::unique_ptr<TCommand> NewCheckCommand() {
    return std::make_unique<TCheckCommand>();
}

} // namespace geninst::cli
