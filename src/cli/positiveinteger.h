// The check of a capacity or a count on the command line: 1 to the largest
// 32-bit integer, said in the error but not in the help.
#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <limits>

namespace geninst::cli {

inline CLI::Validator PositiveInteger() {
    return CLI::Range(1, std::numeric_limits<int32_t>::max()).description("");
}

} // namespace geninst::cli
