// A real number on the command line, such as a route-length limit: decimal
// digits with at most one point, without sign, exponent or blanks, so that
// what the user typed is what a file gets.
#pragma once

#include "cli/arguments.h"

namespace geninst::cli {

enum class TRealBound : uint8_t {
    Positive,    // above 0
    NotNegative, // 0 or above
};

// `text`, the value of the option `name`, converted; raises TUsageError
// naming the option when it is not such a number, when it is beyond what a
// double holds or when it is out of `bound`.
double RealOf(const std::string& text, const char* name, TRealBound bound);

inline double RealValue(const TGivenArguments& given, const TArgument& key, TRealBound bound) {
    return RealOf(given.Value(key), key.Name, bound);
}

} // namespace geninst::cli
