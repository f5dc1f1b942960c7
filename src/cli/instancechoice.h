// The arguments that choose an instance, shared by the commands: a preset
// name, or --a and --b (and, where the command takes it, --preset).
#pragma once

#include "cli/arguments.h"
#include "cli/output.h"
#include "instance/pointset.h"

#include <cstdint>

namespace geninst::cli {

inline constexpr TArgument PresetNameArgument{.Name = "PRESET",
                                              .ValueName = "",
                                              .Description =
                                                  "H1 to H5 (any case), or else --a and --b",
                                              .Kind = TArgumentKind::Positional,
                                              .Usage = TUsageMark::Or};
inline constexpr TArgument AArgument{.Name = "--a",
                                     .ValueName = "A",
                                     .Description = "points on each circle (with --b)",
                                     .Usage = TUsageMark::Required};
inline constexpr TArgument BArgument{.Name = "--b",
                                     .ValueName = "B",
                                     .Description = "number of circles (with --a)",
                                     .Usage = TUsageMark::Required};
inline constexpr TArgument PresetNumberArgument{
    .Name = "--preset",
    .ValueName = "N",
    .Description = "preset number 0 to 255 (with --a and --b; default 0): 1 to 5 take that "
                   "preset's data line and reference value"};

struct TInstanceChoice {
    int32_t A = 0;
    int32_t B = 0;
    uint8_t Preset = 0; // 1 to 5 for H1 to H5; any number 0 to 255 by --preset
};

// The choice that PRESET, --a, --b and, when `withPresetNumber`, --preset
// make; raises TUsageError, and for A or B outside 0 to `pointLimit` (the
// command's PointLimit()) the range failure of every command, before any
// command runs. B is converted before A, as the window does.
TInstanceChoice InstanceChoice(const TGivenArguments& given, bool withPresetNumber,
                               int32_t pointLimit = MaxPoints);

// Says on `err` how many of the points lie outside -300..300, in one line;
// nothing when none does.
void SayPointsOutsideFrame(TOutputText& err, std::span<const TInstancePoint> points);

} // namespace geninst::cli
