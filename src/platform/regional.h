// The user's regional settings as the system gives them: from the locale
// (LC_ALL, LC_NUMERIC, LC_TIME, LANG; the C and POSIX locales give the
// fallback values) on POSIX systems, from the user's locale on Windows (a
// value beyond one ASCII byte keeps its fallback).
#pragma once

#include "base/regionalsettings.h"

#include <string>

namespace geninst {

// The user's decimal separator, date separator and short date pattern; what
// the system does not give keeps its fallback value.
TRegionalSettings ReadRegionalSettings();

#ifdef _WIN32
// A short date picture of the system ("dd/MM/yyyy", "d'.'M'.'yy") in the
// pattern language of the date text, with `separator` written as "/".
std::string TranslateShortDate(const std::string& picture, char separator);
#endif

} // namespace geninst
