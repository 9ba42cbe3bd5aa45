/*
 * Pins down how a Kv is evaluated from a table of positions and values, how the rows of a settings
 * table are laid out, how a position finds its row and how many decimals are printed. Small tables
 * feed the cases with known results, and later tests send the built-in catalogue through the same
 * calls. Positions go from hundredths through PositionFromHundredths to floats, so rows, table
 * nodes and queries can be compared for equality. GetKv keeps a cache between calls; tests that
 * depend on its state clear it first and take GetKvUncached as the reference.
 */
#include "core/kv_eval.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "tests/support/builtin_lookup.h"

using core::BuildRows;
using core::BuiltInCatalogue;
using core::Catalogue;
using core::ClearKvCache;
using core::FindNearestRow;
using core::GetKv;
using core::GetKvDecimals;
using core::GetKvUncached;
using core::GetLastKv;
using core::GetPointKv;
using core::GetPositionDecimals;
using core::GetRowPositionDecimals;
using core::GetTableKvDecimals;
using core::IsValidKvPosition;
using core::IsValidRowStep;
using core::kHalfWindow;
using core::kRowGrowth;
using core::Manufacturer;
using core::PositionFromHundredths;
using core::ValveSize;
using core::ValveType;

// Small local sizes, so that these tests do not depend on the built-in data.
namespace {

// Positions are stored in hundredths and ascend: 50 stands for 0.50 and 400 for 4.00.
const std::uint16_t kStad15Pos[] = {50, 100, 150, 200, 250, 300, 350, 400};
const std::uint16_t kStad15Kv[] = {21, 38, 53, 105, 190, 300, 370, 420};
// The last two fields are the point count and the storage format of the Kv values. Formats 1 to 4
// are integers with format - 1 decimals, so with format 3 the stored 21 is a Kv of 0.21.
const ValveSize kStad15 = {"15", kStad15Pos, kStad15Kv, 8, 3};

const std::uint16_t kH1700Pos[] = {225, 300, 400, 500, 600, 700, 800, 900};
const std::uint16_t kH1700Kv[] = {3042, 6573, 11780, 18410, 26650, 30980, 33390, 35300};
// Format 4 keeps three decimals: 35300 is 35.3.
const ValveSize kH1700_50 = {"50", kH1700Pos, kH1700Kv, 8, 4};

const std::uint16_t k737Pos[] = {350, 400, 600, 800, 1000, 1200, 1400};
const float k737Kv[] = {195.1f, 218.7f, 335.1f, 483.5f, 651.9f, 791.3f, 889.45f};
// Format 0 means the Kv array holds floats that are taken as they are. The same field accepts both
// kinds of array, so format and element type must agree.
const ValveSize k737New200 = {"200", k737Pos, k737Kv, 7, 0};

const std::uint16_t kSinglePos[] = {0};
const std::uint16_t kSingleKv[] = {22};
// With a single point there is no slope to follow, and the Kv is 2.2 at whatever valid position is
// asked for.
const ValveSize kStratoA10 = {"10", kSinglePos, kSingleKv, 1, 2};

const std::uint16_t k2920ZPos[] = {66,  100, 200, 300,  400,  500,  600,
                                   700, 800, 900, 1000, 1100, 1200, 1333};
const std::uint16_t k2920ZKv[] = {1200,  2100,  4300,  6800,  9500,  12400, 15600,
                                  19000, 22600, 26300, 30100, 34000, 38000, 43500};
// Both ends, 0.66 and 13.33, lie off the 0.1, 0.05 and 0.02 grids, which exercises the rows next
// to them.
const ValveSize k2920Z65 = {"65", k2920ZPos, k2920ZKv, 14, 3};

const std::uint16_t kStap20Pos[] = {100, 200, 300, 400};
const std::uint16_t kStap20Kv[] = {45, 110, 190, 270};
const ValveSize kStap20 = {"20", kStap20Pos, kStap20Kv, 4, 3};

// Comap 750 A-B 10: 5.00 to 40.00 in whole units, the longest row list at step 0.01.
struct Comap10 {
    std::uint16_t positions[36];
    std::uint16_t kv[36];
    ValveSize size;
    // The size points into this object's own arrays. A copy's size would still point at the arrays
    // of the source, so the object is used in place and must outlive every use of its size.
    Comap10() : size{"10", positions, kv, 36, 4} {
        for (int i = 0; i < 36; ++i) {
            positions[i] = static_cast<std::uint16_t>(500 + 100 * i);
            kv[i] = static_cast<std::uint16_t>(60 + 40 * i + 2 * i * i);
        }
    }
};
const Comap10 kComap10;

// 16.18 is a position whose float lies exactly halfway between two 1/65536 steps.
const std::uint16_t kHalfwayPos[] = {1500, 1618, 1700};
const std::uint16_t kHalfwayKv[] = {40000, 48737, 49000};
const ValveSize kHalfway = {"50", kHalfwayPos, kHalfwayKv, 3, 1};

float Pos(unsigned hundredths) {
    return PositionFromHundredths(hundredths);
}

// The vectors can be longer than the list they hold. Only the first count entries are rows, so
// loops run to count and not to size().
struct Rows {
    std::vector<float> positions;
    std::vector<unsigned> isPoint;
    int count = 0;
};

Rows MakeRows(const ValveSize& size, int step) {
    Rows rows;
    rows.count = BuildRows(&size, step, rows.positions, rows.isPoint);
    return rows;
}

}  // namespace

TEST(PositionFromHundredths, RoundsTheDoubleProductOfTheFloatConstant) {
    // 0.01f * 1618 in double is 16.1800003...; a float multiply would round differently for some
    // values, and then rows would not match the interpolation nodes.
    for (unsigned h : {0u, 1u, 50u, 225u, 1618u, 4000u, 65535u}) {
        const float expected = static_cast<float>(h * static_cast<double>(0.01f));
        EXPECT_EQ(PositionFromHundredths(h), expected) << h;
    }
    // 0.01f is slightly less than 0.01, so the double product is about 1.49999997. The cast to
    // float still lands on 1.5, which is why the cases below can write such positions as plain
    // literals.
    EXPECT_EQ(PositionFromHundredths(150), 1.5f);
}

// --- GetKv ------------------------------------------------------------------------------------

struct KvCase {
    const char* name;
    const ValveSize* size;
    float position;
    double expected;  // rounded to four decimals, or exact when exact is set
    bool exact;
};

class GetKvWorkedValues : public testing::TestWithParam<KvCase> {};

TEST_P(GetKvWorkedValues, MatchesTheCharacteristic) {
    const KvCase& c = GetParam();
    // Clearing first makes GetKv compute this case itself, without an interval left by the case
    // before.
    ClearKvCache();
    const double kv = GetKv(c.size, c.position, kHalfWindow);
    if (c.exact) {
        EXPECT_EQ(kv, c.expected);
    } else {
        // Half a unit of the fourth decimal, the most that rounding the expected value can have
        // moved it.
        EXPECT_NEAR(kv, c.expected, 0.00005);
    }
    // Compared without tolerance: the cached and the uncached path have to agree to the last bit.
    EXPECT_EQ(GetKvUncached(c.size, c.position, kHalfWindow), kv);
}

// Between points the Kv is the polynomial through up to three points on each side. At 0.75 in
// kStad15 one point lies below and three above: 0.21, 0.38, 0.53 and 1.05 with weights 5/16,
// 15/16, -5/16 and 1/16 give 0.321875. At 1.25 there are five points, at 2.25 all six. Outside the
// table the nearest three points are extended: 4.1 gives 0.12 * 3.0 - 0.44 * 3.7 + 1.32 * 4.2 =
// 4.276.
INSTANTIATE_TEST_SUITE_P(
    Sizes, GetKvWorkedValues,
    testing::Values(
        // Table points return the stored value itself, not the polynomial's.
        KvCase{"Stad15AtFirstPoint", &kStad15, 0.5f, 0.21, true},
        KvCase{"Stad15AtInnerPoint", &kStad15, 1.5f, 0.53, true},
        KvCase{"Stad15AtLastPoint", &kStad15, 4.0f, 4.2, true},
        KvCase{"Stad15FourPoints", &kStad15, 0.75f, 0.3219, false},
        KvCase{"Stad15FivePoints", &kStad15, 1.25f, 0.4230, false},
        KvCase{"Stad15SixPoints", &kStad15, 2.25f, 1.4316, false},
        KvCase{"Stad15AboveLast", &kStad15, 4.1f, 4.2760, false},
        KvCase{"Stad15BelowFirst", &kStad15, 0.4f, 0.1736, false},
        KvCase{"H1700_50", &kH1700_50, 2.5f, 4.2124, false},
        KvCase{"H1700_50AtPoint", &kH1700_50, 9.0f, 35.3, true},
        KvCase{"New737_200", &k737New200, 3.75f, 206.6125, false},
        KvCase{"New737_200FloatPoint", &k737New200, 14.0f, static_cast<double>(889.45f), true},
        KvCase{"SingleAtItsPoint", &kStratoA10, 0.0f, 2.2, true},
        KvCase{"SingleElsewhere", &kStratoA10, 0.73f, 2.2, false},
        KvCase{"SingleFarAbove", &kStratoA10, 40.0f, 2.2, false},
        // A node position whose 16.16 value is exactly halfway must still be an exact hit.
        KvCase{"HalfwayNode", &kHalfway, Pos(1618), 48737.0, true}),
    [](const testing::TestParamInfo<KvCase>& test) { return std::string(test.param.name); });

TEST(GetKv, EmptySizeGivesZero) {
    // With a count of zero the arrays are null, so the count has to be looked at before either is
    // read.
    const ValveSize empty = {"0", nullptr, nullptr, 0, 3};
    EXPECT_EQ(GetKv(&empty, 1.0f, kHalfWindow), 0.0);
}

TEST(GetKv, EveryTablePointIsAnExactHit) {
    // Guards the 16.16 match of node and position for every possible table position: the rounded
    // integer formula (h * 65536 + 50) / 100 misses 16.18 and others like it.
    std::vector<std::uint16_t> positions(65536);
    std::iota(positions.begin(), positions.end(), 0);
    // The position array serves as the Kv array too. Format 1 has no decimals, so the Kv expected
    // at h hundredths is h itself. The count of 65536 is one more than 16 bits can hold.
    const ValveSize all = {"all", positions.data(), positions.data(), 65536, 1};
    int misses = 0;
    for (unsigned h = 0; h < 65536; ++h) {
        // Misses are counted and checked once, so a broken match gives one failure with its
        // extent, not thousands of messages.
        if (GetKv(&all, Pos(h), kHalfWindow) != static_cast<double>(h)) {
            ++misses;
        }
    }
    EXPECT_EQ(misses, 0);
}

TEST(GetKv, RowsAtTablePointsCarryTheStoredValue) {
    for (int step : {0, 10, 20, 50, 100}) {
        const Rows rows = MakeRows(kHalfway, step);
        // Index of the next table point. Rows ascend, so the points turn up in table order, and
        // the check after the loop shows that none was dropped.
        int point = 0;
        for (int r = 0; r < rows.count; ++r) {
            if (rows.isPoint[r]) {
                EXPECT_EQ(GetKv(&kHalfway, rows.positions[r], kHalfWindow),
                          GetPointKv(&kHalfway, point))
                    << "step " << step << " row " << r;
                ++point;
            }
        }
        EXPECT_EQ(point, kHalfway.pointCount);
    }
}

TEST(GetKv, OrderOfCallsDoesNotChangeValues) {
    // Alternating between intervals replaces the cache on each call; the values must be those of
    // a fresh computation whatever the order.
    const float positions[] = {0.4f, 0.75f, 3.9f, 1.25f, 2.25f, 0.8f, 4.1f, 2.3f, 0.7f, 3.2f};
    std::vector<double> fresh;
    for (float p : positions) {
        // The references are computed before the first GetKv call of this test, so they cannot
        // depend on the order tried below.
        fresh.push_back(GetKvUncached(&kStad15, p, kHalfWindow));
    }
    ClearKvCache();
    // The second round starts from the interval that 3.2 left behind, where the first starts from
    // an empty cache.
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < std::size(positions); ++i) {
            EXPECT_EQ(GetKv(&kStad15, positions[i], kHalfWindow), fresh[i]) << positions[i];
        }
    }
    // Testing before decrementing lets the unsigned index run down to 0 without wrapping. The
    // first call repeats the position just evaluated, which asks for the interval already in the
    // cache.
    for (std::size_t i = std::size(positions); i-- > 0;) {
        EXPECT_EQ(GetKv(&kStad15, positions[i], kHalfWindow), fresh[i]) << positions[i];
    }
}

TEST(GetKv, CacheTellsSizesOfTheSameShapeApart) {
    // Same positions, same interval, different Kv: a cache keyed on the interval alone would
    // answer for the wrong size.
    const std::uint16_t otherKv[] = {42, 76, 106, 210, 380, 600, 740, 840};
    // Even the position array is shared with kStad15, so a cache comparing position pointers would
    // not tell the two apart either.
    const ValveSize other = {"15", kStad15Pos, otherKv, 8, 3};
    const double a = GetKvUncached(&kStad15, 2.25f, kHalfWindow);
    const double b = GetKvUncached(&other, 2.25f, kHalfWindow);
    // If both sizes gave the same Kv here, the loop below would pass with a mixed-up cache. Every
    // stored value is doubled, so b is about twice a.
    ASSERT_NE(a, b);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(GetKv(&kStad15, 2.25f, kHalfWindow), a);
        EXPECT_EQ(GetKv(&other, 2.25f, kHalfWindow), b);
    }
}

TEST(GetKv, ClearedCacheForgetsARecordReusedInPlace) {
    // A loaded catalogue freed and another built at the same address must not match the cache.
    const std::uint16_t otherKv[] = {42, 76, 106, 210, 380, 600, 740, 840};
    ValveSize reused = kStad15;
    GetKv(&reused, 2.25f, kHalfWindow);
    // The record keeps its address, positions and count while its values change. Nothing the cache
    // could compare by address shows the change, so whoever reuses a record has to call
    // ClearKvCache before the next GetKv.
    reused.kv = otherKv;
    ClearKvCache();
    EXPECT_EQ(GetKv(&reused, 2.25f, kHalfWindow), GetKvUncached(&reused, 2.25f, kHalfWindow));
}

TEST(GetKv, SweepsInEitherDirectionMatchUncached) {
    // Neighbouring calls reuse or shift the cached interval; table points in between must still
    // be exact hits.
    const Rows rows = MakeRows(kComap10.size, 100);
    // Only the first count entries are copied; what follows them in the vector is not part of the
    // row list.
    std::vector<float> sweep(rows.positions.begin(), rows.positions.begin() + rows.count);
    // These positions run from 3.0 to 41.5, past both ends of the 5.00 to 40.00 table, so the
    // sweep also enters and leaves the extrapolated ranges.
    for (int column = 0; column <= 700; ++column) {
        sweep.push_back(3.0f + column * 0.055f);
    }
    ClearKvCache();
    for (int pass = 0; pass < 2; ++pass) {
        for (float p : sweep) {
            ASSERT_EQ(GetKv(&kComap10.size, p, kHalfWindow),
                      GetKvUncached(&kComap10.size, p, kHalfWindow))
                << p << " pass " << pass;
        }
        // The second pass walks the same positions downwards, so the cached interval has to move
        // the other way.
        std::reverse(sweep.begin(), sweep.end());
    }
}

struct ValidityCase {
    double position;
    bool valid;
};

TEST(IsValidKvPosition, AcceptsOnlyWhatTheFixedPointConversionCanTake) {
    // In 16.16 the value 65536 would need 33 bits, so it is the first one refused. Floats just
    // below it are 1/256 apart: 65535.99 stays below, while 65535.999 is nearer to 65536 and
    // becomes it. Negative zero compares equal to zero and is accepted, but the smallest step
    // below zero is not.
    const ValidityCase cases[] = {
        {0.0, true},
        {-0.0, true},
        {40.0, true},
        {65535.99, true},
        {-1e-9, false},
        {-1.0, false},
        {65536.0, false},
        {65535.999, false},  // rounds up to 65536 as a float
        {1e300, false},
        {std::numeric_limits<double>::infinity(), false},
        {-std::numeric_limits<double>::infinity(), false},
        {std::numeric_limits<double>::quiet_NaN(), false},
    };
    for (const ValidityCase& c : cases) {
        EXPECT_EQ(IsValidKvPosition(c.position), c.valid) << c.position;
    }
}

TEST(GetKv, PositionOutsideTheValidRangeGivesNaN) {
    for (float p : {-1.0f, 65536.0f, std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_TRUE(std::isnan(GetKv(&kStad15, p, kHalfWindow))) << p;
    }
    // The bound is that of the conversion and not of the table: a position far above the last
    // point is still extrapolated.
    EXPECT_FALSE(std::isnan(GetKv(&kStad15, 65535.99f, kHalfWindow)));
}

// --- BuildRows --------------------------------------------------------------------------------

struct RowsCase {
    const char* name;
    const ValveSize* size;
    // Rows per whole unit: 10 gives a spacing of 0.1, 20 of 0.05, 50 of 0.02 and 100 of 0.01. Step
    // 0 lists the table points alone.
    int step;
    int count;
};

class BuildRowsCounts : public testing::TestWithParam<RowsCase> {};

TEST_P(BuildRowsCounts, ListsEveryPointOnceAndTheGridBetween) {
    const RowsCase& c = GetParam();
    const ValveSize& size = *c.size;
    const Rows rows = MakeRows(size, c.step);
    // These checks stop the test on failure because the indexing below relies on them.
    ASSERT_EQ(rows.count, c.count);
    ASSERT_GE(rows.positions.size(), static_cast<std::size_t>(rows.count));
    ASSERT_GE(rows.isPoint.size(), static_cast<std::size_t>(rows.count));
    EXPECT_EQ(rows.positions[0], Pos(size.positions[0]));
    EXPECT_EQ(rows.positions[rows.count - 1], Pos(size.positions[size.pointCount - 1]));
    int point = 0;
    for (int r = 0; r < rows.count; ++r) {
        if (r > 0) {
            // Strictly ascending also rules out duplicates: a table point that falls on the grid
            // must appear as one row, marked as a point.
            ASSERT_LT(rows.positions[r - 1], rows.positions[r]) << "row " << r;
        }
        if (rows.isPoint[r] == 1) {
            ASSERT_LT(point, size.pointCount);
            EXPECT_EQ(rows.positions[r], Pos(size.positions[point])) << "row " << r;
            ++point;
        } else {
            ASSERT_EQ(rows.isPoint[r], 0u);
            // Without a step there are no grid rows. This also keeps the division by the step
            // below from being one by zero.
            ASSERT_NE(c.step, 0);
            // The float may lie slightly beside its decimal, so it is rounded and not cut off:
            // 6.3999996 has to come back as 640.
            const unsigned hundredths =
                static_cast<unsigned>(std::lround(rows.positions[r] * 100.0));
            // Grid rows are multiples counted from zero, not from the first point. At step 20 the
            // spacing is 100 / 20 = 5 hundredths, so 2.30 may follow 2.25 but 2.33 may not.
            EXPECT_EQ(hundredths % (100 / c.step), 0u) << "row " << r;
            EXPECT_EQ(rows.positions[r], Pos(hundredths)) << "row " << r;
        }
    }
    EXPECT_EQ(point, size.pointCount);
}

// With both ends on the grid the count is the span times the step plus one: 3.5 * 10 + 1 = 36 for
// kStad15. Ends off the grid add rows of their own: k2920Z65 at step 10 has the 127 multiples from
// 0.70 to 13.30 and its two ends, 129 in all.
INSTANTIATE_TEST_SUITE_P(
    Sizes, BuildRowsCounts,
    testing::Values(
        RowsCase{"Stad15Table", &kStad15, 0, 8}, RowsCase{"Stad15Step10", &kStad15, 10, 36},
        RowsCase{"Stad15Step20", &kStad15, 20, 71}, RowsCase{"Stad15Step50", &kStad15, 50, 176},
        RowsCase{"Stad15Step100", &kStad15, 100, 351}, RowsCase{"H1700Table", &kH1700_50, 0, 8},
        RowsCase{"H1700Step10", &kH1700_50, 10, 69}, RowsCase{"H1700Step20", &kH1700_50, 20, 136},
        RowsCase{"H1700Step50", &kH1700_50, 50, 339},
        RowsCase{"H1700Step100", &kH1700_50, 100, 676}, RowsCase{"E2920ZTable", &k2920Z65, 0, 14},
        RowsCase{"E2920ZStep10", &k2920Z65, 10, 129}, RowsCase{"E2920ZStep20", &k2920Z65, 20, 255},
        RowsCase{"E2920ZStep50", &k2920Z65, 50, 635},
        RowsCase{"E2920ZStep100", &k2920Z65, 100, 1268}, RowsCase{"SingleTable", &kStratoA10, 0, 1},
        RowsCase{"SingleStep10", &kStratoA10, 10, 1}, RowsCase{"SingleStep20", &kStratoA10, 20, 1},
        RowsCase{"SingleStep50", &kStratoA10, 50, 1},
        RowsCase{"SingleStep100", &kStratoA10, 100, 1},
        RowsCase{"Comap10Table", &kComap10.size, 0, 36},
        RowsCase{"Comap10Step100", &kComap10.size, 100, 3501}),
    [](const testing::TestParamInfo<RowsCase>& test) { return std::string(test.param.name); });

TEST(BuildRows, PointsOffTheGridAreFollowedByTheNextMultiple) {
    const Rows rows = MakeRows(k2920Z65, 10);
    // After 0.66 comes 0.70 and not 0.76. At the other end the last point follows 13.30 by only
    // three hundredths.
    const struct {
        int row;
        unsigned hundredths;
        unsigned isPoint;
    } expected[] = {{0, 66, 1},
                    {1, 70, 0},
                    {2, 80, 0},
                    {3, 90, 0},
                    {4, 100, 1},
                    {5, 110, 0},
                    {14, 200, 1},
                    {rows.count - 3, 1320, 0},
                    {rows.count - 2, 1330, 0},
                    {rows.count - 1, 1333, 1}};
    for (const auto& e : expected) {
        EXPECT_EQ(rows.positions[e.row], Pos(e.hundredths)) << "row " << e.row;
        EXPECT_EQ(rows.isPoint[e.row], e.isPoint) << "row " << e.row;
    }
}

TEST(BuildRows, SinglePointGivesOneRowAtZero) {
    const Rows rows = MakeRows(kStratoA10, 100);
    // A single point spans nothing, so even the finest step adds no grid rows.
    ASSERT_EQ(rows.count, 1);
    EXPECT_EQ(rows.positions[0], 0.0f);
    EXPECT_EQ(rows.isPoint[0], 1u);
}

TEST(BuildRows, EmptySizeGivesNoRows) {
    const ValveSize empty = {"0", nullptr, nullptr, 0, 3};
    EXPECT_EQ(MakeRows(empty, 10).count, 0);
}

TEST(BuildRows, GrowsInWholeBlocksAndNeverShrinks) {
    Rows rows;
    EXPECT_EQ(BuildRows(&kComap10.size, 100, rows.positions, rows.isPoint), 3501);
    // 3501 rows take four whole blocks of kRowGrowth, and both vectors are kept at the same
    // length.
    EXPECT_EQ(rows.positions.size(), static_cast<std::size_t>(4 * kRowGrowth));
    EXPECT_EQ(rows.isPoint.size(), static_cast<std::size_t>(4 * kRowGrowth));
    // The shorter list is written at the front of the vectors, which keep their length. After such
    // reuse only the returned count tells where the list ends.
    EXPECT_EQ(BuildRows(&kStad15, 0, rows.positions, rows.isPoint), 8);
    EXPECT_EQ(rows.positions.size(), static_cast<std::size_t>(4 * kRowGrowth));
    EXPECT_EQ(rows.positions[7], 4.0f);
}

TEST(IsValidRowStep, TakesTheFiveSteps) {
    // Going through every integer from -1 to 101 also covers the neighbours of each accepted step.
    for (int step = -1; step <= 101; ++step) {
        const bool expected = step == 0 || step == 10 || step == 20 || step == 50 || step == 100;
        EXPECT_EQ(IsValidRowStep(step), expected) << step;
    }
}

TEST(BuildRowsDeathTest, OtherStepsNeverLoop) {
    // Step 30 would make the grid walk stand still at 0.03; a release build lists the table
    // points instead.
    [[maybe_unused]] int count = -1;
    std::vector<float> positions;
    std::vector<unsigned> isPoint;
    EXPECT_DEBUG_DEATH(count = BuildRows(&kStad15, 30, positions, isPoint), "");
#ifdef NDEBUG
    EXPECT_EQ(count, 8);
#endif
}

// --- FindNearestRow ---------------------------------------------------------------------------

struct NearestCase {
    const char* name;
    int step;
    float position;
    // Row index, or -1 when the position is too far outside the list.
    int expected;
};

class FindNearestRowOnStad15 : public testing::TestWithParam<NearestCase> {};

TEST_P(FindNearestRowOnStad15, HonoursToleranceAndTie) {
    const NearestCase& c = GetParam();
    const Rows rows = MakeRows(kStad15, c.step);
    EXPECT_EQ(FindNearestRow(rows.positions.data(), rows.count, c.position), c.expected);
}

// A position may lie outside the list by about 0.0001 and still get the end row: 0.4999 is taken,
// 0.49 is not. Inside, the nearer row wins and a tie goes to the lower one. The tie is tested on
// the table points because 0.5, 0.75 and 1.0 are exact floats, so the two distances are truly
// equal.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindNearestRowOnStad15,
    testing::Values(NearestCase{"JustBelowFirst", 10, 0.4999f, 0},
                    NearestCase{"TooFarBelowFirst", 10, 0.49f, -1},
                    NearestCase{"TooFarAboveLast", 10, 4.0001f, -1},
                    NearestCase{"JustAboveLast", 10, 4.00005f, 35},
                    NearestCase{"OnFirst", 10, 0.5f, 0}, NearestCase{"OnLast", 10, 4.0f, 35},
                    NearestCase{"OnInner", 10, 2.3f, 18}, NearestCase{"NearerLower", 10, 0.54f, 0},
                    NearestCase{"NearerUpper", 10, 0.56f, 1},
                    NearestCase{"ExactTieGoesLower", 0, 0.75f, 0},
                    NearestCase{"JustPastTie", 0, 0.7500001f, 1}),
    [](const testing::TestParamInfo<NearestCase>& test) { return std::string(test.param.name); });

TEST(FindNearestRow, EmptyListOrNaNGivesNone) {
    const float one = 1.0f;
    EXPECT_EQ(FindNearestRow(nullptr, 0, 1.0f), -1);
    // Comparisons with NaN are false, so neither a distance nor a range test can be relied on to
    // sort it out by itself.
    EXPECT_EQ(FindNearestRow(&one, 1, std::numeric_limits<float>::quiet_NaN()), -1);
}

// --- Decimals ---------------------------------------------------------------------------------

TEST(GetPositionDecimals, NeedsOnlyWhatThePositionsUse) {
    // The position needing most decimals decides: 50 needs one, 225 and 66 need two, and whole
    // units such as 100 need none.
    const struct {
        const ValveSize* size;
        int expected;
    } cases[] = {{&kStad15, 1}, {&kH1700_50, 2},  {&k2920Z65, 2},
                 {&kStap20, 0}, {&kStratoA10, 0}, {&kComap10.size, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(GetPositionDecimals(c.size), c.expected) << c.size->name;
    }
}

TEST(GetKvDecimals, FollowsTheStoredFormat) {
    // The integer formats decide whatever the values are.
    for (int format = 1; format <= 4; ++format) {
        const ValveSize size = {"15", kStad15Pos, kStad15Kv, 8, format};
        EXPECT_EQ(GetKvDecimals(&size), format - 1);
    }
    EXPECT_EQ(GetKvDecimals(&kStad15), 2);
    // Here the storage is float, and the last value, 889.45, decides.
    EXPECT_EQ(GetKvDecimals(&k737New200), 2);
}

TEST(GetKvDecimals, FloatStorageDecidesByTheLastValue) {
    // The bounds are 65535 divided by powers of ten: above 65535 no decimals, above 6553.5 one,
    // above 655.35 two, and so on to five at 6.5535 and below. A value on a bound belongs to the
    // side with more decimals, which is why the cases come in pairs around each one.
    const struct {
        float last;
        int expected;
    } cases[] = {{70000.0f, 0}, {65535.5f, 0}, {65535.0f, 1}, {6553.6f, 1}, {6553.5f, 2},
                 {655.36f, 2},  {655.35f, 3},  {65.54f, 3},   {65.535f, 4}, {6.554f, 4},
                 {6.5535f, 5},  {0.5f, 5},     {0.0f, 5}};
    for (const auto& c : cases) {
        // The first value is the larger one: only the last point counts.
        const float kv[] = {100000.0f, c.last};
        const ValveSize size = {"x", kStap20Pos, kv, 2, 0};
        EXPECT_EQ(GetKvDecimals(&size), c.expected) << c.last;
    }
}

TEST(GetRowPositionDecimals, RaisesForSteps) {
    // Step 10 asks for at least one decimal and the finer steps for at least two. A size that
    // already uses more keeps them, and step 0 changes nothing.
    const struct {
        int decimals;
        int step;
        int expected;
    } cases[] = {{0, 0, 0},  {1, 0, 1},  {2, 0, 2},  {0, 10, 1}, {1, 10, 1},
                 {2, 10, 2}, {0, 20, 2}, {1, 50, 2}, {0, 100, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(GetRowPositionDecimals(c.decimals, c.step), c.expected)
            << c.decimals << " at step " << c.step;
    }
    // A size on whole units prints 1 decimal at step 0.1 and 2 at step 0.05.
    EXPECT_EQ(GetRowPositionDecimals(GetPositionDecimals(&kStap20), 10), 1);
    EXPECT_EQ(GetRowPositionDecimals(GetPositionDecimals(&kStap20), 20), 2);
}

TEST(GetTableKvDecimals, RaisesForSmallValuesInStepModes) {
    // With a step, a last Kv below 100 asks for at least three decimals and one below 1000 for at
    // least two; from 1000 on the size's own count stays. The minimum never lowers a count, so 4
    // remains 4, and without a step the last Kv plays no part.
    const struct {
        int decimals;
        int step;
        double lastKv;
        int expected;
    } cases[] = {{2, 0, 4.2, 2},     {2, 10, 4.2, 3},   {0, 10, 99.99, 3},
                 {0, 20, 100.0, 2},  {0, 50, 999.9, 2}, {0, 100, 1000.0, 0},
                 {1, 10, 5000.0, 1}, {4, 10, 50.0, 4},  {0, 0, 50.0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(GetTableKvDecimals(c.decimals, c.step, c.lastKv), c.expected)
            << c.decimals << " at step " << c.step << " last " << c.lastKv;
    }
}

TEST(GetLastKv, ReadsTheLastPoint) {
    EXPECT_EQ(GetLastKv(&kStad15), 4.2);
    // 889.45f widened to double is not the double 889.45, so the expected value has to go through
    // float as well.
    EXPECT_EQ(GetLastKv(&k737New200), static_cast<double>(889.45f));
    EXPECT_EQ(GetLastKv(&kStratoA10), 2.2);
}

// --- On the built-in catalogue ----------------------------------------------------------------

TEST(BuiltInCatalogueEvaluation, WorkedValuesOfTheSizesGivenInFull) {
    // The expected values are those of the local tables above, so the catalogue records must lead
    // to the same characteristics.
    const struct {
        const char* maker;
        const char* type;
        const char* size;
        float position;
        double expected;
    } cases[] = {
        {"TA", "STAD", "15", 2.25f, 1.4316},
        {"TA", "STAD", "15", 4.1f, 4.2760},
        {"TA", "STAD", "15", 0.4f, 0.1736},
        {"Hattersley", "1700", "50", 2.5f, 4.2124},
        {"Hattersley", "737NEW", "200", 3.75f, 206.6125},
        {"Heimeier", "Strato A", "10", 3.0f, 2.2},
    };
    for (const auto& c : cases) {
        const ValveSize* size = FindBuiltInSizeRecord(c.maker, c.type, c.size);
        ASSERT_NE(size, nullptr) << c.maker << " " << c.type << " " << c.size;
        EXPECT_NEAR(GetKv(size, c.position, kHalfWindow), c.expected, 0.00005)
            << c.maker << " " << c.type << " " << c.size << " at " << c.position;
    }
}

TEST(BuiltInCatalogueEvaluation, RowCountsOfNamedSizes) {
    // The literal with the hex escape is split because B is itself a hex digit: written in one
    // piece, the escape would run on and take it in.
    const struct {
        const char* maker;
        const char* type;
        const char* size;
        int step;
        int count;
    } cases[] = {
        {"TA", "STAD", "15", 10, 36},
        {"Hattersley", "1700", "50", 20, 136},
        {"Econosto", "2920Z", "65", 10, 129},
        {"Heimeier", "Strato A", "10", 100, 1},
        {"Comap",
         "750 A\xAD"
         "B",
         "10", 100, 3501},
    };
    for (const auto& c : cases) {
        const ValveSize* size = FindBuiltInSizeRecord(c.maker, c.type, c.size);
        ASSERT_NE(size, nullptr) << c.maker << " " << c.type << " " << c.size;
        EXPECT_EQ(MakeRows(*size, c.step).count, c.count)
            << c.maker << " " << c.type << " " << c.size << " at step " << c.step;
    }
}

TEST(BuiltInCatalogueEvaluation, EveryRowOfEverySizeEvaluates) {
    // Rows at table points must carry the stored value exactly, every other row a finite Kv, and
    // no list may be longer than the document's longest one.
    const Catalogue& catalogue = BuiltInCatalogue;
    int longest = 0;
    // One clear is enough for the whole walk: from here on the cache has to tell every size from
    // the one before it.
    ClearKvCache();
    for (int m = 0; m < catalogue.count; ++m) {
        const Manufacturer& manufacturer = catalogue.manufacturers[m];
        // The type count is held through a pointer, unlike the size count of a type.
        for (int t = 0; t < *manufacturer.typeCount; ++t) {
            const ValveType& type = manufacturer.types[t];
            for (int s = 0; s < type.sizeCount; ++s) {
                const ValveSize& size = type.sizes[s];
                for (int step : {0, 10, 20, 50, 100}) {
                    const Rows rows = MakeRows(size, step);
                    longest = std::max(longest, rows.count);
                    int point = 0;
                    for (int r = 0; r < rows.count; ++r) {
                        const double kv = GetKv(&size, rows.positions[r], kHalfWindow);
                        if (rows.isPoint[r]) {
                            // The assertion evaluates its arguments once, so the index moves on by
                            // exactly one per point row.
                            ASSERT_EQ(kv, GetPointKv(&size, point++))
                                << manufacturer.name << " " << type.name << " " << size.name
                                << " row " << r;
                        } else {
                            ASSERT_TRUE(std::isfinite(kv));
                        }
                    }
                }
            }
        }
    }
    // Equality, not an upper bound: the longest list has to be present in the catalogue too.
    EXPECT_EQ(longest, 3501);
}

namespace core {
namespace {

// Every table position of every built-in size, typed as the decimal it is, is inside its table
// and stands for the node the settings table evaluates: 6.4 is the node of 640 hundredths.
TEST(SettingPosition, EveryTablePositionTypedIsItsNode) {
    for (int m = 0; m < BuiltInCatalogue.count; ++m) {
        const Manufacturer& maker = BuiltInCatalogue.manufacturers[m];
        for (int t = 0; t < *maker.typeCount; ++t) {
            for (int s = 0; s < maker.types[t].sizeCount; ++s) {
                const ValveSize* size = &maker.types[t].sizes[s];
                // The first and last points bound the table, where a rounding slip would put the
                // position outside. A size of one point is checked twice at index 0; a size needs
                // at least one point here.
                for (const int i : {0, size->pointCount - 1}) {
                    const unsigned h = size->positions[i];
                    // Dividing by 100.0 gives the double closest to the decimal, the same one that
                    // the text 6.4 stands for.
                    const Setting setting = SettingFromDecimal(h / 100.0);
                    SCOPED_TRACE(std::string(maker.name) + " " + size->name + " " +
                                 std::to_string(h));
                    EXPECT_TRUE(IsWithinTable(size, setting));
                    EXPECT_EQ(setting.hundredths, static_cast<int>(h));
                    EXPECT_EQ(setting.node, PositionFromHundredths(h));
                    EXPECT_EQ(GetKv(size, setting.node, kHalfWindow), GetPointKv(size, i));
                }
            }
        }
    }
}

TEST(SettingPosition, DecimalsDecideTheNode) {
    // A hundredths value of -1 means the decimal is not a usable table position: it is finer than
    // hundredths or negative. The node is then simply the decimal as a float. 0.29 needs rounding,
    // since 0.29 * 100 in double falls just short of 29 and cutting it off would give 28.
    const struct {
        double decimal;
        int hundredths;
        float node;
    } cases[] = {
        {6.4, 640, PositionFromHundredths(640)},
        {0.29, 29, PositionFromHundredths(29)},
        {20.0, 2000, PositionFromHundredths(2000)},
        {0.0, 0, 0.0f},
        {6.405, -1, 6.405f},
        {2.3456789, -1, 2.3456789f},
        {-1.0, -1, -1.0f},
    };
    for (const auto& c : cases) {
        const Setting setting = SettingFromDecimal(c.decimal);
        EXPECT_EQ(setting.hundredths, c.hundredths) << c.decimal;
        EXPECT_EQ(setting.node, c.node) << c.decimal;
        EXPECT_EQ(setting.decimal, c.decimal);
    }
    // The typed 6.4 and the node differ as floats, which is why the node is taken.
    EXPECT_NE(static_cast<float>(6.4), PositionFromHundredths(640));
    // A node's float gives its hundredths back; a float off the grid stands for itself.
    EXPECT_EQ(SettingFromPosition(PositionFromHundredths(640)).hundredths, 640);
    // The way back yields the clean decimal and not the node's own value, which is about
    // 6.3999996.
    EXPECT_EQ(SettingFromPosition(PositionFromHundredths(640)).decimal, 6.4);
    EXPECT_EQ(SettingFromPosition(2.3456789f).hundredths, -1);
}

TEST(SettingPosition, TableBoundsComparedAsDecimals) {
    static const std::uint16_t positions[] = {10, 640};
    static const std::uint16_t kv[] = {10, 200};
    // The node of 640 hundredths lies just below 6.4, so a comparison with the node would put a
    // typed 6.4 outside. In the other direction, 6.4000001 and 6.4 are the same float, and only
    // the decimals show that the first is beyond the table.
    const ValveSize size{"25", positions, kv, 2, 2};
    EXPECT_TRUE(IsWithinTable(&size, SettingFromDecimal(0.1)));
    EXPECT_TRUE(IsWithinTable(&size, SettingFromDecimal(6.4)));
    EXPECT_FALSE(IsWithinTable(&size, SettingFromDecimal(6.41)));
    EXPECT_FALSE(IsWithinTable(&size, SettingFromDecimal(6.4000001)));
    EXPECT_FALSE(IsWithinTable(&size, SettingFromDecimal(0.09)));
}

}  // namespace
}  // namespace core
