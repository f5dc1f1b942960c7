// The arguments that choose an instance, shared by the commands: a preset
// name, or --a and --b (and, where the command takes it, --preset).
#pragma once

#include "cli/arguments.h"
#include "instance/cvrpinstance.h"

#include <cstdint>
#include <string>

namespace geninst::cli {

inline constexpr TArgument PresetNameArgument{.Name = "PRESET",
                                              .ValueName = "",
                                              .Description =
                                                  "H1 to H5 (any case), or else --a and --b",
                                              .Kind = TArgumentKind::Positional,
                                              .Usage = TUsageMark::Or};
// PRESET of the commands that work on any instance file as well.
inline constexpr TArgument PresetOrFileArgument{
    .Name = "PRESET",
    .ValueName = "",
    .Description = "H1 to H5 (any case), or the path of a CVRP instance file (TSPLIB layout, "
                   "EUC_2D), or else --a and --b",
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
    std::string File;   // an instance file's path, for the commands that take one
};

// The choice that PRESET, --a, --b and, when `withPresetNumber`, --preset
// make; raises TUsageError, and for A or B outside 0 to `pointLimit` (the
// command's PointLimit()) the range failure of every command, before any
// command runs. B is converted before A, as the window does.
TInstanceChoice InstanceChoice(const TGivenArguments& given, bool withPresetNumber,
                               int32_t pointLimit = MaxPoints);
// The same for the commands whose PRESET (PresetOrFileArgument) may name an
// instance file instead: a word that is no preset's name and names
// something that is there.
TInstanceChoice InstanceOrFileChoice(const TGivenArguments& given, int32_t pointLimit);

// The instance of the choice: the family's points, or the file's whole
// instance. The family's points beyond +-300 are counted to `host`.
TCvrpInstance ChosenInstance(THost& host, const TInstanceChoice& choice);

} // namespace geninst::cli
