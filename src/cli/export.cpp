#include "cli/export.h"

#include "cli/instancechoice.h"
#include "cli/positiveinteger.h"
#include "vrplib/vrpfile.h"

#include <cstdio>

namespace geninst::cli {

namespace {

class TExportCommand : public TCommand {
public:
    void Define(CLI::App& command) override {
        Instance_.Define(command, true);
        command
            .add_option("--capacity", Capacity_,
                        "the vehicles' capacity, at least the largest demand")
            ->type_name("Q")
            ->required()
            ->check(PositiveInteger());
        Vehicles_ = command
                        .add_option("--vehicles", VehicleCount_,
                                    "write a VEHICLES line with K (left out without it)")
                        ->type_name("K")
                        ->check(PositiveInteger());
        Output_ = command
                      .add_option("--output", OutputPath_,
                                  "write FILE (default: "
                                  "DIR/Data/Fendru_H_<preset>_Instance_<A>_<B>.vrp)")
                      ->type_name("FILE");
    }

    int Run(TCommandLineHost& host) override {
        const TInstanceChoice choice = Instance_.Choice();
        TVrpOptions options;
        options.Capacity = Capacity_;
        if (Vehicles_->count() > 0) options.Vehicles = VehicleCount_;
        const std::string path = Output_->count() > 0
                                     ? OutputPath_
                                     : VrpFilePath(host, choice.A, choice.B, choice.Preset);
        ExportVrpFile(host, path, choice.A, choice.B, choice.Preset, options);
        std::printf("%s\n", path.c_str());
        return Done;
    }

private:
    TInstanceArguments Instance_;
    int32_t Capacity_ = 0;
    int32_t VehicleCount_ = 0;
    std::string OutputPath_;
    CLI::Option* Vehicles_ = nullptr;
    CLI::Option* Output_ = nullptr;
};

} // namespace

std::unique_ptr<TCommand> NewExportCommand() {
    return std::make_unique<TExportCommand>();
}

} // namespace geninst::cli
