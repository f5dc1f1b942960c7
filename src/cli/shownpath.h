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

// What is wrong with a folder `given` for `name` that ends in a quote, which
// no Windows name holds: in cmd and PowerShell "C:\My Work\" reaches the
// program as C:\My Work", its last backslash making the closing quote part
// of the name. Empty where it does not end so, or on other systems.
inline std::string QuoteEndingFolder(const std::string& name, const std::string& given) {
#ifdef _WIN32
    if (given.empty() || given.back() != '"') return {};
    return name + " ends in a quote (" + given +
           "): in cmd and PowerShell a backslash before the closing quote makes that quote part "
           "of the name; write the folder without its last backslash, \"" +
           given.substr(0, given.size() - 1) + "\"";
#else
    (void)name;
    (void)given;
    return {};
#endif
}

} // namespace geninst::cli
