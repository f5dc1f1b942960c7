// The usage line that a command's table of arguments makes.
#include "cli/help.h"

#include <gtest/gtest.h>

#include <vector>

namespace geninst::cli {
namespace {

using K = TArgumentKind;
using M = TUsageMark;

// The Or mark sits on the preset alone, and the Required marks on A and B make up the other side.
// Put together as {Preset, A, B} they give "PRESET | --a A --b B", with no brackets.
constexpr TArgument Preset{
    .Name = "PRESET", .ValueName = "", .Description = "", .Kind = K::Positional, .Usage = M::Or};
constexpr TArgument A{.Name = "--a", .ValueName = "A", .Description = "", .Usage = M::Required};
constexpr TArgument B{.Name = "--b", .ValueName = "B", .Description = "", .Usage = M::Required};
constexpr TArgument Dir{
    .Name = "DIR", .ValueName = "", .Description = "", .Kind = K::Positional, .Required = true};
constexpr TArgument Sol{.Name = "--sol", .ValueName = "FILE", .Description = "", .Required = true};
constexpr TArgument Vehicles{.Name = "--vehicles", .ValueName = "K", .Description = ""};
constexpr TArgument Json{.Name = "--json", .ValueName = "", .Description = "", .Kind = K::Flag};
// The choices are split at their commas and shown joined by bars, so the line has "--rule x|y|z"
// and the value name R does not appear.
constexpr TArgument Rule{.Name = "--rule", .ValueName = "R", .Description = "", .Choices = "x,y,z"};
constexpr TArgument NoWait{
    .Name = "--no-wait", .ValueName = "", .Description = "", .Kind = K::Flag};
// Here the exclusion is named by the argument that comes second in its pair. Subtitle below names
// it from the first place, so both directions are covered.
constexpr TArgument Output{
    .Name = "--output", .ValueName = "P", .Description = "", .Excludes = "--no-wait"};
constexpr TArgument Subtitle{
    .Name = "--sub", .ValueName = "T", .Description = "", .Excludes = "--no-sub"};
constexpr TArgument NoSubtitle{
    .Name = "--no-sub", .ValueName = "", .Description = "", .Kind = K::Flag};

// What is printed only when a case fails. Arguments keeps the order of the table, and the order
// counts: {NoWait, Output} share one bracket, while {NoWait, Json, Output} give three, because
// only neighbours are joined.
struct TUsageCase {
    const char* What;
    std::vector<TArgument> Arguments;
    const char* Usage;
};

const TUsageCase UsageCases[] = {
    {"no arguments", {}, "Usage: geninst-cli c\n"},
    {"a required positional", {Dir}, "Usage: geninst-cli c DIR\n"},
    {"a preset or A and B", {Preset, A, B}, "Usage: geninst-cli c PRESET | --a A --b B\n"},
    {"required bare, optional in brackets",
     {Sol, Vehicles, Json},
     "Usage: geninst-cli c --sol FILE [--vehicles K] [--json]\n"},
    {"choices in place of the value", {Rule}, "Usage: geninst-cli c [--rule x|y|z]\n"},
    {"the second excludes the first",
     {NoWait, Output},
     "Usage: geninst-cli c [--no-wait | --output P]\n"},
    {"the first excludes the second",
     {Subtitle, NoSubtitle},
     "Usage: geninst-cli c [--sub T | --no-sub]\n"},
    {"exclusion apart, each in its brackets",
     {NoWait, Json, Output},
     "Usage: geninst-cli c [--no-wait] [--json] [--output P]\n"},
    {"exclusion pairs only two",
     {NoWait, Output, Json},
     "Usage: geninst-cli c [--no-wait | --output P] [--json]\n"},
    {"the or mark before the options",
     {Preset, A, B, NoWait, Output, Vehicles},
     "Usage: geninst-cli c PRESET | --a A --b B [--no-wait | --output P] [--vehicles K]\n"},
};

TEST(UsageLine, IsMadeFromTheTable) {
    // The name "c" is the word that follows geninst-cli in the expected lines.
    const TCommandEntry entry{"c", "", nullptr};
    for (const TUsageCase& c : UsageCases)
        EXPECT_EQ(UsageLine(&entry, c.Arguments), c.Usage) << c.What;
}

} // namespace
} // namespace geninst::cli
