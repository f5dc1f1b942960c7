// Paths as the users of this system write them.
#pragma once

#include "platform/host.h"

#include <algorithm>
#include <string>

namespace geninst::cli {

// `path` with every folder separator the system's own. On Windows the plot
// commands name their files with forward slashes, and a user may type them.
inline std::string ShownPath(std::string path) {
    std::replace(path.begin(), path.end(), '/', PathSeparator);
    return path;
}

} // namespace geninst::cli
