/*
 * Builds a date by walking a pattern from left to right, each step taking a quoted text, a single
 * other character or a run of one date letter. With "/" as separator, "dd/MM/yyyy" gives
 * "05/03/2006" for 5 March 2006.
 */
#include "textfiles/datetext.h"

#include <cctype>

namespace geninst {

namespace {

void AppendNumber(std::string& out, int value, std::size_t width) {
    std::string digits = std::to_string(value);
    // Width is a minimum: 12 at width 1 stays "12".
    if (digits.size() < width) out.append(width - digits.size(), '0');
    out += digits;
}

} // namespace

std::string DateText(const TLocalDateTime& moment, const TRegionalSettings& settings) {
    const std::string& pattern = settings.ShortDatePattern;
    std::string out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (c == '\'' || c == '"') {
            std::size_t close = pattern.find(c, i + 1);
            // A quote left open runs to the end of the pattern; `i` then passes the size and the
            // loop ends.
            if (close == std::string::npos) close = pattern.size();
            out.append(pattern, i + 1, close - i - 1);
            i = close + 1;
            continue;
        }
        if (letter != 'd' && letter != 'm' && letter != 'y') {
            out += c == '/' ? settings.DateSeparator : c;
            ++i;
            continue;
        }
        std::size_t run = 1;
        // Case does not matter within a run, so "M" is a month like "m".
        while (i + run < pattern.size() &&
               std::tolower(static_cast<unsigned char>(pattern[i + run])) == letter)
            ++run;
        i += run;
        // Names of days and months are not needed by any date pattern that
        // the settings produce: longer runs of "d" or "m" give two digits.
        switch (letter) {
        case 'd':
            AppendNumber(out, moment.Day, run == 1 ? 1 : 2);
            break;
        case 'm':
            AppendNumber(out, moment.Month, run == 1 ? 1 : 2);
            break;
        default: // 'y'
            // For 2006, "y" and "yy" both give "06", and three or more letters "2006".
            if (run <= 2)
                AppendNumber(out, moment.Year % 100, 2);
            else
                AppendNumber(out, moment.Year, 4);
            break;
        }
    }
    return out;
}

} // namespace geninst
