#include "cli/instancechoice.h"

#include "cli/command.h"
#include "instance/pointset.h"
#include "instance/presets.h"

#include <algorithm>
#include <cctype>

namespace geninst::cli {

void TInstanceArguments::Define(CLI::App& command, bool withPresetNumber) {
    PresetNameOption_ =
        command.add_option("PRESET", PresetName_, "H1 to H5 (any case), or else --a and --b")
            ->type_name("")
            ->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    A_.Define(command, "--a", "points on each circle (with --b)", "A");
    B_.Define(command, "--b", "number of circles (with --a)", "B");
    WithPresetNumber_ = withPresetNumber;
    if (withPresetNumber)
        PresetNumber_.Define(command, "--preset",
                             "preset number 0 to 255 (with --a and --b; default 0): 1 to 5 take "
                             "that preset's data line and reference value",
                             "N");
}

TInstanceChoice TInstanceArguments::Choice() const {
    // Checked here, after the parser has refused what it does not know.
    const bool withPresetNumber = WithPresetNumber_ && PresetNumber_.Given();
    if (PresetNameOption_->count() > 0) {
        if (A_.Given() || B_.Given() || withPresetNumber)
            throw TUsageError{"give a preset name or " +
                              (A_.Given()   ? A_
                               : B_.Given() ? B_
                                            : PresetNumber_)
                                  .Name() +
                              ", not both"};
        for (std::size_t i = 0; i < Presets.size(); ++i) {
            const std::string_view preset = Presets[i].Name;
            if (std::equal(PresetName_.begin(), PresetName_.end(), preset.begin(), preset.end(),
                           [](char a, char b) { return std::toupper(a) == std::toupper(b); }))
                return {Presets[i].A, Presets[i].B, static_cast<uint8_t>(i + 1)};
        }
        throw TUsageError{"unknown preset '" + PresetName_ + "' (H1 to H5)"};
    }
    if (!A_.Given() && !B_.Given()) throw TUsageError{"give a preset name, or both --a and --b"};
    if (!A_.Given()) throw TUsageError{"--b needs --a"};
    if (!B_.Given()) throw TUsageError{"--a needs --b"};
    TInstanceChoice choice;
    choice.B = B_.Value();
    choice.A = A_.Value();
    if (withPresetNumber) choice.Preset = static_cast<uint8_t>(PresetNumber_.Value(0, 255));
    CheckInstanceSides(choice.A, choice.B);
    return choice;
}

} // namespace geninst::cli
