// A local date and time, as the clock gives it.
#pragma once

namespace geninst {

struct TLocalDateTime {
    int Year = 0;
    int Month = 0; // 1 to 12
    int Day = 0;   // 1 to 31
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
};

} // namespace geninst
