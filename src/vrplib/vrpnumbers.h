// How the solver formats see a point: the coordinates of the instance file,
// written with a point whatever the regional settings, and an integer demand.
#pragma once

#include "instance/pointset.h"
#include "textfiles/numbertext.h"

#include <cstdint>
#include <string>

namespace geninst {

// The coordinates as the instance file holds them (truncated to four
// decimals); the solvers' distances are taken between these.
inline double ExportedX(const TInstancePoint& point) {
    return TruncateTo4Decimals(point.X);
}
inline double ExportedY(const TInstancePoint& point) {
    return TruncateTo4Decimals(point.Y);
}

// "X Y", with the point as decimal separator, written at `out`, which has
// room for CoordinatesTextLength bytes; returns its end.
constexpr std::size_t CoordinatesTextLength = 2 * MaxRealTextLength + 1;
inline char* WriteCoordinatesText(char* out, const TInstancePoint& point) {
    const TRegionalSettings withPoint{};
    out = WriteRealText(out, ExportedX(point), withPoint);
    *out++ = ' ';
    return WriteRealText(out, ExportedY(point), withPoint);
}

inline std::string CoordinatesText(const TInstancePoint& point) {
    char text[CoordinatesTextLength];
    return {text, WriteCoordinatesText(text, point)};
}

inline int32_t Demand(const TInstancePoint& point) {
    return static_cast<int32_t>(point.Quantity);
}

} // namespace geninst
