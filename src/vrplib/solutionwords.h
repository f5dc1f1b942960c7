// The words of a solver's file and how a message shows them; shared by the
// readers of the two solution layouts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace geninst::solutionwords {

// The words of `text`, separated by the bytes from 0 to 32.
std::vector<std::string_view> Words(std::string_view text);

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

// A cost as a solver printed it: its value and the place value of its last
// digit (0.1 for "17153.9", 10 for "1.715e4"). False when the word is no
// real number with at least one digit.
bool ReadCost(std::string_view word, double& value, double& unit);

} // namespace geninst::solutionwords
