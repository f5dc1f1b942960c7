#include "cli/solution.h"

#include "cli/plotcommand.h"
#include "plot/plotcommands.h"

namespace geninst::cli {

namespace {

class TSolutionCommand : public TPlotCommand {
protected:
    void Show(THost& host, int32_t A, int32_t B) override { ShowSolution(host, A, B); }
    const char* PictureName() const override { return "Solution"; }
};

} // namespace

std::unique_ptr<TCommand> NewSolutionCommand() {
    return std::make_unique<TSolutionCommand>();
}

} // namespace geninst::cli
