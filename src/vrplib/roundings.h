// The ways an arc's length becomes its cost, each with the name that the
// tools using it give it, what it does, and the unit of its costs.
#pragma once

namespace geninst {

enum class TRounding {
    Nint,   // TSPLIB's nearest integer, floor(d + 0.5): halves away from zero
    Round,  // the nearest integer, halves to even
    Trunc,  // the integer part of d
    Dimacs, // the integer part of 10 d: a cost in tenths
    Exact,  // the nearest integer to 1000 d, halves to even
    None,   // d itself
};

// The texts are held whole, not pointed to, so that the table needs no
// mending when the program is loaded.
struct TRoundingName {
    TRounding Rounding;
    char Name[8];
    char Meaning[40];
    // The unit of a cost when it is not the distance's; empty otherwise.
    char Unit[16];
};

// Every rounding, in the order the help lists them.
inline constexpr TRoundingName RoundingNames[] = {
    {TRounding::Nint, "nint", "nearest integer, halves up: TSPLIB", ""},
    {TRounding::Round, "round", "nearest integer, halves to even", ""},
    {TRounding::Trunc, "trunc", "the length cut to an integer", ""},
    {TRounding::Dimacs, "dimacs", "10 times the length, cut to an integer", "tenths"},
    {TRounding::Exact, "exact", "1000 times the length, halves to even", "thousandths"},
    {TRounding::None, "none", "the length", ""},
};

} // namespace geninst
