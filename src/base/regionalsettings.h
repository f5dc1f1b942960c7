// The user's regional settings, as number text and date text use them.
#pragma once

#include <string>

namespace geninst {

struct TRegionalSettings {
    char DecimalSeparator = '.';
    char DateSeparator = '/';
    std::string ShortDatePattern = "m/d/yy";
};

} // namespace geninst
