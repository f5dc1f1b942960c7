/*
 * Plots Solution.txt, replacing it first when --sol gives a solver's solution. TPlotCommand::Run
 * drives it: it calls Show after LockPlots, so the replacement comes under the same lock as the
 * plot, and then uses PictureName to find the pictures to check, copy and print.
 */
#include "cli/solution.h"

#include "cli/plotcommand.h"
#include "cli/shownpath.h"
#include "cli/solutionpoints.h"
#include "plot/plotcommands.h"

namespace geninst::cli {

namespace {

constexpr TArgument Sol{
    .Name = "--sol",
    .ValueName = "FILE",
    .Description = "first replace Solution.txt with the routes of a solution (CVRPLIB routes or "
                   "a TSPLIB tour file), each from the depot and back"};

constexpr TArgument SolutionArguments[] = {
    PresetNameArgument, AArgument,       BArgument, NoWaitArgument,
    PlotOutputArgument, VerboseArgument, Sol,
};

class TSolutionCommand : public TPlotCommand {
public:
    TArguments Arguments() const override { return SolutionArguments; }

protected:
    void Show(TCommandLineHost& host, const TGivenArguments& given, int32_t A, int32_t B) override {
        if (given.Given(Sol)) {
            // Done before ShowSolution so that the plot shows the new routes. An empty result
            // means there is no kept file to tell the user about.
            const std::string previous =
                WriteSolutionFileFrom(host, A, B, given.Value(Sol), host.Started());
            if (!previous.empty())
                SayProblem(host.Err(),
                           "the Solution.txt replaced is kept as " + ShownPath(previous));
        }
        ShowSolution(host, A, B);
    }
    // Run adds the folder and the endings, as in tmp/Solution.png.
    const char* PictureName() const override { return "Solution"; }
};

} // namespace

std::unique_ptr<TCommand> NewSolutionCommand() {
    return std::make_unique<TSolutionCommand>();
}

} // namespace geninst::cli
