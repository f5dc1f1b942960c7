// The point set of an A x B instance: A points on each of B circles of
// radius 30, 60, 90, ... around the centre.
#pragma once

#include "platform/host.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace geninst {

struct TInstancePoint {
    double X;
    double Y;
    double Quantity; // 10 or 30 on a circle, 0 for the centre and unused entries
};

constexpr int32_t MaxPoints = 500;
// The points of the family's largest instances, which the solver formats
// take (its published forms reach 1,200 customers): past the table, on the
// heap.
constexpr int32_t MaxFamilyPoints = 10000;

// Made to be filled by GenerateInstancePoints, which writes every entry: the
// points are not set before.
struct TPointTable {
    std::array<TInstancePoint, MaxPoints + 1> Points; // entry 0 is the centre
    int32_t Count = 0;                                // A x B
};

// Raises TInstanceSizeError, "Instance hors limites", for A or B negative or
// above `limit` (MaxPoints, or MaxFamilyPoints for the commands that take
// those): no instance has such a side, whatever the other is. The command line
// and the window check A and B with it as they take them, before any command
// runs.
void CheckInstanceSides(int32_t A, int32_t B, int32_t limit = MaxPoints);

// Overwrites the whole table. A coordinate beyond +-300 is reported with the
// host's message "error". Raises the TRangeError of CheckInstanceSides, also
// for A x B above MaxPoints, before anything is shown or written.
void GenerateInstancePoints(THost& host, TPointTable& table, int32_t A, int32_t B);

// The table's centre and its Count points.
inline std::span<const TInstancePoint> PointsOf(const TPointTable& table) {
    return {table.Points.data(), static_cast<std::size_t>(table.Count) + 1};
}

// The centre, then the A x B points circle by circle, each bit for bit as
// GenerateInstancePoints computes it, for instances of up to
// MaxFamilyPoints points. Nothing is shown: PointsOutsideFrame counts those
// beyond +-300. Raises the TInstanceSizeError of CheckInstanceSides for
// MaxFamilyPoints, also for A x B above it.
std::vector<TInstancePoint> FamilyPoints(int32_t A, int32_t B);

// How many points have a coordinate outside -300..300, the centre aside.
int32_t PointsOutsideFrame(std::span<const TInstancePoint> points);

} // namespace geninst
