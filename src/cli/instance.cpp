/*
 * Defines the command that draws an instance's points, supplying its base class with the
 * arguments, the drawing step and the picture's name; the base drives the rest.
 */
#include "cli/instance.h"

#include "cli/plotcommand.h"
#include "plot/plotcommands.h"

namespace geninst::cli {

namespace {

constexpr TArgument InstanceArguments[] = {PresetNameArgument, AArgument,          BArgument,
                                           NoWaitArgument,     PlotOutputArgument, VerboseArgument};

class TInstanceCommand : public TPlotCommand {
public:
    TArguments Arguments() const override { return InstanceArguments; }

protected:
    // The given arguments go unused, since A and B alone decide what is drawn.
    void Show(TCommandLineHost& host, const TGivenArguments&, int32_t A, int32_t B) override {
        ShowInstance(host, A, B);
    }
    const char* PictureName() const override { return "courbe"; }
};

} // namespace

std::unique_ptr<TCommand> NewInstanceCommand() {
    return std::make_unique<TInstanceCommand>();
}

} // namespace geninst::cli
