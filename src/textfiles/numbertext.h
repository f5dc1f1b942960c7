// Integer and real text, the truncation of coordinates, and the syntax of
// number tokens. Nothing here depends on the C library's locale.
#pragma once

#include "textfiles/regional.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace geninst {

// Longest number tokens that a text file read takes.
constexpr std::size_t MaxIntegerTokenLength = 32;
constexpr std::size_t MaxRealTokenLength = 64;

std::string IntegerText(int32_t value);

// General form, 15 significant digits, with the regional decimal separator.
std::string RealText(double value, const TRegionalSettings& settings);

// Cuts toward zero to a multiple of 0.0001.
double TruncateTo4Decimals(double value);

// Converts a text of the window: leading blanks, then an integer, nothing
// after it. Raises TConversionError.
int32_t TextToInteger(std::string_view text);

enum class TTokenResult { Ok, Invalid, Overflow };

// The integer syntax (decimal or hexadecimal, 32-bit) for a whole token.
TTokenResult ParseIntegerToken(std::string_view token, int32_t& value);

// The real syntax (point as decimal separator, optional exponent).
TTokenResult ParseRealToken(std::string_view token, double& value);

} // namespace geninst
