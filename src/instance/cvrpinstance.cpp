/*
 * Turns the family's points into an instance that holds them twice, cut to four decimals in Nodes
 * and as made in Generated, which Bearing prefers.
 */
#include "instance/cvrpinstance.h"

#include "textfiles/numbertext.h"

#include <cmath>

namespace geninst {

TCvrpInstance FamilyInstance(THost& host, int32_t A, int32_t B, uint8_t preset) {
    // A refused size throws here, before the host is told of points outside.
    const std::vector<TInstancePoint> points = FamilyPoints(A, B);
    if (const int32_t outside = PointsOutsideFrame(points); outside > 0)
        host.NotePointsOutsideFrame(outside);
    return FamilyInstance(points, A, B, preset);
}

TCvrpInstance FamilyInstance(std::span<const TInstancePoint> points, int32_t A, int32_t B,
                             uint8_t preset) {
    TCvrpInstance instance;
    instance.Family = TFamilyOrigin{A, B, preset};
    instance.Nodes.reserve(points.size());
    instance.Generated.reserve(points.size());
    for (const TInstancePoint& point : points) {
        // Cut, not rounded: 25.98076 becomes 25.9807.
        instance.Nodes.push_back({TruncateTo4Decimals(point.X), TruncateTo4Decimals(point.Y),
                                  static_cast<int32_t>(point.Quantity)});
        // The demand stays 0 because Bearing reads only coordinates from this list.
        instance.Generated.push_back({point.X, point.Y, 0});
    }
    return instance;
}

TCvrpInstance FamilyInstance(const TPointTable& table, int32_t A, int32_t B, uint8_t preset) {
    return FamilyInstance(PointsOf(table), A, B, preset);
}

// Both ends of the angle come from the same list, so cut and uncut coordinates never mix. The
// customer must be an index into Nodes.
double TCvrpInstance::Bearing(int32_t customer) const {
    const auto k = static_cast<std::size_t>(customer);
    const std::vector<TCvrpNode>& points = k < Generated.size() ? Generated : Nodes;
    return std::atan2(points[k].Y - points[0].Y, points[k].X - points[0].X);
}

} // namespace geninst
