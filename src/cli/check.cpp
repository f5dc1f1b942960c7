#include "cli/check.h"

#include "cli/instancechoice.h"
#include "cli/integerargument.h"
#include "cli/roundingargument.h"
#include "instance/cvrpinstance.h"
#include "vrplib/checker.h"
#include "vrplib/checkreport.h"
#include "vrplib/solutionfile.h"

#include <optional>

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
constexpr TArgument JsonFlag{.Name = "--json",
                             .ValueName = "",
                             .Description = "one JSON object for scripts instead of the table",
                             .Kind = TArgumentKind::Flag};

constexpr TArgument CheckArguments[] = {
    PresetOrFileArgument, AArgument, BArgument, Sol, Capacity, Vehicles, RoundingArgument, JsonFlag,
};

// A value of the command line where the instance file has its own: the
// two agree, or the line is wrong.
void TakeValue(std::optional<int32_t>& value, const TGivenArguments& given, const TArgument& key,
               const char* fileKey) {
    if (!given.Given(key)) return;
    const int32_t taken = IntegerValue(given, key, 1);
    if (value && *value != taken)
        throw TUsageError{std::string(key.Name) + " " + std::to_string(taken) +
                          " contradicts the instance file's " + fileKey + " : " +
                          std::to_string(*value)};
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

    int Run(TCommandLineHost& host, const TGivenArguments& given) override {
        const TInstanceChoice choice = InstanceOrFileChoice(given);
        const bool file = !choice.File.empty();
        // A preset's instance has no capacity of its own. The line's values
        // are read before the instance is, so that a wrong one is said first.
        if (!file && !given.Given(Capacity)) throw TUsageError{"--capacity is required"};
        std::optional<int32_t> capacity, vehicles;
        TakeValue(capacity, given, Capacity, "CAPACITY");
        TakeValue(vehicles, given, Vehicles, "VEHICLES");
        TCvrpInstance instance = ChosenInstance(host, choice);
        TakeValue(instance.Capacity, given, Capacity, "CAPACITY");
        TakeValue(instance.Vehicles, given, Vehicles, "VEHICLES");
        if (!instance.Capacity)
            throw TUsageError{"the instance file has no CAPACITY: give --capacity"};
        const std::string& solutionPath = given.Value(Sol);
        const TCvrpSolution solution = ReadCvrpSolution(solutionPath, SolutionFor(instance));
        const TSolutionCheck check = CheckSolution(instance, solution, RoundingValue(given));
        host.Out() << (Json(given) ? CheckJson(check) : CheckTable(check));
        return check.Valid() ? Done : Failed;
    }

    // A solution or instance that cannot be read: nothing was checked.
    int OnFailure(const TFailure& failure, const std::string& hint, const TGivenArguments& given,
                  TOutput output) override {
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
