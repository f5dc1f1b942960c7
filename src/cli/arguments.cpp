#include "cli/arguments.h"

#include <stdexcept>

namespace geninst::cli {

std::size_t TGivenArguments::IndexOf(const TArgument& key) const {
    // A table holds copies of the shared constants, whose names are the same
    // texts: comparing the pointers finds them without reading the names.
    for (std::size_t i = 0; i < Arguments_.size(); ++i)
        if (key.Name == Arguments_[i].Name) return i;
    for (std::size_t i = 0; i < Arguments_.size(); ++i)
        if (std::string_view(key.Name) == Arguments_[i].Name) return i;
    throw std::logic_error("no argument " + std::string(key.Name));
}

const std::string& TGivenArguments::Value(const TArgument& key) const {
    static const std::string none;
    const std::vector<std::string>& values = Values(key);
    return values.empty() ? none : values.back();
}

bool TGivenArguments::Flag(const TArgument& key) const {
    return Given(key) && FlagValue(Value(key)).value_or(false);
}

std::optional<bool> FlagValue(const std::string& value) {
    if (value == "true" || value == "1") return true;
    if (value == "false" || value == "0") return false;
    return std::nullopt;
}

std::string ChoicesText(std::string_view choices) {
    std::string text;
    std::size_t begin = 0;
    for (std::size_t end; (end = choices.find(',', begin)) != std::string_view::npos;
         begin = end + 1)
        text += (text.empty() ? "" : ", ") + std::string(choices.substr(begin, end - begin));
    return text + (text.empty() ? "" : " or ") + std::string(choices.substr(begin));
}

} // namespace geninst::cli
