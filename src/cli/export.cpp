#include "cli/export.h"

#include "cli/instancechoice.h"
#include "cli/integerargument.h"
#include "cli/output.h"
#include "cli/shownpath.h"
#include "vrplib/vrpfile.h"

namespace geninst::cli {

namespace {

class TExportCommand : public TCommand {
public:
    void Define(CLI::App& command) override {
        Instance_.Define(command, true);
        Capacity_
            .Define(command, "--capacity", "the vehicles' capacity, at least the largest demand",
                    "Q")
            ->required();
        Vehicles_.Define(command, "--vehicles",
                         "write a VEHICLES line with K (left out without it)", "K");
        Output_ =
            command
                .add_option("--output", OutputPath_,
                            "write FILE (default: " +
                                ShownPath("DIR/Data/Fendru_H_<preset>_Instance_<A>_<B>.vrp") + ")")
                ->type_name("FILE");
    }

    int Run(TCommandLineHost& host) override {
        const TInstanceChoice choice = Instance_.Choice();
        TVrpOptions options;
        options.Capacity = Capacity_.Value(1);
        if (Vehicles_.Given()) options.Vehicles = Vehicles_.Value(1);
        const std::string path = Output_->count() > 0
                                     ? OutputPath_
                                     : VrpFilePath(host, choice.A, choice.B, choice.Preset);
        ExportVrpFile(host, path, choice.A, choice.B, choice.Preset, options);
        PrintPath(host.Out(), path);
        return Done;
    }

private:
    TInstanceArguments Instance_;
    TIntegerArgument Capacity_, Vehicles_;
    std::string OutputPath_;
    CLI::Option* Output_ = nullptr;
};

} // namespace

std::unique_ptr<TCommand> NewExportCommand() {
    return std::make_unique<TExportCommand>();
}

} // namespace geninst::cli
