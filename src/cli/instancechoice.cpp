#include "cli/instancechoice.h"

#include "cli/command.h"
#include "instance/presets.h"
#include "textfiles/numbertext.h"

#include <algorithm>
#include <cctype>

namespace geninst::cli {

namespace {

// The window's integer syntax: leading blanks, decimal or hexadecimal, 32 bits.
int32_t IntegerOf(const CLI::Option& option, const std::string& text) {
    const std::size_t start = text.find_first_not_of(' ');
    int32_t value = 0;
    if (start == std::string::npos ||
        ParseIntegerToken(std::string_view(text).substr(start), value) != TTokenResult::Ok)
        throw TUsageError{option.get_name() +
                          " takes an integer from -2147483648 to 2147483647, not '" + text + "'"};
    return value;
}

} // namespace

void TInstanceArguments::Define(CLI::App& command, bool withPresetNumber) {
    PresetNameOption_ =
        command.add_option("PRESET", PresetName_, "H1 to H5 (any case), or else --a and --b")
            ->type_name("");
    AOption_ = command.add_option("--a", A_, "points on each circle (with --b)")->type_name("A");
    BOption_ = command.add_option("--b", B_, "number of circles (with --a)")->type_name("B");
    if (withPresetNumber) {
        PresetNumberOption_ =
            command
                .add_option("--preset", PresetNumber_,
                            "preset number 0 to 255 (with --a and --b; default 0): 1 to 5 take "
                            "that preset's data line and reference value")
                ->type_name("N");
    }
    for (CLI::Option* option : {PresetNameOption_, AOption_, BOption_, PresetNumberOption_})
        if (option) option->multi_option_policy(CLI::MultiOptionPolicy::Throw);
}

TInstanceChoice TInstanceArguments::Choice() const {
    // Checked here, after the parser has refused what it does not know.
    const bool withPresetNumber = PresetNumberOption_ && PresetNumberOption_->count() > 0;
    if (PresetNameOption_->count() > 0) {
        for (const CLI::Option* option : {AOption_, BOption_, PresetNumberOption_})
            if (option && option->count() > 0)
                throw TUsageError{"give a preset name or " + option->get_name() + ", not both"};
        for (std::size_t i = 0; i < Presets.size(); ++i) {
            const std::string_view preset = Presets[i].Name;
            if (std::equal(PresetName_.begin(), PresetName_.end(), preset.begin(), preset.end(),
                           [](char a, char b) { return std::toupper(a) == std::toupper(b); }))
                return {Presets[i].A, Presets[i].B, static_cast<uint8_t>(i + 1)};
        }
        throw TUsageError{"unknown preset '" + PresetName_ + "' (H1 to H5)"};
    }
    if (AOption_->count() == 0 && BOption_->count() == 0)
        throw TUsageError{"give a preset name, or both --a and --b"};
    if (AOption_->count() == 0) throw TUsageError{"--b needs --a"};
    if (BOption_->count() == 0) throw TUsageError{"--a needs --b"};
    TInstanceChoice choice;
    choice.B = IntegerOf(*BOption_, B_);
    choice.A = IntegerOf(*AOption_, A_);
    if (withPresetNumber) {
        const int32_t number = IntegerOf(*PresetNumberOption_, PresetNumber_);
        if (number < 0 || number > 255) throw TUsageError{"--preset takes a number from 0 to 255"};
        choice.Preset = static_cast<uint8_t>(number);
    }
    return choice;
}

} // namespace geninst::cli
