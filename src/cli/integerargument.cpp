#include "cli/integerargument.h"

#include "cli/command.h"
#include "textfiles/numbertext.h"

namespace geninst::cli {

CLI::Option* TIntegerArgument::Define(CLI::App& command, const std::string& name,
                                      const std::string& description,
                                      const std::string& valueName) {
    return Option_ = command.add_option(name, Text_, description)
                         ->type_name(valueName)
                         ->multi_option_policy(CLI::MultiOptionPolicy::Throw);
}

int32_t TIntegerArgument::Value(int32_t lowest, int32_t highest) const {
    const std::size_t start = Text_.find_first_not_of(' ');
    int32_t value = 0;
    if (start == std::string::npos ||
        ParseIntegerToken(std::string_view(Text_).substr(start), value) != TTokenResult::Ok ||
        value < lowest || value > highest)
        throw TUsageError{Name() + " takes an integer from " + std::to_string(lowest) + " to " +
                          std::to_string(highest) + ", not '" + Text_ + "'"};
    return value;
}

} // namespace geninst::cli
