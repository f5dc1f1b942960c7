// How the commands that cost a solution round its arcs: the option, with the
// checker's names, and nint when it is not given.
#pragma once

#include "cli/arguments.h"
#include "vrplib/checker.h"

#include <algorithm>
#include <array>
#include <string>

namespace geninst::cli {

namespace rounding_text {

// "nint,round,exact,none"
constexpr std::string Choices() {
    std::string text;
    for (const TRoundingName& named : RoundingNames)
        (text += text.empty() ? "" : ",") += named.Name;
    return text;
}

constexpr std::string Description() {
    std::string text = "an arc's cost: ";
    constexpr std::size_t last = std::size(RoundingNames) - 1;
    for (std::size_t i = 0; i <= last; ++i) {
        text += i == 0 ? "" : i == last ? " or " : ", ";
        ((text += RoundingNames[i].Name) += " (") += RoundingNames[i].Meaning;
        text += RoundingNames[i].Rounding == TRounding::Nint ? ", the default)" : ")";
    }
    return text;
}

// The text that `make` returns, kept with the program as a C string.
template <auto make> constexpr auto Kept() {
    std::array<char, make().size() + 1> kept{};
    const std::string text = make();
    std::copy(text.begin(), text.end(), kept.begin());
    return kept;
}

inline constexpr auto KeptChoices = Kept<Choices>();
inline constexpr auto KeptDescription = Kept<Description>();

} // namespace rounding_text

inline constexpr TArgument RoundingArgument{.Name = "--rounding",
                                            .ValueName = "RULE",
                                            .Description = rounding_text::KeptDescription.data(),
                                            .Choices = rounding_text::KeptChoices.data()};

// The parser has held the value to the choices.
inline TRounding RoundingValue(const TGivenArguments& given) {
    return given.Given(RoundingArgument) ? *RoundingNamed(given.Value(RoundingArgument))
                                         : TRounding::Nint;
}

} // namespace geninst::cli
