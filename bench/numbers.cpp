/*
 * Draws coordinates from a fixed-seed generator and writes them as text; the caller's TCoordinates
 * carries the state, so successive SolutionText calls continue one sequence, while
 * SixDecimalCoordinates starts afresh each time.
 */
#include "numbers.h"

#include <charconv>

namespace geninst::bench {

double TCoordinates::Next() {
    State_ = State_ * 6364136223846793005u + 1442695040888963407u; // a fixed LCG
    // The low bits of an LCG repeat soonest, so 11 are dropped; remainder 0 gives -300, remainder
    // 600,000,000 gives 300.
    const auto millionths = static_cast<int64_t>((State_ >> 11) % 600'000'001u) - 300'000'000;
    return static_cast<double>(millionths) / 1e6;
}

std::vector<double> SixDecimalCoordinates(std::size_t count) {
    TCoordinates source;
    std::vector<double> values(count);
    for (double& value : values)
        value = source.Next();
    return values;
}

void AppendSixDecimals(std::string& text, double value) {
    char digits[32];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 6).ptr;
    text.append(digits, end);
}

std::string SolutionText(TCoordinates& source, std::size_t lines) {
    std::string text;
    text.reserve(lines * 24);
    for (std::size_t i = 0; i < lines; ++i) {
        AppendSixDecimals(text, source.Next());
        text += ' ';
        AppendSixDecimals(text, source.Next());
        text += "\r\n";
    }
    return text;
}

} // namespace geninst::bench
