#include "base/failures.h"
#include "textfiles/numbertext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace geninst;

namespace {
const TRegionalSettings Point{'.', '/', "m/d/yy"};
const TRegionalSettings Comma{',', '/', "m/d/yy"};
} // namespace

TEST(IntegerText, DecimalDigitsWithSign) {
    EXPECT_EQ(IntegerText(0), "0");
    EXPECT_EQ(IntegerText(-5), "-5");
    EXPECT_EQ(IntegerText(2147483647), "2147483647");
    EXPECT_EQ(IntegerText(std::numeric_limits<int32_t>::min()), "-2147483648");
}

TEST(RealText, GeneralFormWithFifteenDigits) {
    const struct {
        double Value;
        const char* Text;
    } cases[] = {
        {10, "10"},
        {30, "30"},
        {2.5, "2.5"},
        {28.5316, "28.5316"},
        {-0.5, "-0.5"},
        {-0.0, "0"},
        {0.0, "0"},
        {0.0001, "0.0001"},
        {0.00012345, "0.00012345"},
        {0.00001, "1E-5"},
        {0.000015, "1.5E-5"},
        {1e14, "100000000000000"},
        {123456789012345, "123456789012345"},
        {1e15, "1E15"},
        {1234567890123456, "1.23456789012346E15"},
        {123456789012345678.0, "1.23456789012346E17"},
        {999999999999999.6, "1E15"},
        {0.1 + 0.2, "0.3"},
        {2.0 / 3.0, "0.666666666666667"},
        {1e100, "1E100"},
        {1e-100, "1E-100"},
        {-1234.5, "-1234.5"},
        {0.001, "0.001"},                 // E = -2: still the fixed form
        {0.0009999999999999999, "0.001"}, // the carry raises the exponent
        {std::numeric_limits<double>::max(), "1.79769313486232E308"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RealText(c.Value, Point), c.Text) << c.Text;
}

TEST(RealText, UsesTheRegionalDecimalSeparator) {
    EXPECT_EQ(RealText(28.5316, Comma), "28,5316");
    EXPECT_EQ(RealText(0.000015, Comma), "1,5E-5");
    EXPECT_EQ(RealText(2.5, Comma), "2,5");
    EXPECT_EQ(RealText(30, Comma), "30");
    EXPECT_EQ(RealText(1e15, Comma), "1E15");
}

namespace {

// The rule as it is defined, the slow way: 18 significant digits rounded to
// nearest, then the 15th rounded half up on the 16th. Gives the value of the
// 15 digits, which tells them apart (distinct 15-digit decimals are distinct
// doubles).
double FifteenDigitValue(double x) {
    char text[40];
    const char* end =
        std::to_chars(text, text + sizeof text, std::fabs(x), std::chars_format::scientific, 17)
            .ptr;
    std::string digits = text[0] + std::string(text + 2, text + 18); // d.ddd...e+XX
    const char* e = std::find(static_cast<const char*>(text), end, 'e');
    int exponent = 0;
    std::from_chars(e[1] == '+' ? e + 2 : e + 1, end, exponent);
    const bool up = digits[15] >= '5';
    digits.resize(15);
    if (up) {
        int i = 14;
        while (i >= 0 && digits[i] == '9')
            digits[i--] = '0';
        if (i < 0)
            digits = "1" + digits.substr(0, 14), ++exponent;
        else
            ++digits[i];
    }
    const std::string rounded =
        digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(exponent);
    double value = 0;
    std::from_chars(rounded.data(), rounded.data() + rounded.size(), value);
    return x < 0 ? -value : value;
}

double ValueOfText(const std::string& text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(error == std::errc() && end == text.data() + text.size()) << text;
    return value;
}

} // namespace

// Short decimals take a quicker way to their digits than the others; both
// must give the digits of the rule.
TEST(RealText, DigitsFollowTheEighteenDigitRule) {
    std::mt19937_64 random(28531695);
    std::vector<double> values;
    for (int i = 0; i < 20000; ++i) {
        // n / 10^j with n of 1 to 17 digits: below and above the 15 that
        // are written, and the neighbours on both sides of each.
        const int digits = 1 + static_cast<int>(random() % 17);
        uint64_t n = random() % 100000000000000000u;
        for (int d = 17; d > digits; --d)
            n /= 10;
        const double x = static_cast<double>(n) / std::pow(10.0, static_cast<int>(random() % 23));
        for (double v : {x, std::nextafter(x, 0.0), std::nextafter(x, 1e300), -x})
            values.push_back(v);
        uint64_t bits = random();
        double any;
        std::memcpy(&any, &bits, sizeof any);
        if (std::isfinite(any)) values.push_back(any);
    }
    for (double x : {0.0005, 0.001, 0.00099999999999999, 1e-3 * (1 - 1e-16), 999999999999999.4,
                     999999999999999.5, 1e15 * (1 - 1e-16), 300.0, 0.3, 0.29, 2.0 / 3.0})
        values.push_back(x);
    values.push_back(-std::numeric_limits<double>::denorm_min()); // the longest text
    values.push_back(-std::numeric_limits<double>::min());
    for (double x : values) {
        if (x == 0) continue;
        const std::string text = RealText(x, Point);
        EXPECT_EQ(ValueOfText(text), FifteenDigitValue(x)) << text << " for " << x;
        EXPECT_LE(text.size(), MaxRealTextLength) << text;
    }
}

namespace {

std::string TextByConversion(double x, const TRegionalSettings& settings) {
    char text[MaxRealTextLength];
    return {text, WriteRealTextByConversion(text, x, settings)};
}

} // namespace

// Whole numbers of ten-thousandths, what the files hold nearly only, are
// written straight from their digits: the same text as the conversion's, on
// both sides of every length and of the limits of that way.
TEST(RealText, TenThousandthsAsTheConversion) {
    std::mt19937_64 random(20261221);
    std::vector<double> values;
    // The least and the most of that way, on both sides, and usual values.
    for (double x : {0.0001, 0.00009999999999999999, 0.0001000000000000001, 0.5, 1.0, 9999.9999,
                     1e11 - 0.0001, 1e11, 99999999999.99998, 1e15 / 1e4, 300.0, 299.9999, 0.1 + 0.2,
                     1.0005, 25.9807, 15.0, 10.0, 30.0})
        values.push_back(x);
    for (int i = 0; i < 20000; ++i) {
        const int digits = 1 + static_cast<int>(random() % 16);
        uint64_t n = random() % 10000000000000000u;
        for (int d = 16; d > digits; --d)
            n /= 10;
        const double x = static_cast<double>(n) / 1e4;
        const double cut = TruncateTo4Decimals(
            std::ldexp(static_cast<double>(random() >> 11), -10 - static_cast<int>(random() % 64)));
        for (double v : {x, std::nextafter(x, 0.0), std::nextafter(x, 1e300), cut})
            values.push_back(v);
    }
    for (double x : values)
        for (double v : {x, -x})
            for (const TRegionalSettings& settings : {Point, Comma})
                ASSERT_EQ(RealText(v, settings), TextByConversion(v, settings)) << v;
}

// Tokens of digits and a point take a quicker way to their value; it must be
// the nearest double, as from the standard conversion.
TEST(RealToken, DecimalsReadAsTheStandardConversion) {
    std::mt19937_64 random(20061220);
    std::vector<std::string> tokens = {"9007199254740992",
                                       "9007199254740993",
                                       "9007199254740993.0",
                                       "0.0000000000000000000001",
                                       "0.00000000000000000000001",
                                       "1234567890123456789",
                                       "12345678901234567890",
                                       "00000000000000000000000001.5",
                                       "0.1",
                                       "1.",
                                       "0",
                                       "-0.000"};
    for (int i = 0; i < 20000; ++i) {
        std::string token = random() % 4 == 0 ? "-" : "";
        const int digits = 1 + static_cast<int>(random() % 24);
        const int point = static_cast<int>(random() % (digits + 2)); // past the end: none
        for (int d = 0; d < digits; ++d) {
            if (d == point) token += '.';
            token += static_cast<char>('0' + random() % 10);
        }
        if (point == digits) token += '.';
        tokens.push_back(token);
    }
    for (const std::string& token : tokens) {
        double value = -99;
        ASSERT_EQ(ParseRealToken(token, value), TTokenResult::Ok) << token;
        double expected = 0;
        const char* start = token.data() + (token[0] == '-');
        std::from_chars(start, token.data() + token.size(), expected);
        if (token[0] == '-') expected = -expected;
        // Bit for bit, so that -0 is not 0. NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
        EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0)
            << token << " read as " << value << ", not " << expected;
    }
}

TEST(TruncateTo4Decimals, CutsTowardZeroWithoutRoundingTheProduct) {
    const struct {
        double Value;
        const char* Text;
    } cases[] = {
        {-28.53169, "-28.5316"},
        {285.31695, "285.3169"},
        {15, "15"},
        {14.99999999999999, "14.9999"},
        {-0.00009, "0"},
        {0.00001, "0"},
        {-0.0, "0"},
        {0.29, "0.2899"},
        {1.0005, "1.0004"},
        {-300, "-300"},
        {0.0001, "0.0001"},
        {-1.23456789, "-1.2345"},
    };
    for (const auto& c : cases) {
        const double truncated = TruncateTo4Decimals(c.Value);
        EXPECT_EQ(RealText(truncated, Point), c.Text) << c.Value;
        EXPECT_FALSE(std::signbit(truncated) && truncated == 0) << "a zero stays positive";
    }
}

TEST(IntegerToken, Syntax) {
    const struct {
        const char* Token;
        bool Valid;
        int32_t Value;
    } cases[] = {
        {"0", true, 0},
        {"7", true, 7},
        {"007", true, 7},
        {"+12", true, 12},
        {"-0", true, 0},
        {"$1F", true, 31},
        {"x1F", true, 31},
        {"X1f", true, 31},
        {"0x1F", true, 31},
        {"0X1f", true, 31},
        {"-$1", true, -1},
        {"$FFFFFFFF", true, -1},
        {"$80000000", true, std::numeric_limits<int32_t>::min()},
        {"-$80000000", true, std::numeric_limits<int32_t>::min()},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, std::numeric_limits<int32_t>::min()},
        {"0000000000000000000000000000012", true, 12},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"$100000000", false, 0},
        {"$", false, 0},
        {"0x", false, 0},
        {"12,5", false, 0},
        {"12.5", false, 0},
        {"1e3", false, 0},
        {"12abc", false, 0},
        {"", false, 0},
        {"+", false, 0},
        {"-", false, 0},
        {"+-1", false, 0},
        {"$G", false, 0},
        {"0x-1", false, 0},
        {" 1", false, 0},
        {"99999999999999999999", false, 0},
    };
    for (const auto& c : cases) {
        int32_t value = -99;
        const TTokenResult result = ParseIntegerToken(c.Token, value);
        EXPECT_EQ(result == TTokenResult::Ok, c.Valid) << c.Token;
        if (c.Valid) {
            EXPECT_EQ(value, c.Value) << c.Token;
        }
    }
}

namespace {

// 2^1024 - 2^970, halfway between the largest double, 2^1024 - 2^971, and
// 2^1024, in all its digits; and the whole number before it.
const std::string MidpointAboveLargest =
    "179769313486231580793728971405303415079934132710037826936173778980444968292764750946649017977"
    "587207096330286416692887910946555547851940402630657488671505820681908902000708383676273854845"
    "817711531764475730270069855571366959622842914819860834936475292719074168444365510704342711559"
    "699508093042880177904174497792";
const std::string JustBelowMidpoint =
    MidpointAboveLargest.substr(0, MidpointAboveLargest.size() - 1) + "1";

} // namespace

TEST(RealToken, Syntax) {
    const struct {
        std::string Token;
        TTokenResult Result;
        double Value;
    } cases[] = {
        {"1e3", TTokenResult::Ok, 1000},
        {"1E-2", TTokenResult::Ok, 0.01},
        {"5.", TTokenResult::Ok, 5},
        {".5", TTokenResult::Ok, 0.5},
        {"-.5", TTokenResult::Ok, -0.5},
        {"+2.25", TTokenResult::Ok, 2.25},
        {".", TTokenResult::Ok, 0},
        {"E5", TTokenResult::Ok, 0},
        {"-.", TTokenResult::Ok, -0.0},
        {"750.250", TTokenResult::Ok, 750.25},
        {"1e+2", TTokenResult::Ok, 100},
        {"1e-400", TTokenResult::Ok, 0},
        {"3e-324", TTokenResult::Ok, std::numeric_limits<double>::denorm_min()},
        // Either side of half the smallest double, and tiny values with a point.
        {"2.4703282292062328e-324", TTokenResult::Ok, std::numeric_limits<double>::denorm_min()},
        {"2.4703282292062327e-324", TTokenResult::Ok, 0},
        {"0.0005e-320", TTokenResult::Ok, std::numeric_limits<double>::denorm_min()},
        {"1.5e-323", TTokenResult::Ok, 3 * std::numeric_limits<double>::denorm_min()},
        {"-4.9406564584124654E-324", TTokenResult::Ok, -std::numeric_limits<double>::denorm_min()},
        {"1.7976931348623157e308", TTokenResult::Ok, std::numeric_limits<double>::max()},
        {"0.1", TTokenResult::Ok, 0.1},
        {"1,5", TTokenResult::Invalid, 0},
        {"1e", TTokenResult::Invalid, 0},
        {"1e+", TTokenResult::Invalid, 0},
        {"1.5.2", TTokenResult::Invalid, 0},
        {"$10", TTokenResult::Invalid, 0},
        {"0x10", TTokenResult::Invalid, 0},
        {"-", TTokenResult::Invalid, 0},
        {"+", TTokenResult::Invalid, 0},
        {"1.5x", TTokenResult::Invalid, 0},
        {"inf", TTokenResult::Invalid, 0},
        {"nan", TTokenResult::Invalid, 0},
        {"--1", TTokenResult::Invalid, 0},
        {"1E400", TTokenResult::Overflow, 0},
        {"-1E400", TTokenResult::Overflow, 0},
        {"1.7976931348623159e308", TTokenResult::Overflow, 0},
        {"17976931348623159.0e292", TTokenResult::Overflow, 0},
        // Up to the midpoint between the largest double and 2^1024 a value
        // rounds to the largest double; the midpoint itself ties, and the
        // tie goes to the even significand, 2^1024, beyond the range.
        {"1.7976931348623158e308", TTokenResult::Ok, std::numeric_limits<double>::max()},
        {"-1.7976931348623158e308", TTokenResult::Ok, -std::numeric_limits<double>::max()},
        {MidpointAboveLargest, TTokenResult::Overflow, 0},
        {"-" + MidpointAboveLargest, TTokenResult::Overflow, 0},
        {JustBelowMidpoint, TTokenResult::Ok, std::numeric_limits<double>::max()},
        {MidpointAboveLargest + ".0000000000000000000000001", TTokenResult::Overflow, 0},
    };
    for (const auto& c : cases) {
        double value = -99;
        EXPECT_EQ(ParseRealToken(c.Token, value), c.Result) << c.Token;
        if (c.Result == TTokenResult::Ok) {
            EXPECT_EQ(value, c.Value) << c.Token;
        }
    }
    double negativeZero = 1;
    ParseRealToken("-0", negativeZero);
    EXPECT_TRUE(negativeZero == 0 && std::signbit(negativeZero)) << "the sign applies last";
}

TEST(RealToken, ReadsBackWhatRealTextWrites) {
    std::mt19937_64 random(20061220);
    std::uniform_int_distribution<uint64_t> bits;
    for (int i = 0; i < 20000; ++i) {
        double x;
        const uint64_t pattern = bits(random);
        std::memcpy(&x, &pattern, sizeof x);
        if (!std::isfinite(x)) continue;
        const std::string text = RealText(x, Point);
        double back = 0;
        ASSERT_EQ(ParseRealToken(text, back), TTokenResult::Ok) << text;
        EXPECT_EQ(RealText(back, Point), text);
    }
}

namespace {

// What PlainRealText writes for a whole token, or "" when it leaves the token
// to the conversion.
std::string PlainText(const std::string& token, char separator = '.') {
    char text[PlainRealTextRoom];
    char* end = text;
    const std::size_t taken = PlainRealText(token, separator, end);
    if (taken == 0) return "";
    EXPECT_EQ(taken, token.size()) << token;
    return {text, end};
}

// RealText of the token's value: the way every token took before.
std::string ConvertedText(const std::string& token, const TRegionalSettings& settings = Point) {
    double value = 0;
    EXPECT_EQ(ParseRealToken(token, value), TTokenResult::Ok) << token;
    return RealText(value, settings);
}

} // namespace

// Plain decimals of up to 15 significant digits are written from their own
// digits; the text must be the one that RealText gives for their value.
TEST(PlainRealText, WritesWhatRealTextWritesForTheValue) {
    const struct {
        const char* Token;
        const char* Text;
    } cases[] = {
        {"30.437062", "30.437062"},
        {"-277.053562", "-277.053562"},
        {"+12", "12"},
        {"007.50", "7.5"},
        {"5.", "5"},
        {".5", "0.5"},
        {"-.5", "-0.5"},
        {"1200.000", "1200"},
        {"0", "0"},
        {"-0", "0"},
        {"-0.000", "0"},
        {"000.", "0"},
        {"0.0001", "0.0001"},
        {"0.00012345", "0.00012345"},
        {"-0.000999999999999999", "-0.000999999999999999"},
        {"123456789012345", "123456789012345"},
        {"12345678901234.5", "12345678901234.5"},
        {"0.123456789012345", "0.123456789012345"},
        {"99999999999999.9", "99999999999999.9"},
        {"300.00000000000000000000000000000000000000", "300"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlainText(c.Token), c.Text) << c.Token;
        EXPECT_EQ(ConvertedText(c.Token), c.Text) << c.Token;
    }
    EXPECT_EQ(PlainText("-28.5316", ','), "-28,5316");
    EXPECT_EQ(PlainText("5.", ','), "5") << "no separator without decimals";
}

// Tokens with more digits, or whose value takes the scientific form, and
// whatever is not a plain decimal, are left to the conversion.
TEST(PlainRealText, LeavesTheRestToTheConversion) {
    for (const char* token :
         {"1234567890123456", "1000000000000000", "0.00001", "0.000015", "0.0000999"}) {
        EXPECT_EQ(PlainText(token), "") << token;
        EXPECT_NE(ConvertedText(token).find('E'), std::string::npos) << token;
    }
    for (const char* token : {"0.1234567890123456", "123456789012345.6", "1.23456789012345678"})
        EXPECT_EQ(PlainText(token), "") << token << " has more than 15 digits";
    for (const char* token : {"", "+", "-", ".", "-.", "1e3", "1,5", "1.5.2", "$10"}) {
        char text[PlainRealTextRoom];
        char* end = text;
        const std::size_t taken = PlainRealText(token, '.', end);
        EXPECT_LT(taken, std::strlen(token) + (*token == 0)) << token << " is no whole plain token";
    }
}

// The plain decimals that files hold, of every length and sign, with leading
// and trailing zeros: the fast way and the conversion agree on each.
TEST(PlainRealText, AgreesWithTheConversionOnManyDecimals) {
    std::mt19937_64 random(30437062);
    for (int i = 0; i < 50000; ++i) {
        std::string token = random() % 2 ? "-" : "";
        token += std::string(random() % 4 == 0 ? random() % 3 : 0, '0');
        const int digits = 1 + static_cast<int>(random() % 18);
        const int point = static_cast<int>(random() % (digits + 2)); // past the end: none
        for (int d = 0; d < digits; ++d) {
            if (d == point) token += '.';
            token += static_cast<char>('0' + (random() % 3 == 0 ? 0 : random() % 10));
        }
        if (point == digits) token += '.';
        const std::string plain = PlainText(token, ',');
        if (!plain.empty()) {
            EXPECT_EQ(plain, ConvertedText(token, Comma)) << token;
        }
    }
}

namespace {

// What PlainPointLines takes and writes from `text`, followed by blanks up to
// the window it looks at.
std::pair<std::size_t, std::string> PointLines(std::string text, char separator = '.') {
    text.append(PlainPointLineWindow, ' ');
    char written[4096];
    char* end = written;
    const std::size_t taken = PlainPointLines(text, separator, end, written + sizeof written);
    return {taken, std::string(written, end)};
}

// The line "X Y" as reading it token by token writes it.
std::string ConvertedLine(const std::string& x, const std::string& y,
                          const TRegionalSettings& settings = Point) {
    return ConvertedText(x, settings) + " " + ConvertedText(y, settings) + "\r\n";
}

} // namespace

// The usual line of two decimals is written at once, as token by token.
TEST(PlainPointLines, WritesTheUsualLinesAsTokenByToken) {
    const struct {
        const char* Line;
        const char* Text;
    } cases[] = {
        {"30.437062 106.738775\r\n", "30.437062 106.738775\r\n"},
        {"-277.053560 -1.0\n", "-277.05356 -1\r\n"},
        {"1200.000 5.000100\r\n", "1200 5.0001\r\n"},
        {"12345678901234.5 1.000\r\n", "12345678901234.5 1\r\n"},
        {"1.23456789012345 9.9999999\n", "1.23456789012345 9.9999999\r\n"},
    };
    for (const auto& c : cases) {
        const auto [taken, text] = PointLines(c.Line);
        EXPECT_EQ(taken, std::strlen(c.Line)) << c.Line;
        EXPECT_EQ(text, c.Text) << c.Line;
    }
    EXPECT_EQ(PointLines("-28.5316 3.10\r\n", ',').second, "-28,5316 3,1\r\n");
    EXPECT_EQ(PointLines("1.5 2.5\r\n3.5 4.5\n-5.5 6.5\r\n").second,
              "1.5 2.5\r\n3.5 4.5\r\n-5.5 6.5\r\n");
}

// Any other line is left to the reading token by token, and so is
// everything after it; so are the lines too near the end of the text, and
// those longer than 32 bytes, an X of 31 bytes among them.
TEST(PlainPointLines, LeavesTheOtherLines) {
    for (const char* line : {"0.5 1.5\r\n",
                             "1.5 0.5\r\n",
                             "01.5 1.5\r\n",
                             "+1.5 2.5\r\n",
                             "1.5 +2.5\r\n",
                             "1 2.5\r\n",
                             "1.5 2\r\n",
                             "1. 2.5\r\n",
                             ".5 2.5\r\n",
                             "1.5  2.5\r\n",
                             " 1.5 2.5\r\n",
                             "1.5\t2.5\r\n",
                             "1.5 2.5 \r\n",
                             "1.5 2.5 3.5\r\n",
                             "1.5\r\n",
                             "1.5 2.5\r\r\n",
                             "1.5 2.5\r",
                             "1.5 2.5",
                             "1.5 2.5\x1a\r\n",
                             "--1.5 2.5\r\n",
                             "1.5 -\r\n",
                             "1-5 2.5\r\n",
                             "1.5.5 2.5\r\n",
                             "1e5 2.5\r\n",
                             "1,5 2,5\r\n",
                             "\r\n",
                             "\n",
                             "1234567890123456.5 1.5\r\n",
                             "1.5 123456789012345.6\r\n",
                             "12345678901234.25 1.5\r\n",
                             "123456.123456789 1234567.123456789\r\n",
                             "1.00000000000000000000000000000 -1.5\r\n",
                             "1.00000000000000000000000000000 1.5\r\n",
                             "-1.0000000000000000000000000000 -1.5\n"}) {
        EXPECT_EQ(PointLines(line).first, 0u) << line;
        EXPECT_EQ(PointLines(std::string("1.5 2.5\r\n") + line).first, 9u) << line;
    }
    const std::string line = "1.5 2.5\r\n";
    char written[PlainPointLineRoom * 2];
    char* end = written;
    EXPECT_EQ(PlainPointLines(std::string(PlainPointLineWindow - 1, '\n').replace(0, 9, line), '.',
                              end, written + sizeof written),
              0u)
        << "the window ends within the text";
    EXPECT_EQ(PlainPointLines(line + line + std::string(PlainPointLineWindow, ' '), '.', end,
                              written + PlainPointLineRoom + 8),
              line.size())
        << "the room for one line only";
}

// Random lines of the usual form and near it: whatever is taken is written
// as token by token, and the first line left is one of those that must be.
TEST(PlainPointLines, AgreesWithTokenByTokenOnManyLines) {
    std::mt19937_64 random(106738775);
    const auto token = [&] {
        std::string text = random() % 2 ? "-" : "";
        const int whole = static_cast<int>(random() % 17),
                  fraction = static_cast<int>(random() % 8);
        for (int d = 0; d < whole; ++d)
            text += static_cast<char>('0' +
                                      (d == 0 && random() % 8 ? 1 + random() % 9 : random() % 10));
        text += '.';
        for (int d = 0; d < fraction; ++d)
            text += static_cast<char>('0' + (random() % 3 == 0 ? 0 : random() % 10));
        return text;
    };
    int lines = 0;
    for (int i = 0; i < 20000; ++i) {
        const std::string x = token(), y = token();
        const std::string line = x + " " + y + (random() % 2 ? "\r\n" : "\n");
        const auto [taken, text] = PointLines(line, ',');
        if (taken == 0) continue;
        ++lines;
        EXPECT_EQ(taken, line.size()) << line;
        EXPECT_EQ(text, ConvertedLine(x, y, Comma)) << line;
    }
    EXPECT_GT(lines, 5000) << "too few lines of the usual form to compare";
}

TEST(TextToInteger, ConvertsWindowTexts) {
    EXPECT_EQ(TextToInteger(" 12"), 12);
    EXPECT_EQ(TextToInteger("$14"), 20);
    EXPECT_EQ(TextToInteger("20"), 20);
    EXPECT_EQ(TextToInteger("   -7"), -7);
    for (const char* bad : {"12 ", "", "   ", "1 2", "\t12", "abc", "2147483648"}) {
        try {
            TextToInteger(bad);
            ADD_FAILURE() << "no failure for '" << bad << "'";
        } catch (const TConversionError& error) {
            EXPECT_EQ(error.Message,
                      std::string("'") + bad + "' n'est pas une valeur entière correcte");
        }
    }
}
