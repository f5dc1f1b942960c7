// How the commands that cost a solution round its arcs: the option, with the
// checker's names, and nint when it is not given.
#pragma once

#include "cli/arguments.h"
#include "vrplib/checker.h"

#include <cstddef>
#include <iterator>

namespace geninst::cli {

namespace rounding_text {

// A text put together at compile time and kept with the program as a C
// string (a std::string that outlives the constant evaluation is beyond
// some of the compilers we build with). A text too long for it does not
// compile.
struct TText {
    char Chars[384]{};
    std::size_t Size = 0;
    constexpr TText& operator+=(const char* text) {
        while (*text != '\0')
            Chars[Size++] = *text++;
        return *this;
    }
};

// "nint,round,exact,none"
constexpr TText Choices() {
    TText text;
    for (const TRoundingName& named : RoundingNames)
        (text += text.Size == 0 ? "" : ",") += named.Name;
    return text;
}

constexpr TText Description() {
    TText text;
    text += "an arc's cost: ";
    constexpr std::size_t last = std::size(RoundingNames) - 1;
    for (std::size_t i = 0; i <= last; ++i) {
        text += i == 0 ? "" : i == last ? " or " : ", ";
        ((text += RoundingNames[i].Name) += " (") += RoundingNames[i].Meaning;
        text += RoundingNames[i].Rounding == TRounding::Nint ? ", the default)" : ")";
    }
    return text;
}

inline constexpr TText KeptChoices = Choices();
inline constexpr TText KeptDescription = Description();

} // namespace rounding_text

inline constexpr TArgument RoundingArgument{.Name = "--rounding",
                                            .ValueName = "RULE",
                                            .Description = rounding_text::KeptDescription.Chars,
                                            .Choices = rounding_text::KeptChoices.Chars};

// The parser has held the value to the choices.
inline TRounding RoundingValue(const TGivenArguments& given) {
    return given.Given(RoundingArgument) ? *RoundingNamed(given.Value(RoundingArgument))
                                         : TRounding::Nint;
}

} // namespace geninst::cli
