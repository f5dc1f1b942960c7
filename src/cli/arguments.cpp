/*
 * Looks up what the command line gave an argument, by the argument's name, and reads flag values
 * and lists of choices. The lookups go through IndexOf, whose result indexes both the argument
 * table and the parallel list of values.
 */
#include "cli/arguments.h"

#include <stdexcept>

namespace geninst::cli {

std::size_t TGivenArguments::IndexOf(const char* name) const {
    // A table holds copies of the shared constants, whose names are the same
    // texts: comparing the pointers finds them without reading the names.
    for (std::size_t i = 0; i < Arguments_.size(); ++i)
        if (name == Arguments_[i].Name) return i;
    // The same text may sit at another address, so the contents decide before the name counts as
    // unknown.
    for (std::size_t i = 0; i < Arguments_.size(); ++i)
        if (std::string_view(name) == Arguments_[i].Name) return i;
    throw std::logic_error("no argument " + std::string(name));
}

const std::string& TGivenArguments::ValueNamed(const char* name) const {
    // A reference is returned, so the empty answer needs static storage to outlive the call.
    static const std::string none;
    const std::vector<std::string>& values = Values_[IndexOf(name)];
    return values.empty() ? none : values.back();
}

bool TGivenArguments::FlagNamed(const char* name) const {
    const std::vector<std::string>& values = Values_[IndexOf(name)];
    return !values.empty() && FlagValue(values.back()).value_or(false);
}

std::optional<bool> FlagValue(const std::string& value) {
    if (value == "true" || value == "1") return true;
    if (value == "false" || value == "0") return false;
    return std::nullopt;
}

std::string ChoicesText(std::string_view choices) {
    std::string text;
    std::size_t begin = 0;
    // For "a,b,c" the loop leaves "a, b" and begin at "c", which the return joins with " or "; a
    // single choice comes back unchanged.
    for (std::size_t end; (end = choices.find(',', begin)) != std::string_view::npos;
         begin = end + 1)
        text += (text.empty() ? "" : ", ") + std::string(choices.substr(begin, end - begin));
    return text + (text.empty() ? "" : " or ") + std::string(choices.substr(begin));
}

} // namespace geninst::cli
