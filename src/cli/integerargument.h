// An integer on the command line, read as the window reads its fields:
// leading blanks, decimal or hexadecimal ($14, 0x14), 32 bits. The parser
// takes the text, and the command converts it when it runs, in the order it
// needs.
#pragma once

#include "cli/arguments.h"

#include <cstdint>
#include <limits>

namespace geninst::cli {

// The value given to the option `key`, from `lowest` to `highest`; raises
// TUsageError naming the option otherwise.
// `text`, the value of the option `name`, converted.
int32_t IntegerOf(const std::string& text, const char* name, int32_t lowest, int32_t highest);

inline int32_t IntegerValue(const TGivenArguments& given, const TArgument& key,
                            int32_t lowest = std::numeric_limits<int32_t>::min(),
                            int32_t highest = std::numeric_limits<int32_t>::max()) {
    return IntegerOf(given.Value(key), key.Name, lowest, highest);
}

} // namespace geninst::cli
