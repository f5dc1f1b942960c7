// The host of a real process on the system this is built for.
#pragma once

#ifdef _WIN32
#include "platform/win_host.h"
namespace geninst {
using TSystemHost = TWindowsHost;
}
#else
#include "platform/posix_host.h"
namespace geninst {
using TSystemHost = TPosixHost;
}
#endif
