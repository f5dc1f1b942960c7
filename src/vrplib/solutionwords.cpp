/*
 * Cuts solver text into words, compares and converts them, and prepares them for messages. The
 * functions keep no state: those that split or trim return views into the caller's bytes, while
 * those that change or shorten the text return strings of their own. Quoted builds on Shown, and
 * DigitsValue relies on its caller having established with AllDigits that the word holds nothing
 * but digits.
 */
#include "vrplib/solutionwords.h"

#include "textfiles/numbertext.h"

#include <algorithm>
#include <cmath>

namespace geninst::solutionwords {

std::vector<std::string_view> Words(std::string_view text) {
    // Counted first: one allocation, not one for each doubling.
    std::size_t count = 0;
    // A word is counted at its first byte, a non-blank at the start or after a blank: " 12 7"
    // gives 2.
    for (std::size_t i = 0; i < text.size(); ++i)
        count += !IsBlank(text[i]) && (i == 0 || IsBlank(text[i - 1]));
    std::vector<std::string_view> words;
    words.reserve(count);
    for (std::string_view word; NextWord(text, word);)
        words.push_back(word);
    return words;
}

bool EqualsIgnoringCase(std::string_view word, std::string_view lower) {
    if (word.size() != lower.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = word[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != lower[i]) return false;
    }
    return true;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    // ASCII only: the words matched are, and the locale must not matter.
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

std::string Shown(std::string_view word) {
    constexpr std::size_t Longest = 24;
    if (word.size() <= Longest) return std::string(word);
    // The word is longer than 24 bytes here, so word[cut] exists.
    std::size_t cut = Longest;
    // Back to the first byte of the character the cut falls in.
    while (cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(word.substr(0, cut)) + "...";
}

// Appended in steps: GCC 12's overlap check misreads "'" + text in a release build.
std::string Quoted(std::string_view word) {
    std::string text = "'";
    text += Shown(word);
    text += '\'';
    return text;
}

bool AllDigits(std::string_view word) {
    // True for an empty word too, whose DigitsValue is 0; callers that need a digit test for
    // emptiness themselves.
    return std::all_of(word.begin(), word.end(), IsDigit);
}

int64_t DigitsValue(std::string_view word) {
    int64_t value = 0;
    for (char c : word) {
        value = value * 10 + (c - '0');
        // Tested after each digit, so the 64-bit value cannot overflow however long the word is:
        // 2147483647 is returned, 2147483648 gives -1.
        if (value > INT32_MAX) return -1;
    }
    return value;
}

bool ReadCost(std::string_view word, double& value, double& unit) {
    if (std::none_of(word.begin(), word.end(), IsDigit)) return false;
    if (ParseRealToken(word, value) != TTokenResult::Ok) return false;
    // In "1.715e4" e is 5 and point is 1, so there are 3 decimals; with exponent 4 the unit is
    // 10^(4-3) = 10. Without an exponent e is the word's size.
    const std::size_t e = std::min(word.find_first_of("eE"), word.size());
    const std::size_t point = word.substr(0, e).find('.');
    const auto decimals = point == std::string_view::npos ? 0 : static_cast<int64_t>(e - point - 1);
    int64_t exponent = 0;
    // The cap keeps a long exponent from overflowing; the sign is applied afterwards.
    for (char c : word.substr(std::min(e + 1, word.size())))
        if (IsDigit(c)) exponent = std::min<int64_t>(exponent * 10 + (c - '0'), 100000);
    if (e + 1 < word.size() && word[e + 1] == '-') exponent = -exponent;
    unit = std::pow(10.0, static_cast<double>(exponent - decimals));
    return true;
}

} // namespace geninst::solutionwords
