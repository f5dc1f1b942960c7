#include "instance/cvrpinstance.h"

#include "textfiles/numbertext.h"

#include <cmath>

namespace geninst {

TCvrpInstance FamilyInstance(THost& host, int32_t A, int32_t B, uint8_t preset) {
    TPointTable table;
    GenerateInstancePoints(host, table, A, B);
    return FamilyInstance(table, A, B, preset);
}

TCvrpInstance FamilyInstance(const TPointTable& table, int32_t A, int32_t B, uint8_t preset) {
    TCvrpInstance instance;
    instance.Family = TFamilyOrigin{A, B, preset};
    instance.Nodes.reserve(static_cast<std::size_t>(table.Count) + 1);
    instance.Generated.reserve(static_cast<std::size_t>(table.Count) + 1);
    for (int32_t k = 0; k <= table.Count; ++k) {
        const TInstancePoint& point = table.Points[k];
        instance.Nodes.push_back({TruncateTo4Decimals(point.X), TruncateTo4Decimals(point.Y),
                                  static_cast<int32_t>(point.Quantity)});
        instance.Generated.push_back({point.X, point.Y, 0});
    }
    return instance;
}

double TCvrpInstance::Bearing(int32_t customer) const {
    const auto k = static_cast<std::size_t>(customer);
    const std::vector<TCvrpNode>& points = k < Generated.size() ? Generated : Nodes;
    return std::atan2(points[k].Y - points[0].Y, points[k].X - points[0].X);
}

} // namespace geninst
