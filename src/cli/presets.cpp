#include "cli/presets.h"

#include "instance/instancefile.h"
#include "instance/presets.h"

#include <cstdio>

namespace geninst::cli {

namespace {

class TPresetsCommand : public TCommand {
public:
    void Define(CLI::App&) override {}
    bool WorksInProgramFolder() const override { return false; }

    int Run(TCommandLineHost&) override {
        for (std::size_t i = 0; i < Presets.size(); ++i) {
            const TPreset& preset = Presets[i];
            std::printf("%.*s  A=%d  B=%d  %s\n", static_cast<int>(preset.Name.size()),
                        preset.Name.data(), preset.A, preset.B,
                        InstanceFileName(preset.A, preset.B, static_cast<uint8_t>(i + 1)).c_str());
        }
        return Done;
    }
};

} // namespace

std::unique_ptr<TCommand> NewPresetsCommand() {
    return std::make_unique<TPresetsCommand>();
}

} // namespace geninst::cli
