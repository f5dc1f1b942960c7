// The host of a real process on a POSIX system: program folder from
// /proc/self/exe, the local clock, regional settings from the locale
// (LC_ALL, LC_NUMERIC, LC_TIME, LANG; the C and POSIX locales give the
// fallback values).
#pragma once

#include "platform/systemhost.h"

namespace geninst {

using TPosixHost = TSystemHost;

} // namespace geninst
