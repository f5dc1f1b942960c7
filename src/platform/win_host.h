// The host of a real process on Windows: program folder from the
// executable, the local clock, regional settings from the user's locale (a
// value beyond one ASCII byte keeps its fallback).
#pragma once

#include "platform/systemhost.h"

namespace geninst {

// A short date picture of the system ("dd/MM/yyyy", "d'.'M'.'yy") in the
// pattern language of the date text, with `separator` written as "/".
std::string TranslateShortDate(const std::string& picture, char separator);

// StartDetached with `parentWindow` (a HWND) as the window that the start
// belongs to; the shell shows no message of its own when it fails.
bool StartDetachedFrom(void* parentWindow, const std::string& program, const std::string& parameter,
                       const std::string& workingFolder, std::string* failure);

} // namespace geninst
