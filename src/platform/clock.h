// The system's clock.
#pragma once

#include "base/localdatetime.h"

namespace geninst {

// The local date and time of this moment.
TLocalDateTime LocalNow();

} // namespace geninst
