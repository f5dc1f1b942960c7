// The date text of the instance file's header.
#pragma once

#include "textfiles/regional.h"

#include <string>

namespace geninst {

// A local date and time, as the clock gives it.
struct TLocalDateTime {
    int Year = 0;
    int Month = 0; // 1 to 12
    int Day = 0;   // 1 to 31
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
};

// The date of the moment written by ShortDatePattern; never the time of day.
std::string DateText(const TLocalDateTime& moment, const TRegionalSettings& settings);

} // namespace geninst
