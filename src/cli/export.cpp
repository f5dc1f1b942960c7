#include "cli/export.h"

#include "cli/instancechoice.h"
#include "cli/integerargument.h"
#include "cli/output.h"
#include "textfiles/pendingfile.h"
#include "vrplib/vrpfile.h"

namespace geninst::cli {

namespace {

#ifdef _WIN32
constexpr const char* OutputHelp = "write FILE (folders made as needed; default: "
                                   "DIR\\Data\\Fendru_H_<preset>_Instance_<A>_<B>.vrp)";
#else
constexpr const char* OutputHelp =
    "write FILE (folders made as needed; default: DIR/Data/Fendru_H_<preset>_Instance_<A>_<B>.vrp)";
#endif

constexpr TArgument Capacity{.Name = "--capacity",
                             .ValueName = "Q",
                             .Description = "the vehicles' capacity, at least the largest demand",
                             .Required = true};
constexpr TArgument Vehicles{.Name = "--vehicles",
                             .ValueName = "K",
                             .Description = "write a VEHICLES line with K (left out without it)"};
constexpr TArgument Output{.Name = "--output", .ValueName = "FILE", .Description = OutputHelp};

constexpr TArgument ExportArguments[] = {
    PresetNameArgument, AArgument, BArgument, PresetNumberArgument, Capacity, Vehicles, Output,
};

class TExportCommand : public TCommand {
public:
    TArguments Arguments() const override { return ExportArguments; }
    int32_t PointLimit() const override { return MaxFamilyPoints; }

    int Run(TCommandLineHost& host, const TGivenArguments& given) override {
        const TInstanceChoice choice = InstanceChoice(given, true, PointLimit());
        TVrpOptions options;
        options.Capacity = IntegerValue(given, Capacity, 1);
        if (given.Given(Vehicles)) options.Vehicles = IntegerValue(given, Vehicles, 1);
        const bool output = given.Given(Output);
        const std::string path =
            output ? given.Value(Output) : VrpFilePath(host, choice.A, choice.B, choice.Preset);
        // Folders are made for a path the user names, never in the program folder.
        if (output) MakeFoldersFor(path);
        const std::vector<TInstancePoint> points = FamilyPoints(choice.A, choice.B);
        SayPointsOutsideFrame(host.Err(), points);
        ExportVrpFile(host, path, choice.A, choice.B, choice.Preset, points, options);
        PrintPath(host.Out(), path);
        return Done;
    }
};

} // namespace

std::unique_ptr<TCommand> NewExportCommand() {
    return std::make_unique<TExportCommand>();
}

} // namespace geninst::cli
