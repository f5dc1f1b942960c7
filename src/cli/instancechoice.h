// The arguments that choose an instance, shared by the commands: a preset
// name, or --a and --b (and, where the command takes it, --preset).
#pragma once

#include "cli/integerargument.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>

namespace geninst::cli {

struct TInstanceChoice {
    int32_t A = 0;
    int32_t B = 0;
    uint8_t Preset = 0; // 1 to 5 for H1 to H5; any number 0 to 255 by --preset
};

class TInstanceArguments {
public:
    // Declares PRESET, --a, --b and, when `withPresetNumber`, --preset.
    void Define(CLI::App& command, bool withPresetNumber);
    // The choice made; raises TUsageError, and for A or B outside 0 to 500
    // the range failure of every command, before any command runs. B is
    // converted before A, as the window does.
    TInstanceChoice Choice() const;

private:
    std::string PresetName_;
    CLI::Option* PresetNameOption_ = nullptr;
    TIntegerArgument A_, B_, PresetNumber_;
    bool WithPresetNumber_ = false;
};

} // namespace geninst::cli
