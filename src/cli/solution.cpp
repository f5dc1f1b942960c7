#include "cli/solution.h"

#include "cli/plotcommand.h"
#include "cli/shownpath.h"
#include "plot/plotcommands.h"
#include "vrplib/solutionfile.h"

namespace geninst::cli {

namespace {

class TSolutionCommand : public TPlotCommand {
public:
    void Define(CLI::App& command) override {
        TPlotCommand::Define(command);
        Sol_ = command
                   .add_option("--sol", SolPath_,
                               "first replace Solution.txt with the routes of a solution "
                               "(CVRPLIB routes or a TSPLIB tour file), each from the depot "
                               "and back")
                   ->type_name("FILE");
    }

protected:
    void Show(TCommandLineHost& host, int32_t A, int32_t B) override {
        if (Sol_->count() > 0) {
            const std::string previous = WriteSolutionFileFrom(host, A, B, SolPath_);
            if (!previous.empty())
                SayProblem(host.Err(),
                           "the Solution.txt replaced is kept as " + ShownPath(previous));
        }
        ShowSolution(host, A, B);
    }
    const char* PictureName() const override { return "Solution"; }

private:
    std::string SolPath_;
    CLI::Option* Sol_ = nullptr;
};

} // namespace

std::unique_ptr<TCommand> NewSolutionCommand() {
    return std::make_unique<TSolutionCommand>();
}

} // namespace geninst::cli
