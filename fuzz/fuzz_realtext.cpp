// RealText on any double (the input's first 8 bytes): the text reads back
// as a real token to a double of the same text, stays a single token,
// differs between the decimal point and comma only in its separator, and is
// the conversion's, however its digits were found.
#include "fuzz_support.h"

#include "textfiles/numbertext.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace geninst;
using namespace geninst::fuzz;

namespace {

void RequireTextOfConversion(double value, const TRegionalSettings& settings) {
    char text[MaxRealTextLength], reference[MaxRealTextLength];
    const std::string written(text, WriteRealText(text, value, settings));
    const std::string expected(reference, WriteRealTextByConversion(reference, value, settings));
    Require(written == expected, "RealText " + written + ", the conversion " + expected);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    double value = 0;
    if (size < sizeof value) return 0;
    std::memcpy(&value, data, sizeof value);
    if (!std::isfinite(value)) return 0;

    const std::string point = RealText(value, {'.', '/', "m/d/yy"});
    std::string comma = RealText(value, {',', '/', "m/d/yy"});
    std::replace(comma.begin(), comma.end(), ',', '.');
    Require(comma == point, "the separators give other digits: " + point);
    Require(std::none_of(point.begin(), point.end(),
                         [](char c) { return static_cast<unsigned char>(c) <= ' '; }),
            "RealText is more than one token: " + point);
    RequireRealTextReadsBack(value);

    // The quicker ways to the digits against the conversion: on the value,
    // on it cut to four decimals where that is defined, and on the bytes as
    // ten-thousandths, as many digits of them as the byte after the double
    // says, up to 16.
    uint64_t bits = 0, limit = 1;
    std::memcpy(&bits, data, sizeof bits);
    for (int digits = size > sizeof value ? data[sizeof value] % 17 : 16; digits > 0; --digits)
        limit *= 10;
    const double units = static_cast<double>(bits % limit) / 1e4;
    const double cut = std::fabs(value) < 1e14 ? TruncateTo4Decimals(value) : 0;
    for (double x : {value, cut, units, -units})
        for (char separator : {'.', ','})
            RequireTextOfConversion(x, {separator, '/', "m/d/yy"});
    return 0;
}
