#include "cli/check.h"

#include "cli/instancechoice.h"
#include "cli/integerargument.h"
#include "instance/pointset.h"
#include "vrplib/checker.h"
#include "vrplib/checkreport.h"

namespace geninst::cli {

namespace {

class TCheckCommand : public TCommand {
public:
    void Define(CLI::App& command) override {
        Instance_.Define(command, false);
        command
            .add_option("--sol", SolutionPath_,
                        "the solution: CVRPLIB routes, or a TSPLIB tour file such as LKH-3 writes")
            ->type_name("FILE")
            ->required();
        Capacity_.Define(command, "--capacity", "the vehicles' capacity", "Q")->required();
        Vehicles_.Define(command, "--vehicles", "the size of the fleet: at most K routes", "K");
        command
            .add_option("--rounding", Rounding_,
                        "an arc's cost: nint (nearest integer, halves up: TSPLIB, the default), "
                        "round (nearest integer, halves to even), exact (1000 times the length, "
                        "halves to even) or none (the length)")
            ->type_name("RULE")
            ->check(CLI::IsMember({"nint", "round", "exact", "none"}));
        JsonOption_ =
            command.add_flag("--json", Json_, "one JSON object for scripts instead of the table")
                ->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    }

    int Run(TCommandLineHost& host) override {
        const TInstanceChoice choice = Instance_.Choice();
        const int32_t capacity = Capacity_.Value(1);
        const std::optional<int32_t> vehicles =
            Vehicles_.Given() ? std::optional(Vehicles_.Value(1)) : std::nullopt;
        TPointTable table;
        GenerateInstancePoints(host, table, choice.A, choice.B);
        const TCvrpSolution solution = ReadCvrpSolution(SolutionPath_, choice.A, choice.B);
        const TSolutionCheck check =
            CheckSolution(table, solution, capacity, *RoundingNamed(Rounding_), vehicles);
        host.Out() << (Json() ? CheckJson(check) : CheckTable(check));
        return check.Valid() ? Done : Failed;
    }

    // A solution or instance that cannot be read: nothing was checked.
    int OnFailure(const TFailure& failure, const std::string& hint, TOutput output) override {
        if (Json()) output.Out << CheckErrorJson(failure.Place, failure.Message, hint);
        return Unreadable;
    }

    void OnWrongUsage(const std::string& text, TOutput output) override {
        if (Json()) output.Out << CheckErrorJson({}, text, {});
    }

private:
    // Counted, since wrong usage may stop the parser before it sets the flag.
    bool Json() const { return JsonOption_->count() > 0; }

    TInstanceArguments Instance_;
    std::string SolutionPath_;
    TIntegerArgument Capacity_, Vehicles_;
    std::string Rounding_ = "nint";
    bool Json_ = false;
    CLI::Option* JsonOption_ = nullptr;
};

} // namespace

std::unique_ptr<TCommand> NewCheckCommand() {
    return std::make_unique<TCheckCommand>();
}

} // namespace geninst::cli
