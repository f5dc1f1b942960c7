// The numbers the benchmarks work on: coordinates with six decimals, as a
// user's solution holds them, the same every run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace geninst::bench {

// Values from -300 to 300, each a whole number of millionths.
class TCoordinates {
public:
    double Next();

private:
    uint64_t State_ = 0x9E3779B97F4A7C15u;
};

std::vector<double> SixDecimalCoordinates(std::size_t count);

// Appends the text of a coordinate with exactly six decimals.
void AppendSixDecimals(std::string& text, double value);

// "X Y" and CR LF, `lines` lines.
std::string SolutionText(TCoordinates& source, std::size_t lines);

} // namespace geninst::bench
