// An integer on the command line, read as the window reads its fields:
// leading blanks, decimal or hexadecimal ($14, 0x14), 32 bits. The text is
// taken by the parser and converted when the command runs, so that a command
// converts its values in the order it needs.
#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <limits>
#include <string>

namespace geninst::cli {

class TIntegerArgument {
public:
    // Declares the option `name` (given at most once), its value called
    // `valueName` in the help.
    CLI::Option* Define(CLI::App& command, const std::string& name, const std::string& description,
                        const std::string& valueName);

    bool Given() const { return Option_->count() > 0; }
    std::string Name() const { return Option_->get_name(); }
    // The value given, from `lowest` to `highest`; raises TUsageError naming
    // the option otherwise.
    int32_t Value(int32_t lowest = std::numeric_limits<int32_t>::min(),
                  int32_t highest = std::numeric_limits<int32_t>::max()) const;

private:
    std::string Text_;
    CLI::Option* Option_ = nullptr;
};

} // namespace geninst::cli
