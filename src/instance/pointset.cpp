#include "instance/pointset.h"

#include "base/failures.h"

#include <algorithm>
#include <cmath>

namespace geninst {

namespace {

// Pi rounded to a 64-bit significand.
constexpr long double Pi = 3.14159265358979323846264338327950288L;

// Values of exactly 300 or -300 are inside.
bool OutsideFrame(double value) {
    return value > 300 || value < -300;
}

void CheckRange(THost& host, const TCoordinateOutOfRange& coordinate) {
    if (OutsideFrame(coordinate.Value)) {
        host.NoteCoordinateOutOfRange(coordinate);
        host.ShowMessage("error");
    }
}

// Point j of circle i, as entry (i - 1) x A + j of `store`, for sides
// already checked (A x B cannot overflow). Every circle has the same A
// angles: their cosine and sine once each, for the point on each circle, in
// extended precision throughout and rounded once when stored, so that 0,
// +-r and +-r/2 come out exact.
template <class TStore> void PlaceOnCircles(int32_t A, int32_t B, TStore store) {
    for (int32_t j = 1; j <= (B > 0 ? A : 0); ++j) {
        const long double angle = (2 * (j - 1) * Pi) / A;
        const long double cos = std::cos(angle), sin = std::sin(angle);
        const double quantity = (j % 4 == 2 || j % 4 == 3) ? 30 : 10;
        for (int32_t i = 1; i <= B; ++i) {
            const long double radius = 30 * i;
            store((i - 1) * A + j, TInstancePoint{static_cast<double>(cos * radius),
                                                  static_cast<double>(sin * radius), quantity});
        }
    }
}

} // namespace

void CheckInstanceSides(int32_t A, int32_t B, int32_t limit) {
    if (A < 0 || B < 0 || A > limit || B > limit) throw TInstanceSizeError(A, B, limit);
}

void GenerateInstancePoints(THost& host, TPointTable& table, int32_t A, int32_t B) {
    // With both sides checked, neither the circles' loop nor A x B can overflow.
    CheckInstanceSides(A, B);
    if (A * B > MaxPoints) throw TInstanceSizeError(A, B, MaxPoints);
    table.Count = A * B;
    table.Points[0] = {0, 0, 0};
    PlaceOnCircles(A, B, [&table](int32_t k, const TInstancePoint& point) {
        table.Points[static_cast<std::size_t>(k)] = point;
    });
    std::fill(table.Points.begin() + table.Count + 1, table.Points.end(), TInstancePoint{0, 0, 0});
    // Said circle after circle, point after point; only a circle of a radius
    // above 300, the eleventh and those after it, can reach beyond.
    for (int32_t i = 11; i <= B; ++i)
        for (int32_t j = 1; j <= A; ++j) {
            const TInstancePoint& point = table.Points[(i - 1) * A + j];
            CheckRange(host, {i, j, 'X', point.X});
            CheckRange(host, {i, j, 'Y', point.Y});
        }
}

std::vector<TInstancePoint> FamilyPoints(int32_t A, int32_t B) {
    CheckInstanceSides(A, B, MaxFamilyPoints);
    if (A * B > MaxFamilyPoints) throw TInstanceSizeError(A, B, MaxFamilyPoints);
    std::vector<TInstancePoint> points(static_cast<std::size_t>(A * B) + 1,
                                       TInstancePoint{0, 0, 0});
    PlaceOnCircles(A, B, [&points](int32_t k, const TInstancePoint& point) {
        points[static_cast<std::size_t>(k)] = point;
    });
    return points;
}

int32_t PointsOutsideFrame(std::span<const TInstancePoint> points) {
    int32_t outside = 0;
    for (std::size_t k = 1; k < points.size(); ++k)
        outside += OutsideFrame(points[k].X) || OutsideFrame(points[k].Y);
    return outside;
}

} // namespace geninst
