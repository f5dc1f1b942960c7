#include "textfiles/numbertext.h"

#include "base/failures.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <emmintrin.h>
#include <limits>

namespace geninst {

static_assert(std::numeric_limits<long double>::digits >= 64,
              "the coordinates need long double with a 64-bit significand (x87 extended)");

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::string IntegerText(int32_t value) {
    char buffer[IntegerTextLength];
    return {buffer, WriteIntegerText(buffer, value)};
}

char* WriteIntegerText(char* out, int32_t value) {
    return std::to_chars(out, out + IntegerTextLength, value).ptr;
}

TTokenResult ParseIntegerToken(std::string_view token, int32_t& value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
    std::string_view rest = token.substr(i);

    bool hex = false;
    if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X')) {
        rest.remove_prefix(1), hex = true;
    } else if (rest.starts_with("0x") || rest.starts_with("0X")) {
        rest.remove_prefix(2), hex = true;
    }
    if (rest.empty()) return TTokenResult::Invalid;

    uint64_t magnitude = 0;
    const uint64_t limit = hex ? 0xFFFFFFFFu : (negative ? 2147483648u : 2147483647u);
    for (char c : rest) {
        int digit = hex ? HexDigitValue(c) : (IsDigit(c) ? c - '0' : -1);
        if (digit < 0) return TTokenResult::Invalid;
        magnitude = magnitude * (hex ? 16 : 10) + static_cast<uint64_t>(digit);
        if (magnitude > limit) return TTokenResult::Invalid;
    }
    // A hexadecimal number is a 32-bit pattern; the sign negates that pattern.
    uint32_t bits = static_cast<uint32_t>(magnitude);
    if (negative) bits = 0u - bits;
    value = static_cast<int32_t>(bits);
    return TTokenResult::Ok;
}

namespace {

// The doubles 10^0 to 10^22, all exact.
constexpr double PowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

static_assert(FLT_EVAL_METHOD == 0, "double arithmetic must round to double at each step");

// Copies the digits from `p` on to `out` and returns how many there are:
// eight bytes at a time while eight are left, so up to seven bytes more are
// written.
inline std::size_t CopyDigits(const char* p, const char* end, char* out) {
    static_assert(std::endian::native == std::endian::little);
    constexpr uint64_t Ones = 0x0101010101010101;
    std::size_t count = 0;
    for (; end - p >= 8; p += 8, out += 8, count += 8) {
        uint64_t bytes;
        std::memcpy(&bytes, p, 8);
        std::memcpy(out, &bytes, 8);
        // A byte is a digit when its high half is 3 both as it is and with 6
        // added (0x30 to 0x39). A carry out of a byte comes only from a byte
        // that is no digit, and changes only the bytes after it.
        const uint64_t others = ((bytes & 0xF0 * Ones) ^ 0x30 * Ones) |
                                (((bytes + 0x06 * Ones) & 0xF0 * Ones) ^ 0x30 * Ones);
        if (others != 0) return count + static_cast<std::size_t>(std::countr_zero(others) / 8);
    }
    for (; p != end && IsDigit(*p); ++count)
        *out++ = *p++;
    return count;
}

} // namespace

std::size_t ParsePlainRealStart(std::string_view text, double& value) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* p = begin;
    const bool negative = p != end && *p == '-';
    if (p != end && (*p == '+' || *p == '-')) ++p;
    const char* const first = p;
    uint64_t whole = 0; // wraps beyond 19 digits, which are refused below
    while (p != end && IsDigit(*p))
        whole = whole * 10 + static_cast<uint64_t>(*p++ - '0');
    int fractionDigits = 0;
    bool point = false;
    if (p != end && *p == '.') {
        point = true;
        const char* const fraction = ++p;
        while (p != end && IsDigit(*p))
            whole = whole * 10 + static_cast<uint64_t>(*p++ - '0');
        fractionDigits = static_cast<int>(p - fraction);
    }
    const auto digits = p - first - point;
    if (digits == 0 || digits > 19 || whole > (uint64_t{1} << 53) || fractionDigits > 22) return 0;
    // Both are exact doubles: the division rounds the value once.
    double magnitude = static_cast<double>(whole);
    if (fractionDigits > 0) magnitude /= PowersOfTen[fractionDigits];
    value = negative ? -magnitude : magnitude;
    return static_cast<std::size_t>(p - begin);
}

std::size_t PlainRealText(std::string_view text, char separator, char*& out) {
    // The digits are written as they are read, and the text put right after.
    if (text.empty()) return 0;
    const char* p = text.data();
    const char* const end = p + text.size();
    char* o = out;
    // Without a branch: the sign is as likely as not.
    const int negative = *p == '-';
    *o = '-';
    o += negative;
    p += negative | (*p == '+');
    const char* const first = p;
    while (p != end && *p == '0') // leading zeros count for nothing
        ++p;
    char* const whole = o;
    const std::size_t wholeCopied = CopyDigits(p, end, o);
    p += wholeCopied;
    o += wholeCopied;
    const auto wholeDigits = o - whole;
    if (wholeDigits > 15) return 0; // the scientific form
    const bool point = p != end && *p == '.';
    std::ptrdiff_t significant = wholeDigits;
    if (point) {
        ++p;
        if (wholeDigits == 0) *o++ = '0';
        *o++ = separator;
        char* const fraction = o;
        const std::size_t fractionCopied = CopyDigits(p, end, o);
        p += fractionCopied;
        o += fractionCopied;
        while (o != fraction && o[-1] == '0') // so are trailing zeros
            --o;
        if (o == fraction) {
            --o; // nor is a bare point written
        } else if (wholeDigits > 0) {
            significant += o - fraction;
        } else {
            const char* digit = fraction; // the fraction ends in a nonzero digit
            while (*digit == '0')
                ++digit;
            if (digit - fraction > 3) return 0; // below 0.0001: the scientific form
            significant = o - digit;
        }
    }
    if (p - first == point || significant > 15) return 0; // no digit, or too many
    if (significant == 0) {                               // zero, of either sign
        *out = '0';
        o = out + 1;
    }
    out = o;
    return static_cast<std::size_t>(p - text.data());
}

namespace {

// The 32 bytes of a line's window, a bit for each: bit i for byte i.
struct TLineBits {
    uint32_t NonDigits;
    uint32_t NonzeroDigits;
};

TLineBits LineBits(const char* p) {
    const __m128i zero = _mm_set1_epi8('0');
    uint32_t digits = 0, zeros = 0;
    for (int half = 0; half < 2; ++half) {
        const __m128i value =
            _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * half)), zero);
        const __m128i digit = _mm_cmpeq_epi8(_mm_min_epu8(value, _mm_set1_epi8(9)), value);
        digits |= static_cast<uint32_t>(_mm_movemask_epi8(digit)) << (16 * half);
        zeros |=
            static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(value, _mm_setzero_si128())))
            << (16 * half);
    }
    return {~digits, digits & ~zeros};
}

// A token of a line: its point, the byte after it, and the end of its text,
// trailing zeros dropped, and the point with them when nothing follows it.
struct TShortToken {
    int Point;
    int End;
    int Kept;
};

// Reads the token at `start`, a byte of the window, whose bit and those
// before it are no longer in `nonDigits`, and takes its bits from there: an
// optional "-", digits from a nonzero one, a point and digits, at most 15
// significant digits, ended within the window. False when it is not so.
bool ReadShortToken(const char* p, int start, uint32_t& nonDigits, uint32_t nonzero,
                    TShortToken& token) {
    const int negative = p[start] == '-';
    nonDigits ^= static_cast<uint32_t>(negative) << start;
    const int first = start + negative;
    const int point = std::countr_zero(nonDigits);
    nonDigits &= nonDigits - 1;
    const int end = std::countr_zero(nonDigits); // 32 when the window holds no end
    if (point == first || p[first] == '0' || p[point] != '.' || end == point + 1 || end >= 32)
        return false;
    // The first digit is nonzero: the last nonzero one lies in the token.
    const int last = 31 - std::countl_zero(nonzero & ((uint32_t{1} << end) - 1));
    token = {point, end, last > point ? last + 1 : point};
    return token.Kept - first - (last > point) <= 15;
}

// PlainPointLines for the line at `p`, with PlainPointLineWindow bytes.
std::size_t PlainPointLine(const char* p, char separator, char*& out) {
    const TLineBits bits = LineBits(p);
    uint32_t nonDigits = bits.NonDigits;
    TShortToken x{}, y{};
    if (!ReadShortToken(p, 0, nonDigits, bits.NonzeroDigits, x) || p[x.End] != ' ') return 0;
    nonDigits &= nonDigits - 1; // the blank
    const int yStart = x.End + 1;
    if (yStart >= 32) return 0; // an X of 31 bytes and its blank: no room for Y
    if (!ReadShortToken(p, yStart, nonDigits, bits.NonzeroDigits, y)) return 0;
    std::size_t length = 0;
    if (p[y.End] == '\n') {
        length = static_cast<std::size_t>(y.End) + 1;
    } else if (p[y.End] == '\r' && p[y.End + 1] == '\n') {
        length = static_cast<std::size_t>(y.End) + 2;
    } else {
        return 0;
    }
    // Each token copied with what follows it in the window, its point made
    // the separator, and cut where its text ends.
    char* o = out;
    std::memcpy(o, p, 32);
    o[x.Point] = separator;
    o += x.Kept;
    *o++ = ' ';
    std::memcpy(o, p + yStart, 32);
    o[y.Point - yStart] = separator;
    o += y.Kept - yStart;
    o[0] = '\r';
    o[1] = '\n';
    out = o + 2;
    return length;
}

} // namespace

std::size_t PlainPointLines(std::string_view text, char separator, char*& out, const char* outEnd) {
    const char* p = text.data();
    const char* const end = p + text.size();
    char* o = out;
    while (end - p >= static_cast<std::ptrdiff_t>(PlainPointLineWindow) &&
           outEnd - o >= static_cast<std::ptrdiff_t>(PlainPointLineRoom)) {
        const std::size_t length = PlainPointLine(p, separator, o);
        if (length == 0) break;
        p += length;
    }
    out = o;
    return static_cast<std::size_t>(p - text.data());
}

namespace {

// strtod of a number of the real syntax written without its point (the
// exponent less the count of fraction digits): the locale's decimal
// separator, the one thing of the locale that strtod reads, plays no part.
double StrtodWithoutPoint(std::string_view number) {
    std::string digits;
    int64_t exponent = 0;
    bool fraction = false;
    std::size_t i = 0;
    for (; i < number.size() && number[i] != 'e' && number[i] != 'E'; ++i) {
        if (number[i] == '.') {
            fraction = true;
        } else {
            digits += number[i];
            exponent -= fraction;
        }
    }
    if (i < number.size()) {
        const bool negative = number[++i] == '-';
        if (number[i] == '+' || number[i] == '-') ++i;
        int64_t written = 0;
        for (; i < number.size(); ++i) // far beyond any double's range either way
            written = std::min<int64_t>(written * 10 + (number[i] - '0'), 1000000);
        exponent += negative ? -written : written;
    }
    digits += 'e' + std::to_string(exponent);
    return std::strtod(digits.c_str(), nullptr);
}

} // namespace

TTokenResult ParseRealToken(std::string_view token, double& value) {
    if (!token.empty() && ParsePlainRealStart(token, value) == token.size())
        return TTokenResult::Ok;

    std::size_t i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
    if (i == token.size()) return TTokenResult::Invalid; // a sign alone

    const std::size_t numberStart = i;
    bool digits = false;
    while (i < token.size() && IsDigit(token[i]))
        ++i, digits = true;
    if (i < token.size() && token[i] == '.') {
        ++i;
        while (i < token.size() && IsDigit(token[i]))
            ++i, digits = true;
    }
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
        if (i == token.size() || !IsDigit(token[i])) return TTokenResult::Invalid;
        while (i < token.size() && IsDigit(token[i]))
            ++i;
    }
    if (i != token.size()) return TTokenResult::Invalid;

    double magnitude = 0; // a token without digits, such as "." or "E5", is 0
    if (digits) {
        std::string_view number = token.substr(numberStart);
        auto [end, error] =
            std::from_chars(number.data(), number.data() + number.size(), magnitude);
        if (error == std::errc::result_out_of_range) {
            // from_chars says so at both ends of the range; strtod tells them
            // apart and rounds a tiny value to its nearest double.
            magnitude = StrtodWithoutPoint(number);
            if (std::isinf(magnitude)) return TTokenResult::Overflow;
        } else if (error != std::errc() || end != number.data() + number.size()) {
            return TTokenResult::Invalid;
        }
    }
    value = negative ? -magnitude : magnitude;
    return TTokenResult::Ok;
}

namespace {

// A magnitude written as 0.d1...dk times ten to the Exponent, d1 not zero.
struct TDecimal {
    char Digits[18];
    int Count = 0;
    int Exponent = 0;
};

// Reads what to_chars writes in scientific form: "d.ddde+XX" or "de-XX".
TDecimal FromScientific(const char* text, const char* end) {
    TDecimal decimal;
    const char* p = text;
    for (; p != end && *p != 'e'; ++p)
        if (*p != '.') decimal.Digits[decimal.Count++] = *p;
    if (p == end) return decimal;
    const bool negative = *++p == '-';
    int exponent = 0;
    for (++p; p < end; ++p)
        exponent = exponent * 10 + (*p - '0');
    decimal.Exponent = (negative ? -exponent : exponent) + 1;
    while (decimal.Count > 1 && decimal.Digits[decimal.Count - 1] == '0')
        --decimal.Count;
    return decimal;
}

// "00" to "99".
constexpr auto DigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// A whole number below 10^15 divided by 10^j, 10^j exact: a short decimal
// such as a coordinate read with more than four decimals. When the magnitude
// times 10^j rounds to a whole number m, the magnitude lies within 2^-53 of
// itself of m / 10^j, far less than half a unit in the 15th digit; so both
// roundings of the 18 digits come back to the digits of m, and they are
// written at once.
bool ShortDecimalDigits(double magnitude, TDecimal& decimal) {
    if (!(magnitude >= 1e-3 && magnitude < 1e15)) return false;
    for (int j = 0; j <= 22; ++j) {
        const double scaled = magnitude * PowersOfTen[j];
        if (scaled >= 1e15) return false;
        const auto whole = static_cast<int64_t>(scaled); // signed: one instruction each way
        if (static_cast<double>(whole) != scaled) continue;
        // Its digits two at a time from the last, ending at the middle of a
        // buffer, so that 16 bytes from the first digit on can be copied whole.
        char text[32];
        char* const last = text + 16;
        char* first = last;
        auto rest = static_cast<uint64_t>(whole);
        while (rest > UINT32_MAX) {
            first -= 2;
            std::memcpy(first, &DigitPairs[2 * (rest % 100)], 2);
            rest /= 100;
        }
        // The last nine or ten digits in 32 bits, which divide faster.
        auto low = static_cast<uint32_t>(rest);
        do {
            first -= 2;
            std::memcpy(first, &DigitPairs[2 * (low % 100)], 2);
        } while ((low /= 100) != 0);
        if (*first == '0') ++first; // an odd number of digits
        std::memcpy(decimal.Digits, first, 16);
        decimal.Count = static_cast<int>(last - first);
        decimal.Exponent = decimal.Count - j;
        while (decimal.Count > 1 && decimal.Digits[decimal.Count - 1] == '0')
            --decimal.Count;
        return true;
    }
    return false;
}

// The magnitude taken to 18 significant digits, rounded to nearest, then
// rounded half up to 15, trailing zeros dropped: the rule itself.
TDecimal EighteenDigitsRounded(double magnitude) {
    char text[40];
    const char* end =
        std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 17).ptr;
    TDecimal decimal = FromScientific(text, end);
    if (decimal.Count <= 15) return decimal;
    const bool roundUp = decimal.Digits[15] >= '5';
    decimal.Count = 15;
    if (roundUp) {
        int i = 15;
        while (i > 0 && decimal.Digits[i - 1] == '9')
            --i;
        if (i == 0) { // fifteen nines become 1, one power of ten higher
            decimal.Digits[0] = '1';
            decimal.Count = 1;
            ++decimal.Exponent;
            return decimal;
        }
        ++decimal.Digits[i - 1];
        decimal.Count = i; // the nines after it became zeros
    }
    while (decimal.Count > 1 && decimal.Digits[decimal.Count - 1] == '0')
        --decimal.Count;
    return decimal;
}

// The same digits, a short decimal's found the quicker way.
TDecimal FifteenDigits(double magnitude) {
    TDecimal decimal;
    if (ShortDecimalDigits(magnitude, decimal)) return decimal;
    return EighteenDigitsRounded(magnitude);
}

// The text of a magnitude found by either way to its digits.
char* WriteDecimal(char* out, const TDecimal& decimal, char separator) {
    const char* digits = decimal.Digits;
    const int k = decimal.Count;
    const int exponent = decimal.Exponent;
    if (exponent > 15 || exponent < -3) {
        *out++ = digits[0];
        if (k > 1) {
            *out++ = separator;
            out = std::copy(digits + 1, digits + k, out);
        }
        *out++ = 'E';
        return std::to_chars(out, out + 4, exponent - 1).ptr; // "-324" at most
    }
    if (exponent <= 0) {
        *out++ = '0';
        *out++ = separator;
        out = std::fill_n(out, -exponent, '0');
        return std::copy(digits, digits + k, out);
    }
    out = std::copy(digits, digits + std::min(k, exponent), out);
    if (k < exponent) out = std::fill_n(out, exponent - k, '0');
    if (k > exponent) {
        *out++ = separator;
        out = std::copy(digits + exponent, digits + k, out);
    }
    return out;
}

// The usual value of the files, a whole number W of ten-thousandths from 1
// to below 10^15: every coordinate cut to four decimals, every quantity.
// When the magnitude times 10^4 rounds to W, its 15 digits are W's, as in
// ShortDecimalDigits: the whole part W / 10^4, then the separator and the
// four decimals without their trailing zeros, if any is left. False for any
// other magnitude.
bool WriteTenThousandths(char*& out, double magnitude, char separator) {
    const double scaled = magnitude * 1e4;
    if (!(scaled >= 1 && scaled < 1e15)) return false;
    const auto whole = static_cast<int64_t>(scaled);
    if (static_cast<double>(whole) != scaled) return false;
    const auto units = static_cast<uint64_t>(whole);
    out = std::to_chars(out, out + 11, units / 10000).ptr; // "0" below 1
    const auto fraction = static_cast<uint32_t>(units % 10000);
    if (fraction == 0) return true;
    // The four digits, the first in the lowest byte; those that are '0' at
    // the end are the zero bytes at the top once '0' is taken off each.
    uint16_t high = 0, low = 0;
    std::memcpy(&high, &DigitPairs[2 * (fraction / 100)], 2);
    std::memcpy(&low, &DigitPairs[2 * (fraction % 100)], 2);
    const uint32_t digits = high | uint32_t{low} << 16;
    *out = separator;
    std::memcpy(out + 1, &digits, 4);
    out += 5 - std::countl_zero(digits ^ 0x30303030u) / 8;
    return true;
}

} // namespace

std::string RealText(double value, const TRegionalSettings& settings) {
    char text[MaxRealTextLength];
    return {text, WriteRealText(text, value, settings)};
}

char* WriteRealText(char* out, double value, const TRegionalSettings& settings) {
    if (value == 0) {
        *out++ = '0';
        return out;
    }
    if (value < 0) *out++ = '-';
    const double magnitude = std::fabs(value);
    if (WriteTenThousandths(out, magnitude, settings.DecimalSeparator)) return out;
    return WriteDecimal(out, FifteenDigits(magnitude), settings.DecimalSeparator);
}

char* WriteRealTextByConversion(char* out, double value, const TRegionalSettings& settings) {
    if (value == 0) {
        *out++ = '0';
        return out;
    }
    if (value < 0) *out++ = '-';
    return WriteDecimal(out, EighteenDigitsRounded(std::fabs(value)), settings.DecimalSeparator);
}

double TruncateTo4Decimals(double value) {
    // The product of a double and 10000 fits a 64-bit significand exactly;
    // the division then rounds once.
    long double product = static_cast<long double>(value) * 10000.0L;
    auto n = static_cast<int64_t>(product);
    return static_cast<double>(n) / 10000.0;
}

int32_t TextToInteger(std::string_view text) {
    std::size_t start = text.find_first_not_of(' ');
    int32_t value = 0;
    if (start == std::string_view::npos ||
        ParseIntegerToken(text.substr(start), value) != TTokenResult::Ok)
        throw TConversionError(std::string(text));
    return value;
}

} // namespace geninst
