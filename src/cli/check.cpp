#include "cli/check.h"

#include "cli/instancechoice.h"
#include "cli/positiveinteger.h"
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
        command.add_option("--capacity", Capacity_, "the vehicles' capacity")
            ->type_name("Q")
            ->required()
            ->check(PositiveInteger());
        command
            .add_option("--rounding", Rounding_,
                        "an arc's cost: nint (nearest integer, the default), exact (nearest "
                        "integer to 1000 times the length) or none (the length)")
            ->type_name("RULE")
            ->check(CLI::IsMember({"nint", "exact", "none"}));
        command.add_flag("--json", Json_, "one JSON object for scripts instead of the table");
    }

    int Run(TCommandLineHost& host) override {
        const TInstanceChoice choice = Instance_.Choice();
        TPointTable table;
        GenerateInstancePoints(host, table, choice.A, choice.B);
        const TCvrpSolution solution = ReadCvrpSolution(SolutionPath_, table.Count);
        const TSolutionCheck check =
            CheckSolution(table, solution, Capacity_, *RoundingNamed(Rounding_));
        std::fputs((Json_ ? CheckJson(check) : CheckTable(check)).c_str(), stdout);
        return check.Valid() ? Done : Failed;
    }

private:
    TInstanceArguments Instance_;
    std::string SolutionPath_;
    int32_t Capacity_ = 0;
    std::string Rounding_ = "nint";
    bool Json_ = false;
};

} // namespace

std::unique_ptr<TCommand> NewCheckCommand() {
    return std::make_unique<TCheckCommand>();
}

} // namespace geninst::cli
