#include "cli/arguments.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace geninst::cli {

std::size_t TGivenArguments::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < Arguments_.size(); ++i)
        if (name == Arguments_[i].Name) return i;
    throw std::logic_error("no argument " + std::string(name));
}

const std::string& TGivenArguments::Value(std::string_view name) const {
    static const std::string none;
    const std::vector<std::string>& values = Values(name);
    return values.empty() ? none : values.back();
}

bool TGivenArguments::Flag(std::string_view name) const {
    return Given(name) && FlagValue(Value(name)).value_or(false);
}

std::optional<bool> FlagValue(const std::string& value) {
    std::string lower = value;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(std::tolower(c)); });
    if (lower.size() == 1) {
        const char c = lower[0];
        if (c >= '1' && c <= '9') return true;
        if (c == '0' || c == 'f' || c == 'n' || c == '-') return false;
        if (c == 't' || c == 'y' || c == '+') return true;
        return std::nullopt;
    }
    if (lower == "true" || lower == "on" || lower == "yes" || lower == "enable") return true;
    if (lower == "false" || lower == "off" || lower == "no" || lower == "disable") return false;
    // A number: its leading digits, after blanks and a sign; one beyond 64
    // bits says yes or no by its sign.
    const char* start = lower.c_str();
    char* end = nullptr;
    errno = 0;
    const long long number = std::strtoll(start, &end, 10);
    if (end == start) return std::nullopt;
    if (errno == ERANGE) return value[0] != '-';
    return number > 0;
}

} // namespace geninst::cli
