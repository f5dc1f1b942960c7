// RealText on any double (the input's first 8 bytes): the text reads back
// as a real token to a double of the same text, stays a single token, and
// differs between the decimal point and comma only in its separator.
#include "fuzz_support.h"

#include "textfiles/numbertext.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace geninst;
using namespace geninst::fuzz;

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
    return 0;
}
