#include "textfiles/numbertext.h"

#include "textfiles/failures.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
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
    char buffer[16];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return {buffer, end};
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

TTokenResult ParseRealToken(std::string_view token, double& value) {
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
            // from_chars says so at both ends of the range; strtod in the C
            // locale tells them apart and rounds a tiny value to its nearest double.
            static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
            magnitude = strtod_l(std::string(number).c_str(), nullptr, cLocale);
            if (std::isinf(magnitude)) return TTokenResult::Overflow;
        } else if (error != std::errc() || end != number.data() + number.size()) {
            return TTokenResult::Invalid;
        }
    }
    value = negative ? -magnitude : magnitude;
    return TTokenResult::Ok;
}

std::string RealText(double value, const TRegionalSettings& settings) {
    if (value == 0) return "0";

    // 18 significant digits, rounded to nearest, then rounded half up to 15.
    char scientific[40];
    auto end = std::to_chars(scientific, scientific + sizeof scientific, std::fabs(value),
                             std::chars_format::scientific, 17)
                   .ptr;
    std::string_view text(scientific, static_cast<std::size_t>(end - scientific));
    char digits[18];
    std::size_t count = 0;
    for (char c : text.substr(0, text.find('e')))
        if (IsDigit(c)) digits[count++] = c;
    std::size_t exponentStart = text.find('e') + 1;
    if (text[exponentStart] == '+') ++exponentStart; // from_chars takes no "+"
    int exponent = 0;
    std::from_chars(text.data() + exponentStart, text.data() + text.size(), exponent);
    exponent += 1; // the magnitude is 0.d1d2... times ten to the exponent

    count = 15;
    if (digits[15] >= '5') {
        std::size_t i = 15;
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0) {
            digits[0] = '1';
            ++exponent;
        } else {
            ++digits[i - 1];
        }
    }
    while (count > 1 && digits[count - 1] == '0')
        --count;

    std::string result;
    if (value < 0) result += '-';
    const int k = static_cast<int>(count);
    if (exponent > 15 || exponent < -3) {
        result += digits[0];
        if (k > 1) {
            result += settings.DecimalSeparator;
            result.append(digits + 1, count - 1);
        }
        result += 'E';
        result += IntegerText(exponent - 1);
    } else if (exponent <= 0) {
        result += '0';
        result += settings.DecimalSeparator;
        result.append(static_cast<std::size_t>(-exponent), '0');
        result.append(digits, count);
    } else {
        result.append(digits, static_cast<std::size_t>(std::min(k, exponent)));
        if (k < exponent) result.append(static_cast<std::size_t>(exponent - k), '0');
        if (k > exponent) {
            result += settings.DecimalSeparator;
            result.append(digits + exponent, count - static_cast<std::size_t>(exponent));
        }
    }
    return result;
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
