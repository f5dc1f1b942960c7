/*
 * Writes one chosen instance as a CVRP file and prints the path it went to. The argument table
 * serves both the parser and the help, and Run takes its values from the same entries. Run first
 * reads every value, then settles the path, makes folders if the user named the file, writes, and
 * prints the path last.
 */
#include "cli/export.h"

#include "cli/instancechoice.h"
#include "cli/integerargument.h"
#include "cli/output.h"
#include "cli/realargument.h"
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

// Required, so Run reads it without asking first whether it was given, as it does for the optional
// ones.
constexpr TArgument Capacity{.Name = "--capacity",
                             .ValueName = "Q",
                             .Description = "the vehicles' capacity, at least the largest demand",
                             .Required = true};
constexpr TArgument Vehicles{.Name = "--vehicles",
                             .ValueName = "K",
                             .Description = "write a VEHICLES line with K (left out without it)"};
constexpr TArgument MaxDistance{
    .Name = "--max-distance",
    .ValueName = "L",
    .Description = "write a DISTANCE line with L, the route-length limit: a route's length and its "
                   "service times at most L"};
constexpr TArgument ServiceTime{
    .Name = "--service-time",
    .ValueName = "S",
    .Description = "write a SERVICE_TIME line with S, the time of each customer's visit"};
constexpr TArgument Output{.Name = "--output", .ValueName = "FILE", .Description = OutputHelp};

// The order here is the order in the help.
constexpr TArgument ExportArguments[] = {
    PresetNameArgument, AArgument,   BArgument, PresetNumberArgument, Capacity, Vehicles,
    MaxDistance,        ServiceTime, Output,
};

class TExportCommand : public TCommand {
public:
    TArguments Arguments() const override { return ExportArguments; }
    // Run hands this same number to InstanceChoice, so the limit the help states and the one
    // applied cannot drift apart.
    int32_t PointLimit() const override { return MaxFamilyPoints; }

    int Run(TCommandLineHost& host, const TGivenArguments& given) override {
        // The instance and all options are read before any folder or file is made, so a value
        // refused as wrong usage leaves nothing behind on the disk.
        const TInstanceChoice choice = InstanceChoice(given, true, PointLimit());
        TVrpOptions options;
        options.Capacity = IntegerValue(given, Capacity, 1);
        // An option that was not given leaves its field in options as it was constructed; the
        // fields are set only from values on the command line.
        if (given.Given(Vehicles)) options.Vehicles = IntegerValue(given, Vehicles, 1);
        if (given.Given(MaxDistance))
            options.MaxDistance = RealValue(given, MaxDistance, TRealBound::Positive);
        // Zero is allowed here but not for the distance limit: --service-time 0 is accepted,
        // --max-distance 0 is not.
        if (given.Given(ServiceTime))
            options.ServiceTime = RealValue(given, ServiceTime, TRealBound::NotNegative);
        const bool output = given.Given(Output);
        const std::string path =
            output ? given.Value(Output) : VrpFilePath(host, choice.A, choice.B, choice.Preset);
        // Folders are made for a path the user names, never in the program folder.
        if (output) MakeFoldersFor(path);
        ExportVrpFile(host, path, choice.A, choice.B, choice.Preset, options);
        // Reached only when the export raised no failure, so a path on standard output means that
        // the export came to its end.
        PrintPath(host.Out(), path);
        return Done;
    }
};

} // namespace

std::unique_ptr<TCommand> NewExportCommand() {
    return std::make_unique<TExportCommand>();
}

} // namespace geninst::cli
