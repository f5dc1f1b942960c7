#include "cli/instancechoice.h"

#include "cli/command.h"
#include "cli/integerargument.h"
#include "instance/pointset.h"
#include "instance/presets.h"

#include <algorithm>
#include <cctype>

namespace geninst::cli {

TInstanceChoice InstanceChoice(const TGivenArguments& given, bool withPresetNumber,
                               int32_t pointLimit) {
    const bool a = given.Given(AArgument), b = given.Given(BArgument);
    const bool presetNumber = withPresetNumber && given.Given(PresetNumberArgument);
    if (given.Given(PresetNameArgument)) {
        if (a || b || presetNumber)
            throw TUsageError{std::string("give a preset name or ") +
                              (a   ? "--a"
                               : b ? "--b"
                                   : "--preset") +
                              ", not both"};
        const std::string& name = given.Value(PresetNameArgument);
        for (std::size_t i = 0; i < Presets.size(); ++i) {
            const std::string_view preset = Presets[i].Name;
            if (std::equal(name.begin(), name.end(), preset.begin(), preset.end(),
                           [](char x, char y) { return std::toupper(x) == std::toupper(y); }))
                return {Presets[i].A, Presets[i].B, static_cast<uint8_t>(i + 1)};
        }
        throw TUsageError{"unknown preset '" + name + "' (H1 to H5)"};
    }
    if (!a && !b) throw TUsageError{"give a preset name, or both --a and --b"};
    if (!a) throw TUsageError{"--b needs --a"};
    if (!b) throw TUsageError{"--a needs --b"};
    TInstanceChoice choice;
    choice.B = IntegerValue(given, BArgument);
    choice.A = IntegerValue(given, AArgument);
    if (presetNumber)
        choice.Preset = static_cast<uint8_t>(IntegerValue(given, PresetNumberArgument, 0, 255));
    CheckInstanceSides(choice.A, choice.B, pointLimit);
    return choice;
}

void SayPointsOutsideFrame(TOutputText& err, std::span<const TInstancePoint> points) {
    const int32_t outside = PointsOutsideFrame(points);
    if (outside == 0) return;
    SayProblem(err, std::to_string(outside) + (outside == 1 ? " point lies" : " points lie") +
                        " outside -300..300");
}

} // namespace geninst::cli
