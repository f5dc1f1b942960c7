#include "instance/pointset.h"

#include "base/failures.h"

#include <array>
#include <cmath>

namespace geninst {

namespace {

// Pi rounded to a 64-bit significand.
constexpr long double Pi = 3.14159265358979323846264338327950288L;

void CheckRange(THost& host, const TCoordinateOutOfRange& coordinate) {
    if (coordinate.Value > 300 || coordinate.Value < -300) {
        host.NoteCoordinateOutOfRange(coordinate);
        host.ShowMessage("error");
    }
}

TRangeError OutOfLimits(int32_t A, int32_t B) {
    return TRangeError("Instance hors limites : A=" + std::to_string(A) +
                       " B=" + std::to_string(B) + " (au plus 500 points)");
}

} // namespace

void CheckInstanceSides(int32_t A, int32_t B) {
    if (A < 0 || B < 0 || A > MaxPoints || B > MaxPoints) throw OutOfLimits(A, B);
}

void GenerateInstancePoints(THost& host, TPointTable& table, int32_t A, int32_t B) {
    // With both sides checked, neither the circles' loop nor A x B can overflow.
    CheckInstanceSides(A, B);
    if (A * B > MaxPoints) throw OutOfLimits(A, B);
    table = TPointTable{};
    // Every circle has the same A angles: their cosine and sine once each.
    struct TDirection {
        long double Cos, Sin;
    };
    std::array<TDirection, MaxPoints> directions;
    for (int32_t j = 1; j <= (B > 0 ? A : 0); ++j) {
        // Extended precision throughout, rounded once when stored, so that
        // 0, +-r and +-r/2 come out exact.
        const long double angle = (2 * (j - 1) * Pi) / A;
        directions[j - 1] = {std::cos(angle), std::sin(angle)};
    }
    int32_t k = 0;
    for (int32_t i = 1; i <= B; ++i) {
        const long double radius = 30 * i;
        for (int32_t j = 1; j <= A; ++j) {
            TInstancePoint& point = table.Points[++k];
            point.X = static_cast<double>(directions[j - 1].Cos * radius);
            point.Y = static_cast<double>(directions[j - 1].Sin * radius);
            CheckRange(host, {i, j, 'X', point.X});
            CheckRange(host, {i, j, 'Y', point.Y});
            point.Quantity = (j % 4 == 2 || j % 4 == 3) ? 30 : 10;
        }
    }
    table.Count = A * B;
}

} // namespace geninst
