/*
 * Converts an option's text to a bounded integer; blank, malformed and out-of-range text all end
 * in one usage error.
 */
#include "cli/integerargument.h"

#include "cli/command.h"
#include "textfiles/numbertext.h"

namespace geninst::cli {

int32_t IntegerOf(const std::string& text, const char* name, int32_t lowest, int32_t highest) {
    const std::size_t start = text.find_first_not_of(' ');
    int32_t value = 0;
    // The blank check has to come first, since substr throws when started at npos.
    if (start == std::string::npos ||
        ParseIntegerToken(std::string_view(text).substr(start), value) != TTokenResult::Ok ||
        value < lowest || value > highest)
        throw TUsageError{std::string(name) + " takes an integer from " + std::to_string(lowest) +
                          " to " + std::to_string(highest) + ", not '" + text + "'"};
    return value;
}

} // namespace geninst::cli
