// The date text of the instance file's header.
#pragma once

#include "base/localdatetime.h"
#include "base/regionalsettings.h"

#include <string>

namespace geninst {

// The date of the moment written by ShortDatePattern; never the time of day.
std::string DateText(const TLocalDateTime& moment, const TRegionalSettings& settings);

} // namespace geninst
