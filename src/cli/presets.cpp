/*
 * Prints a line for each entry of Presets with its name, its A and B and its instance file's name,
 * reading no arguments and needing no program folder.
 */
#include "cli/presets.h"

#include "instance/instancefile.h"
#include "instance/presets.h"

namespace geninst::cli {

namespace {

class TPresetsCommand : public TCommand {
public:
    TArguments Arguments() const override { return {}; }
    bool WorksInProgramFolder() const override { return false; }

    int Run(TCommandLineHost& host, const TGivenArguments&) override {
        for (std::size_t i = 0; i < Presets.size(); ++i) {
            const TPreset& preset = Presets[i];
            // The number given to InstanceFileName counts from 1, so the first entry gets 1:
            // reordering Presets changes these file names.
            host.Out() << preset.Name << "  A=" << preset.A << "  B=" << preset.B << "  "
                       << InstanceFileName(preset.A, preset.B, static_cast<uint8_t>(i + 1)) << '\n';
        }
        return Done;
    }
};

} // namespace

std::unique_ptr<TCommand> NewPresetsCommand() {
    return std::make_unique<TPresetsCommand>();
}

} // namespace geninst::cli
