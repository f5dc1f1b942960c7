/*
 * Checks the points of an instance, A on each of B circles with radius 30, 60, 90 and so on,
 * against values computed here in quadruple precision. Entry 0 is the centre, and point j of
 * circle i is entry (i - 1) * A + j. Both sides are turned into the text of a point line, so a
 * rounding difference matters once it changes a printed digit. GenerateInstancePoints fills a
 * fixed table of up to 500 points; FamilyPoints returns a vector, must agree with the table bit
 * for bit where both apply, and is checked against the exact values beyond it. PointsOutsideFrame
 * is held against a count made here.
 */
#include "base/failures.h"
#include "instance/pointset.h"
#include "instance/presets.h"
#include "textfiles/numbertext.h"

#include "support/test_host.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <optional>
#include <quadmath.h>

using namespace geninst;
using geninst::testing::TTestHost;

namespace {

// The default settings, which write a decimal point as the expected texts do.
const TRegionalSettings Point;

// The point line that the instance file holds for an entry.
std::string PointLine(const TInstancePoint& p) {
    // The coordinates are truncated, the quantity is written as it is.
    return RealText(TruncateTo4Decimals(p.X), Point) + " " +
           RealText(TruncateTo4Decimals(p.Y), Point) + " " + RealText(p.Quantity, Point);
}

// The truncation of the exact value to four decimals, from a computation in
// quadruple precision: a value within 1e-20 of a multiple of 0.0001 is that
// multiple, as 0, +-r and +-r/2 are.
std::string ExactTruncation(__float128 value) {
    // Scaled by 10000, the tolerance of 1e-20 becomes the 1e-16 used below.
    __float128 scaled = value * 10000;
    __float128 nearest = roundq(scaled);
    // Without this, a 15 computed a hair too small would be truncated to 14.9999.
    if (fabsq(scaled - nearest) < static_cast<__float128>(1e-16)) scaled = nearest;
    // Truncates towards zero, for negative values too. At radius 300000 the scaled value reaches
    // 3000000000, beyond 32 bits, hence long long.
    const auto n = static_cast<long long>(truncq(scaled));
    // Returns before the sign is added, so a tiny negative value does not become "-0".
    if (n == 0) return "0";
    std::string digits = std::to_string(std::llabs(n));
    // Pads to five digits so that one is left before the point: 5 becomes 00005 and then 0.0005.
    if (digits.size() < 5) digits.insert(0, 5 - digits.size(), '0');
    std::string text = digits.substr(0, digits.size() - 4);
    std::string decimals = digits.substr(digits.size() - 4);
    // Drops trailing zeros: 927050 splits into 92 and 7050 and ends as 92.705.
    while (!decimals.empty() && decimals.back() == '0')
        decimals.pop_back();
    if (!decimals.empty()) text += "." + decimals;
    return (n < 0 ? "-" : "") + text;
}

} // namespace

TEST(GenerateInstancePoints, EntriesOfThePresets) {
    // With A = 20, entry 181 is 9 * 20 + 1, the first point of circle 10, and 200 is its last.
    // Entries 201 and 500 lie past the count of 200 and must be zero.
    const struct {
        int32_t A, B, Entry;
        const char* Line;
    } cases[] = {
        {20, 10, 1, "30 0 10"},           {20, 10, 2, "28.5316 9.2705 30"},
        {20, 10, 6, "0 30 30"},           {20, 10, 7, "-9.2705 28.5316 30"},
        {20, 10, 21, "60 0 10"},          {20, 10, 200, "285.3169 -92.705 10"},
        {20, 10, 181, "300 0 10"},        {20, 10, 191, "-300 0 30"},
        {36, 10, 4, "25.9807 15 10"},     {36, 10, 7, "15 25.9807 30"},
        {36, 10, 13, "-15 25.9807 10"},   {36, 10, 37, "60 0 10"},
        {28, 10, 8, "0 30 10"},           {28, 10, 280, "292.4783 -66.7562 10"},
        {40, 6, 6, "21.2132 21.2132 30"}, {40, 6, 240, "177.7839 -28.1582 10"},
        {20, 10, 201, "0 0 0"},           {20, 10, 500, "0 0 0"},
    };
    for (const auto& c : cases) {
        TTestHost host;
        TPointTable table;
        GenerateInstancePoints(host, table, c.A, c.B);
        EXPECT_EQ(PointLine(table.Points[c.Entry]), c.Line) << c.A << "x" << c.B << " #" << c.Entry;
        // The 20 x 10 cases reach exactly 300, which must not be reported.
        EXPECT_TRUE(host.Messages.empty());
    }
}

TEST(GenerateInstancePoints, ExactValuesInExtendedPrecision) {
    TTestHost host;
    TPointTable table;
    GenerateInstancePoints(host, table, 36, 10);
    // Point 4 of 36 lies at 30 degrees and point 13 at 120, so half the radius must come out
    // exactly. A value just below 15 would print as 14.9999.
    EXPECT_EQ(table.Points[4].Y, 15.0);
    EXPECT_EQ(table.Points[13].X, -15.0);
    // Uses the same table again; the second call has to replace what the first one left.
    GenerateInstancePoints(host, table, 20, 10);
    EXPECT_EQ(table.Points[181].X, 300.0);
    EXPECT_EQ(table.Points[191].X, -300.0);
    EXPECT_EQ(table.Points[6].Y, 30.0);
    // Point 6 of 20 lies at 90 degrees. Pi cannot be held exactly, so the cosine need not be
    // exactly zero and is only bounded.
    EXPECT_LT(std::fabs(table.Points[6].X), 1e-15);
}

TEST(GenerateInstancePoints, EveryPresetPointTruncatesLikeTheExactValue) {
    for (const TPreset& preset : Presets) {
        TTestHost host;
        TPointTable table;
        GenerateInstancePoints(host, table, preset.A, preset.B);
        // The index computed below relies on this count, so a difference ends the test.
        ASSERT_EQ(table.Count, preset.A * preset.B);
        EXPECT_EQ(PointLine(table.Points[0]), "0 0 0");
        for (int32_t i = 1; i <= preset.B; ++i)
            for (int32_t j = 1; j <= preset.A; ++j) {
                const TInstancePoint& p = table.Points[(i - 1) * preset.A + j];
                // acosq(-1) is pi. The product is already a __float128 when it is divided, so no
                // integer division cuts the angle.
                const __float128 angle = 2 * (j - 1) * acosq(-1) / preset.A;
                const std::string expected = ExactTruncation(cosq(angle) * 30 * i) + " " +
                                             ExactTruncation(sinq(angle) * 30 * i) + " " +
                                             (j % 4 == 2 || j % 4 == 3 ? "30" : "10");
                ASSERT_EQ(PointLine(p), expected)
                    << preset.Name << " circle " << i << " point " << j;
            }
        // The unused rest of the table must be zero, up to and including entry MaxPoints.
        for (int32_t k = table.Count + 1; k <= MaxPoints; ++k)
            ASSERT_EQ(PointLine(table.Points[k]), "0 0 0");
    }
}

TEST(GenerateInstancePoints, QuantitiesRunTenThirtyThirtyTenOnEachCircle) {
    TTestHost host;
    TPointTable table;
    GenerateInstancePoints(host, table, 6, 2);
    // Six points to a circle, because 6 is no multiple of 4: entry 7 starts circle 2 and must be
    // 10 again. A pattern running on across circles would give 30 there.
    const double expected[] = {0, 10, 30, 30, 10, 10, 30, 10, 30, 30, 10, 10, 30};
    for (int k = 0; k <= 12; ++k)
        EXPECT_EQ(table.Points[k].Quantity, expected[k]) << k;
}

TEST(GenerateInstancePoints, CoordinatesBeyond300AreReportedAndKept) {
    TTestHost host;
    TPointTable table;
    GenerateInstancePoints(host, table, 20, 11);
    EXPECT_EQ(table.Count, 220);
    // Circle 11 has radius 330. At 0 and 18 degrees off an axis the coordinate is 330 and 313.8,
    // at 36 only 267, so three points at each of four ends pass 300: 12 messages.
    EXPECT_EQ(host.Messages, std::vector<std::string>(12, "error"));
    EXPECT_EQ(table.Points[201].X, 330.0);
}

TEST(GenerateInstancePoints, EmptyInstancesHoldOnlyTheCentre) {
    for (auto [a, b] : {std::pair{0, 10}, std::pair{20, 0}, std::pair{0, 0}}) {
        TTestHost host;
        TPointTable table;
        // Leftovers from an earlier use, which the call must clear although it makes no points.
        table.Points[3].X = 99;
        table.Count = 7;
        GenerateInstancePoints(host, table, a, b);
        EXPECT_EQ(table.Count, 0);
        for (const TInstancePoint& p : table.Points)
            ASSERT_TRUE(p.X == 0 && p.Y == 0 && p.Quantity == 0);
        EXPECT_TRUE(host.Messages.empty());
    }
}

TEST(GenerateInstancePoints, RefusesInstancesOutsideTheTable) {
    for (auto [a, b] : {std::pair{501, 1}, std::pair{26, 20}, std::pair{-1, 5}, std::pair{5, -1},
                        std::pair{-20, -20}, std::pair{65536, 65536}, std::pair{2147483647, 2}}) {
        TTestHost host;
        TPointTable table;
        // 65536 x 65536 wraps to 0 in 32 bits and 2147483647 x 2 to -2, so a wrapped product would
        // look small enough. -20 x -20 gives 400, so the signs of the sides need a check of their
        // own.
        EXPECT_THROW(GenerateInstancePoints(host, table, a, b), TRangeError) << a << " " << b;
        EXPECT_TRUE(host.Messages.empty());
    }
    TTestHost host;
    TPointTable table;
    GenerateInstancePoints(host, table, 50, 10); // 500 fits
    EXPECT_EQ(table.Count, 500);
}

namespace {

// Equal as stored: the same bits, so that -0 and 0 differ.
bool SameBits(const TInstancePoint& a, const TInstancePoint& b) {
    // == would take -0 and 0 as equal; comparing the bits as integers does not.
    return std::bit_cast<uint64_t>(a.X) == std::bit_cast<uint64_t>(b.X) &&
           std::bit_cast<uint64_t>(a.Y) == std::bit_cast<uint64_t>(b.Y) &&
           std::bit_cast<uint64_t>(a.Quantity) == std::bit_cast<uint64_t>(b.Quantity);
}

} // namespace

TEST(FamilyPoints, EveryInstanceOfThePointTableBitForBit) {
    TTestHost host;
    // One table serves the whole run, so an instance is also generated over the remains of the one
    // before.
    TPointTable table;
    int32_t compared = 0;
    for (int32_t a = 0; a <= MaxPoints; ++a)
        for (int32_t b = 0; b <= MaxPoints && a * b <= MaxPoints; ++b) {
            GenerateInstancePoints(host, table, a, b);
            const std::vector<TInstancePoint> points = FamilyPoints(a, b);
            // One more than the count, for the centre. It must hold before the loop indexes the
            // table by the vector's size.
            ASSERT_EQ(points.size(), static_cast<std::size_t>(table.Count) + 1)
                << "A=" << a << " B=" << b;
            for (std::size_t k = 0; k < points.size(); ++k)
                ASSERT_TRUE(SameBits(points[k], table.Points[k]))
                    << "A=" << a << " B=" << b << " entry " << k;
            ++compared;
        }
    // Every A and B that the table takes: all pairs with a side 0, and the
    // others up to A x B = 500.
    EXPECT_EQ(compared, 4191);
}

TEST(FamilyPoints, LargeInstancesTruncateLikeTheExactValue) {
    // The published forms' sizes, and the longest sides.
    for (auto [a, b] : {std::pair{40, 30}, {30, 40}, {100, 100}, {10000, 1}, {1, 10000}}) {
        SCOPED_TRACE(::testing::Message() << "A=" << a << " B=" << b);
        // These sizes exceed the table's 500 points, so the exact values take its place as the
        // yardstick.
        const std::vector<TInstancePoint> points = FamilyPoints(a, b);
        ASSERT_EQ(points.size(), static_cast<std::size_t>(a * b) + 1);
        EXPECT_EQ(PointLine(points[0]), "0 0 0");
        for (int32_t i = 1; i <= b; ++i)
            for (int32_t j = 1; j <= a; ++j) {
                const __float128 angle = 2 * (j - 1) * acosq(-1) / a;
                const std::string expected = ExactTruncation(cosq(angle) * 30 * i) + " " +
                                             ExactTruncation(sinq(angle) * 30 * i) + " " +
                                             (j % 4 == 2 || j % 4 == 3 ? "30" : "10");
                ASSERT_EQ(PointLine(points[static_cast<std::size_t>((i - 1) * a + j)]), expected)
                    << "circle " << i << " point " << j;
            }
    }
}

TEST(FamilyPoints, RefusesPastTenThousandPoints) {
    for (auto [a, b] : {std::pair{10001, 1},
                        {1, 10001},
                        {101, 100},
                        {10000, 2},
                        {-1, 5},
                        {5, -1},
                        {INT32_MAX, 2},
                        {65536, 65536}}) {
        // Caught by hand instead of with EXPECT_THROW, because the limit and the message are
        // checked as well.
        try {
            FamilyPoints(a, b);
            ADD_FAILURE() << a << " " << b << " taken";
        } catch (const TInstanceSizeError& failure) {
            EXPECT_EQ(failure.Limit, MaxFamilyPoints);
            EXPECT_EQ(failure.Message, "Instance hors limites : A=" + std::to_string(a) +
                                           " B=" + std::to_string(b) + " (au plus 10000 points)");
        }
    }
    // A side of 0 leaves just the centre, even with the other side at the limit.
    EXPECT_EQ(FamilyPoints(10000, 0).size(), 1u);
    EXPECT_EQ(FamilyPoints(0, 10000).size(), 1u);
}

TEST(PointsOutsideFrame, CountsEachPointBeyond300Once) {
    // Counted here from the exact coordinates: exactly +-300 is inside, as is
    // what lies a rounding's width from it (r/2 at radius 600).
    const auto counted = [](int32_t a, int32_t b) {
        // Adds the truth value of the whole condition, so a point beyond on both axes still adds
        // 1.
        int32_t outside = 0;
        for (int32_t i = 1; i <= b; ++i)
            for (int32_t j = 1; j <= a; ++j) {
                const __float128 angle = 2 * (j - 1) * acosq(-1) / a;
                const __float128 limit = 300 + static_cast<__float128>(1e-9);
                outside +=
                    fabsq(cosq(angle) * 30 * i) > limit || fabsq(sinq(angle) * 30 * i) > limit;
            }
        return outside;
    };
    const struct {
        int32_t A, B;
        // Where given, the number also checks the counting above. With A = 1 the single point of a
        // circle lies at angle 0, so circles 11 to 10000 are outside: 9990.
        std::optional<int32_t> Outside; // known without counting
    } cases[] = {
        {20, 10, 0}, // the outermost circle touches 300 at four points
        {20, 11, 12},
        {1, 11, 1},
        {1, 10000, 9990},
        // Points beyond on both axes, counted once: at 40 degrees from
        // radius 480 on.
        {36, 20, std::nullopt},
        {40, 30, std::nullopt},
        {100, 100, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "A=" << c.A << " B=" << c.B);
        const int32_t expected = counted(c.A, c.B);
        if (c.Outside) {
            EXPECT_EQ(expected, *c.Outside);
        }
        EXPECT_EQ(PointsOutsideFrame(FamilyPoints(c.A, c.B)), expected);
    }
    // As many points as the window's messages name.
    TTestHost host;
    // The same 20 x 11 instance for which the generator reports 12 coordinates, here counted from
    // the table's own points.
    TPointTable table;
    GenerateInstancePoints(host, table, 20, 11);
    EXPECT_EQ(PointsOutsideFrame(PointsOf(table)), 12);
}
