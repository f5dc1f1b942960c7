/*
 * Reads the decimal separator, date separator and short date picture of the user's Windows locale.
 * ReadRegionalSettings fetches each through LocaleValue and replaces a default in
 * TRegionalSettings only when the value is usable. The picture then goes through
 * TranslateShortDate, which needs the date separator chosen just before.
 */
#include "platform/regional.h"

#include "platform/text.h"

#include <windows.h>

namespace geninst {

using platform::Utf8Text;

namespace {

// One locale value, or the empty text when the system gives none.
std::string LocaleValue(LCTYPE type) {
    wchar_t value[128];
    // A value that does not fit in the buffer makes the call return 0, and so counts as not given.
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, value, 128);
    return length > 1 ? Utf8Text(value, static_cast<std::size_t>(length - 1)) : std::string();
}

bool IsOneAsciiByte(const std::string& text) {
    // Where char is signed, bytes from 128 up are negative and fail the first comparison.
    return text.size() == 1 && text[0] > ' ' && text[0] < 127;
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

std::string TranslateShortDate(const std::string& picture, char separator) {
    std::string pattern;
    for (std::size_t i = 0; i < picture.size();) {
        const char c = picture[i];
        // Tested ahead of the quotation below, where the same two characters would open and close
        // an empty text.
        if (c == '\'' && i + 1 < picture.size() && picture[i + 1] == '\'') {
            pattern += "\"'\""; // two apostrophes stand for one
            i += 2;
            continue;
        }
        if (c == '\'') { // quoted text, in which two apostrophes stand for one
            std::string text;
            for (++i; i < picture.size(); ++i) {
                if (picture[i] != '\'') {
                    text += picture[i];
                } else if (i + 1 < picture.size() && picture[i + 1] == '\'') {
                    text += picture[++i];
                } else {
                    ++i;
                    break;
                }
            }
            // Only a quotation of exactly the separator becomes "/"; ". " with a space after it
            // stays quoted text.
            if (text.size() == 1 && text[0] == separator) {
                pattern += '/';
            } else if (!text.empty()) {
                pattern += '"';
                pattern += text;
                pattern += '"';
            }
            continue;
        }
        std::size_t run = 1;
        while (i + run < picture.size() && picture[i + run] == c)
            ++run;
        if (c == 'd') {
            if (run <= 2) pattern.append(run, 'd'); // day names are left out
        } else if (c == 'M') {
            pattern.append(run == 1 ? 1 : 2, 'm'); // month names as their number
        } else if (c == 'y') {
            pattern += run <= 2 ? "yy" : "yyyy";
        } else if (c == 'g') {
            // eras are left out
        } else {
            for (std::size_t k = 0; k < run; ++k) {
                // With '-' as the separator, "yyyy-MM-dd" becomes "yyyy/mm/dd"; with '.', each "-"
                // is copied as it is.
                if (c == separator) {
                    pattern += '/';
                } else if (IsLetter(c) || c == '/' || c == '"') {
                    pattern += '\'';
                    pattern += c;
                    pattern += '\'';
                } else {
                    pattern += c;
                }
            }
        }
        // Skips the whole run, including those that wrote nothing, such as "dddd" or "gg".
        i += run;
    }
    return pattern;
}

TRegionalSettings ReadRegionalSettings() {
    TRegionalSettings settings;
    const std::string decimal = LocaleValue(LOCALE_SDECIMAL);
    if (IsOneAsciiByte(decimal)) settings.DecimalSeparator = decimal[0];
    const std::string separator = LocaleValue(LOCALE_SDATE);
    if (IsOneAsciiByte(separator)) settings.DateSeparator = separator[0];
    const std::string picture = LocaleValue(LOCALE_SSHORTDATE);
    const std::string pattern = TranslateShortDate(picture, settings.DateSeparator);
    // An empty pattern, as when the locale gives no picture, leaves the default in place.
    if (!pattern.empty()) settings.ShortDatePattern = pattern;
    return settings;
}

} // namespace geninst
