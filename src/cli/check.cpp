#include "cli/check.h"

#include "cli/instancechoice.h"
#include "cli/integerargument.h"
#include "cli/roundingargument.h"
#include "instance/pointset.h"
#include "vrplib/checker.h"
#include "vrplib/checkreport.h"

namespace geninst::cli {

namespace {

constexpr TArgument Sol{
    .Name = "--sol",
    .ValueName = "FILE",
    .Description = "the solution: CVRPLIB routes, or a TSPLIB tour file such as LKH-3 writes",
    .Required = true};
constexpr TArgument Capacity{.Name = "--capacity",
                             .ValueName = "Q",
                             .Description = "the vehicles' capacity",
                             .Required = true};
constexpr TArgument Vehicles{.Name = "--vehicles",
                             .ValueName = "K",
                             .Description = "the size of the fleet: at most K routes"};
constexpr TArgument JsonFlag{.Name = "--json",
                             .ValueName = "",
                             .Description = "one JSON object for scripts instead of the table",
                             .Kind = TArgumentKind::Flag};

constexpr TArgument CheckArguments[] = {
    PresetNameArgument, AArgument, BArgument, Sol, Capacity, Vehicles, RoundingArgument, JsonFlag,
};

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
        const TInstanceChoice choice = InstanceChoice(given, false, PointLimit());
        const int32_t capacity = IntegerValue(given, Capacity, 1);
        const std::optional<int32_t> vehicles =
            given.Given(Vehicles) ? std::optional(IntegerValue(given, Vehicles, 1)) : std::nullopt;
        const std::vector<TInstancePoint> points = FamilyPoints(choice.A, choice.B);
        SayPointsOutsideFrame(host.Err(), points);
        const std::string& solutionPath = given.Value(Sol);
        const TCvrpSolution solution = ReadCvrpSolution(solutionPath, choice.A, choice.B);
        const TSolutionCheck check =
            CheckSolution(points, solution, capacity, RoundingValue(given), vehicles);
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
