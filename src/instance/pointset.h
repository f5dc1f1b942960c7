// The point set of an A x B instance: A points on each of B circles of
// radius 30, 60, 90, ... around the centre.
#pragma once

#include "platform/host.h"

#include <array>
#include <cstdint>

namespace geninst {

struct TInstancePoint {
    double X;
    double Y;
    double Quantity; // 10 or 30 on a circle, 0 for the centre and unused entries
};

constexpr int32_t MaxPoints = 500;

// Made to be filled by GenerateInstancePoints, which writes every entry: the
// points are not set before.
struct TPointTable {
    std::array<TInstancePoint, MaxPoints + 1> Points; // entry 0 is the centre
    int32_t Count = 0;                                // A x B
};

// Raises TRangeError, "Instance hors limites", for A or B negative or above
// MaxPoints: no instance has such a side, whatever the other is. The command
// line and the window check A and B with it as they take them, before any
// command runs.
void CheckInstanceSides(int32_t A, int32_t B);

// Overwrites the whole table. A coordinate beyond +-300 is reported with the
// host's message "error". Raises the TRangeError of CheckInstanceSides, also
// for A x B above MaxPoints, before anything is shown or written.
void GenerateInstancePoints(THost& host, TPointTable& table, int32_t A, int32_t B);

} // namespace geninst
