/*
 * Works out the decimal separator, date separator and short date pattern from the user's
 * environment. Each category is handled on its own: its locale name is looked up, a plain one is
 * skipped, and otherwise a temporary locale object is queried and freed, so the process's global
 * locale is not changed. Whatever cannot be read leaves the default of TRegionalSettings in place.
 */
#include "platform/regional.h"

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <langinfo.h>

namespace geninst {

namespace {

// The locale that a category takes from the environment, as the C library
// resolves it; empty or C-like means the user gave no settings.
std::string LocaleName(const char* categoryVariable) {
    // LC_ALL outranks the category's own variable and LANG comes last; a variable set to an empty
    // text counts as unset.
    for (const char* variable : {"LC_ALL", categoryVariable, "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return value;
    }
    return {};
}

bool IsPlainCLocale(const std::string& name) {
    return name.empty() || name == "C" || name == "POSIX" || name.starts_with("C.");
}

// The locale's date format (strftime's %d, %m, %Y ...) as a short date
// pattern whose "/" stands for the date separator.
void TranslateDateFormat(const std::string& format, TRegionalSettings& settings) {
    // "%d. %m. %Y" gives '.', since spaces are passed over, and the pattern below becomes "dd/ mm/
    // yyyy".
    char separator = 0;
    for (char c : format)
        if (c != '%' && c > ' ' && c < 127 && !std::isalnum(static_cast<unsigned char>(c))) {
            separator = c;
            break;
        }
    std::string pattern;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '%' && i + 1 < format.size()) {
            std::size_t j = i + 1;
            while (j < format.size() && (format[j] == '-' || format[j] == '_' || format[j] == '0' ||
                                         format[j] == 'E' || format[j] == 'O'))
                ++j;
            // Only flags were left after the '%': this ends the for loop and keeps the pattern
            // built so far.
            if (j == format.size()) break;
            switch (format[j]) {
            case 'd':
                pattern += "dd";
                break;
            case 'e':
                pattern += "d";
                break;
            case 'm':
                pattern += "mm";
                break;
            case 'y':
                pattern += "yy";
                break;
            case 'Y':
                pattern += "yyyy";
                break;
            case 'D':
                pattern += "mm/dd/yy", separator = separator ? separator : '/';
                break;
            case 'F':
                pattern += "yyyy-mm-dd";
                break;
            default:
                break; // names of days and months are left out
            }
            i = j;
        } else if (separator && c == separator) {
            pattern += '/';
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '/') {
            pattern += '"';
            pattern += c;
            pattern += '"';
        } else {
            pattern += c;
        }
    }
    if (pattern.empty()) return;
    settings.ShortDatePattern = pattern;
    if (separator) settings.DateSeparator = separator;
}

} // namespace

TRegionalSettings ReadRegionalSettings() {
    TRegionalSettings settings;
    const std::string numeric = LocaleName("LC_NUMERIC");
    if (!IsPlainCLocale(numeric)) {
        if (locale_t locale = newlocale(LC_NUMERIC_MASK, numeric.c_str(), locale_t{})) {
            // Copied before freelocale, after which the returned pointer may no longer be valid.
            const std::string radix = nl_langinfo_l(RADIXCHAR, locale);
            // A radix of several bytes does not fit the single character, so the default stays.
            if (radix.size() == 1) settings.DecimalSeparator = radix[0];
            freelocale(locale);
        }
    }
    const std::string time = LocaleName("LC_TIME");
    if (!IsPlainCLocale(time)) {
        if (locale_t locale = newlocale(LC_TIME_MASK, time.c_str(), locale_t{})) {
            TranslateDateFormat(nl_langinfo_l(D_FMT, locale), settings);
            freelocale(locale);
        }
    }
    return settings;
}

} // namespace geninst
