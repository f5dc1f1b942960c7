// How the commands that cost a solution round its arcs: the option, with the
// checker's names, and nint when it is not given.
#pragma once

#include "cli/arguments.h"
#include "vrplib/checker.h"

namespace geninst::cli {

inline constexpr TArgument RoundingArgument{
    .Name = "--rounding",
    .ValueName = "RULE",
    .Description = "an arc's cost: nint (nearest integer, halves up: TSPLIB, the default), round "
                   "(nearest integer, halves to even), exact (1000 times the length, halves to "
                   "even) or none (the length)",
    .Choices = "nint,round,exact,none"};

// The parser has held the value to the choices.
inline TRounding RoundingValue(const TGivenArguments& given) {
    return given.Given("--rounding") ? *RoundingNamed(given.Value("--rounding")) : TRounding::Nint;
}

} // namespace geninst::cli
