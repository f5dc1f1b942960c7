// Integer and real text, the truncation of coordinates, and the syntax of
// number tokens. Nothing here depends on the C library's locale.
#pragma once

#include "base/regionalsettings.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace geninst {

// Longest number tokens that a text file read takes.
constexpr std::size_t MaxIntegerTokenLength = 32;
constexpr std::size_t MaxRealTokenLength = 64;

std::string IntegerText(int32_t value);

// The same text written at `out`, which has room for IntegerTextLength
// bytes; returns its end.
constexpr std::size_t IntegerTextLength = 11; // "-2147483648"
char* WriteIntegerText(char* out, int32_t value);

// General form, 15 significant digits, with the regional decimal separator.
std::string RealText(double value, const TRegionalSettings& settings);

// The longest text of RealText: "-d.ddddddddddddddE-324".
constexpr std::size_t MaxRealTextLength = 22;

// The same text written at `out`, which has room for MaxRealTextLength
// bytes; returns its end. For loops that write many numbers.
char* WriteRealText(char* out, double value, const TRegionalSettings& settings);

// The same text by the 18-digit conversion for every value, without the
// quicker ways to the digits of short decimals: what those are held to.
char* WriteRealTextByConversion(char* out, double value, const TRegionalSettings& settings);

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

// The plain form that nearly every real token has: an optional sign, digits
// and at most one point, at most 19 digits making a whole number up to 2^53,
// at most 22 of them after the point. Reads it from the start of `text` and
// returns how many bytes it took, or 0 when `text` does not start so. Those
// bytes are a whole token only if the token ends after them; the value is
// then the one ParseRealToken gives.
std::size_t ParsePlainRealStart(std::string_view text, double& value);

// The same plain form (an optional sign, digits, at most one point) at the
// start of `text`, when it has at most 15 significant digits, written as
// RealText writes its value, but straight from its digits: such a decimal
// comes back from the 15-digit text as the same digits. Writes at `out`,
// which has room for PlainRealTextRoom bytes, and moves `out` past the text.
// Returns how many bytes of `text` it took; 0 when `text` does not start so,
// or when the value needs the scientific form (a magnitude below 0.0001 or
// of 10^15 and more), which the conversion writes. Those bytes are a whole
// token only if the token ends after them.
std::size_t PlainRealText(std::string_view text, char separator, char*& out);

// It writes the digits as it reads them, eight at a time: up to eight bytes
// more than a token.
constexpr std::size_t PlainRealTextRoom = MaxRealTokenLength + 8;
static_assert(PlainRealTextRoom >= MaxRealTextLength);

// The usual lines of a list of points, converted from the start of `text`
// as long as they are so: "X Y", each a decimal that PlainRealText writes
// from its own digits, here an optional "-", digits from a nonzero one, a
// point and digits; one blank between them, CR LF or LF after them, the
// line within 32 bytes. Writes at `out`, line after line, the two texts with
// one blank between them and CR LF after, as reading and writing the line
// token by token would, and moves `out` past them. A line is taken only
// while `text` holds PlainPointLineWindow bytes from its start on and
// `outEnd` leaves PlainPointLineRoom bytes at `out`. Returns how many bytes
// of `text` it took: whole lines.
std::size_t PlainPointLines(std::string_view text, char separator, char*& out, const char* outEnd);

constexpr std::size_t PlainPointLineWindow = 64;
constexpr std::size_t PlainPointLineRoom = 72;

} // namespace geninst
