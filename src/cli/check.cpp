#include "cli/check.h"

#include "cli/instancechoice.h"
#include "cli/integerargument.h"
#include "instance/pointset.h"
#include "vrplib/checker.h"
#include "vrplib/checkreport.h"

#include <cstdio>

namespace geninst::cli {

namespace {

class TCheckCommand : public TCommand {
public:
    void Define(CLI::App& command) override {
        Instance_.Define(command, false);
        command.add_option("--sol", SolutionPath_, "the solution in the CVRPLIB layout")
            ->type_name("FILE")
            ->required();
        Capacity_.Define(command, "--capacity", "the vehicles' capacity", "Q")->required();
        command
            .add_option("--rounding", Rounding_,
                        "an arc's cost: nint (nearest integer, the default), exact (nearest "
                        "integer to 1000 times the length) or none (the length)")
            ->type_name("RULE")
            ->check(CLI::IsMember({"nint", "exact", "none"}));
        command.add_flag("--json", Json_, "one JSON object for scripts instead of the table")
            ->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    }

    int Run(TCommandLineHost& host) override {
        const TInstanceChoice choice = Instance_.Choice();
        const int32_t capacity = Capacity_.Value(1);
        TPointTable table;
        GenerateInstancePoints(host, table, choice.A, choice.B);
        const TCvrpSolution solution = ReadCvrpSolution(SolutionPath_, table.Count);
        const TSolutionCheck check =
            CheckSolution(table, solution, capacity, *RoundingNamed(Rounding_));
        std::fputs((Json_ ? CheckJson(check) : CheckTable(check)).c_str(), stdout);
        return check.Valid() ? Done : Failed;
    }

private:
    TInstanceArguments Instance_;
    std::string SolutionPath_;
    TIntegerArgument Capacity_;
    std::string Rounding_ = "nint";
    bool Json_ = false;
};

} // namespace

std::unique_ptr<TCommand> NewCheckCommand() {
    return std::make_unique<TCheckCommand>();
}

} // namespace geninst::cli
