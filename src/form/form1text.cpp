#include "form/form1text.h"

#include "form/form1layout.h"

#include <algorithm>

namespace geninst {
namespace {

// The length in bytes of the UTF-8 character that `lead` begins.
std::size_t CharacterLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The names are ASCII: a typed character matches a letter of a name only in
// one of its two ASCII cases.
bool BeginsWithIgnoringCase(std::string_view name, std::string_view typed) {
    if (typed.size() > name.size()) return false;
    for (std::size_t at = 0; at < typed.size(); ++at)
        if (AsciiLower(name[at]) != AsciiLower(typed[at])) return false;
    return true;
}

} // namespace

std::string ApplicationTitle(std::string_view fileName, TLowerCase lowerCase) {
    const std::string_view name = fileName.substr(0, fileName.find('.'));
    if (name.empty()) return {};
    const std::size_t first = std::min(CharacterLength(static_cast<unsigned char>(name[0])),
                                       name.size()); // the first character as it stands
    return std::string(name.substr(0, first)) + lowerCase(name.substr(first));
}

std::optional<TCompletion> CompleteTypedText(std::string_view typed) {
    if (typed.empty()) return std::nullopt;
    for (std::size_t index = 0; index < PresetNames.size(); ++index) {
        const std::string_view name = PresetNames[index];
        if (!BeginsWithIgnoringCase(name, typed)) continue;
        return TCompletion{static_cast<int>(index),
                           std::string(typed) + std::string(name.substr(typed.size()))};
    }
    return std::nullopt;
}

} // namespace geninst
