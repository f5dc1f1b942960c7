/*
 * Turns a preset word, or --a and --b, into the instance to work on. Both public choosers share
 * one routine and differ in the preset argument they pass, which also decides whether a file path
 * is accepted. The result carries either a path or the two sides with a preset number, and
 * ChosenInstance reads the file or builds the family's points accordingly.
 */
#include "cli/instancechoice.h"

#include "cli/command.h"
#include "cli/integerargument.h"
#include "instance/pointset.h"
#include "instance/presets.h"
#include "platform/file.h"
#include "vrplib/instancereader.h"

#include <algorithm>
#include <cctype>

namespace geninst::cli {

namespace {

TInstanceChoice Choice(const TGivenArguments& given, bool withPresetNumber,
                       const TArgument& presetArgument, int32_t pointLimit) {
    // Compared by address, because both preset arguments have the name "PRESET"; a copy of
    // PresetOrFileArgument would not be recognised.
    const bool takesFile = &presetArgument == &PresetOrFileArgument;
    const bool a = given.Given(AArgument), b = given.Given(BArgument);
    const bool presetNumber = withPresetNumber && given.Given(PresetNumberArgument);
    if (given.Given(presetArgument)) {
        if (a || b || presetNumber)
            throw TUsageError{std::string("give a preset name or ") +
                              (a   ? "--a"
                               : b ? "--b"
                                   : "--preset") +
                              ", not both"};
        const std::string& name = given.Value(presetArgument);
        // Preset numbers count from 1, so a match at index 2 gives number 3.
        for (std::size_t i = 0; i < Presets.size(); ++i) {
            const std::string_view preset = Presets[i].Name;
            if (std::equal(name.begin(), name.end(), preset.begin(), preset.end(),
                           [](char x, char y) { return std::toupper(x) == std::toupper(y); }))
                return {Presets[i].A, Presets[i].B, static_cast<uint8_t>(i + 1), {}};
        }
        if (!takesFile) throw TUsageError{"unknown preset '" + name + "' (H1 to H5)"};
        // Preset names are tried first, so a file called h1 has to be given as ./h1.
        if (name.empty() || !platform::IsThere(name))
            throw TUsageError{"unknown preset '" + name + "', and no file of that name"};
        TInstanceChoice choice;
        choice.File = name;
        return choice;
    }
    if (!a && !b) throw TUsageError{"give a preset name, or both --a and --b"};
    if (!a) throw TUsageError{"--b needs --a"};
    if (!b) throw TUsageError{"--a needs --b"};
    TInstanceChoice choice;
    // When both values are malformed, the error names --b, as its conversion throws first.
    choice.B = IntegerValue(given, BArgument);
    choice.A = IntegerValue(given, AArgument);
    if (presetNumber)
        choice.Preset = static_cast<uint8_t>(IntegerValue(given, PresetNumberArgument, 0, 255));
    CheckInstanceSides(choice.A, choice.B, pointLimit);
    return choice;
}

} // namespace

TInstanceChoice InstanceChoice(const TGivenArguments& given, bool withPresetNumber,
                               int32_t pointLimit) {
    return Choice(given, withPresetNumber, PresetNameArgument, pointLimit);
}

TInstanceChoice InstanceOrFileChoice(const TGivenArguments& given, int32_t pointLimit) {
    return Choice(given, false, PresetOrFileArgument, pointLimit);
}

TCvrpInstance ChosenInstance(THost& host, const TInstanceChoice& choice) {
    // An empty path means a family choice, which is why an empty name is refused above.
    if (!choice.File.empty()) return ReadCvrpInstance(choice.File);
    return FamilyInstance(host, choice.A, choice.B, choice.Preset);
}

} // namespace geninst::cli
