// The words of a solver's file and how a message shows them; shared by the
// readers of the two solution layouts.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace geninst::solutionwords {

inline bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The words of `text`, separated by the bytes from 0 to 32.
std::vector<std::string_view> Words(std::string_view text);

// Takes the first word of `text` off it into `word`; false when no word is
// left. Inline, as ReadDigits: the reading loops call them for every word.
inline bool NextWord(std::string_view& text, std::string_view& word) {
    std::size_t start = 0;
    while (start < text.size() && IsBlank(text[start]))
        ++start;
    std::size_t end = start;
    while (end < text.size() && !IsBlank(text[end]))
        ++end;
    word = text.substr(start, end - start);
    text.remove_prefix(end);
    return !word.empty();
}

// Whether `word` is `lower` with any of its ASCII letters in upper case.
bool EqualsIgnoringCase(std::string_view word, std::string_view lower);

// `text` without the blanks at either end.
std::string_view Trimmed(std::string_view text);

std::string Lower(std::string_view text);

// A word of the file as a message shows it: cut when it is long, never
// inside a UTF-8 character.
std::string Shown(std::string_view word);

// 'word', shown.
std::string Quoted(std::string_view word);

bool AllDigits(std::string_view word);

// The value of a run of digits, or -1 when it does not fit 32 bits.
int64_t DigitsValue(std::string_view word);

// AllDigits and DigitsValue in one pass: false when `word` is not all
// digits, else `value` is DigitsValue's.
inline bool ReadDigits(std::string_view word, int64_t& value) {
    constexpr int64_t Beyond = int64_t{INT32_MAX} + 1; // where the value stays once there
    int64_t digits = 0;
    for (char c : word) {
        const auto digit = static_cast<unsigned char>(c) - unsigned{'0'};
        if (digit > 9) return false;
        digits = std::min(digits * 10 + digit, Beyond);
    }
    value = digits == Beyond ? -1 : digits;
    return true;
}

// A cost as a solver printed it: its value and the place value of its last
// digit (0.1 for "17153.9", 10 for "1.715e4"). False when the word is no
// real number with at least one digit.
bool ReadCost(std::string_view word, double& value, double& unit);

} // namespace geninst::solutionwords
