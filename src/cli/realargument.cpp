/*
 * Converts an option's text in two steps, a check of its characters and then std::from_chars, with
 * one TUsageError for whatever fails.
 */
#include "cli/realargument.h"

#include "cli/command.h"

#include <charconv>
#include <cmath>

namespace geninst::cli {

double RealOf(const std::string& text, const char* name, TRealBound bound) {
    const std::size_t point = text.find('.');
    // "37.5", "5." and ".5" pass; "", ".", "-1", "1e3" and "1.2.3" do not.
    const bool digits =
        text.find_first_of("0123456789") != std::string::npos &&
        text.find_first_not_of("0123456789.") == std::string::npos &&
        (point == std::string::npos || text.find('.', point + 1) == std::string::npos);
    double value = 0;
    // After that check from_chars consumes the whole text, so its end pointer is not looked at; a
    // number too large for a double comes back as an error code.
    const bool read =
        digits &&
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed)
                .ec == std::errc() &&
        std::isfinite(value);
    if (!read || (bound == TRealBound::Positive && value <= 0))
        throw TUsageError{std::string(name) + " takes a number " +
                          (bound == TRealBound::Positive ? "above 0" : "from 0 up") +
                          " with a point for decimals, such as 650 or 37.5, not '" + text + "'"};
    return value;
}

} // namespace geninst::cli
