#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/support/chart_test_support.h"

namespace {

using charttest::ChartFixture;

// The position scale's worked examples and its small rooms, on a range of 0.5 to 4.0 (TA STAD
// 15): each step of the scale is a whole number of pixels, and the used width never exceeds
// the room.
struct PositionCase {
    int avail;
    float u;
    int used;
};

TEST(ChartPositionScale, ChoosesWholePixelStepsForTheRange) {
    ChartFixture f;
    f.Select("TA", "STAD", "15");
    const PositionCase cases[] = {
        {400, 0.01f, 350},  // d = 0.05 is wider than 5 pixels at once: 5 pixels a step
        {200, 0.02f, 175},  // d = 0.1
        {1000, 0.05f / 14, 980},
        {16, 5.0f / 22, 15},  // the smallest room that still gets a scale: d = 5
        {15, 1.0f, 15},       // below 16 pixels: one unit per pixel, all of the room
        {4, 1.0f, 4},
    };
    for (const PositionCase& c : cases) {
        float u = 0.0f;
        EXPECT_EQ(f.view.CalcPositionScale(c.avail, u), c.used) << "room " << c.avail;
        EXPECT_FLOAT_EQ(u, c.u) << "room " << c.avail;
    }
}

// The Kv scale: s is the first of 0.1, 0.5, 1, 5, 10, 50 ... with a x s >= 5 x last Kv.
struct KvCase {
    const char* manufacturer;
    const char* type;
    const char* size;
    int avail;
    float s;
    float v;
    int used;
};

TEST(ChartKvScale, ChoosesTheTickStepAndWholePixelsPerStep) {
    const KvCase cases[] = {
        {"TA", "STAD", "15", 400, 0.1f, 90.0f, 378},  // last Kv 4.2
        {"TA", "STAD", "15", 100, 0.5f, 22.0f, 92},
        {"TA", "STAD", "15", 22, 1.0f, 5.0f, 21},
        {"TA", "STAD", "15", 15, 0.1f, 1.0f, 15},                 // below 16 pixels
        {"Hattersley", "737NEW", "200", 400, 50.0f, 0.44f, 391},  // last Kv 889.45
        {"Hattersley", "737NEW", "200", 150, 50.0f, 0.16f, 142},
    };
    for (const KvCase& c : cases) {
        ChartFixture f;
        f.Select(c.manufacturer, c.type, c.size);
        float v = 0.0f;
        float s = 0.0f;
        EXPECT_EQ(f.view.CalcKvScale(c.avail, v, s), c.used) << c.size << " room " << c.avail;
        EXPECT_FLOAT_EQ(s, c.s) << c.size << " room " << c.avail;
        EXPECT_FLOAT_EQ(v, c.v) << c.size << " room " << c.avail;
    }
}

// A last Kv of 0, below 0 or not finite, or a first position equal to the last, has no
// scale: the scales must neither divide by zero nor turn an infinite value into an int, and
// report a plot too small to draw, so that nothing at all is drawn.
struct DegenerateCase {
    const char* what;
    std::vector<std::uint16_t> positions;
    std::vector<double> kv;
    bool floatKv;
};

TEST(ChartScales, DegenerateCharacteristicsDrawNothing) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const DegenerateCase cases[] = {
        {"last Kv 0", {50, 100}, {1.0, 0.0}, false},
        {"last Kv negative", {50, 100}, {1.0, -2.0}, true},
        {"last Kv infinite", {50, 100}, {1.0, inf}, true},
        {"last Kv not a number", {50, 100}, {1.0, nan}, true},
        {"first position equals last", {150, 150}, {1.0, 2.0}, false},
        {"single point of Kv 0", {0}, {0.0}, false},
    };
    for (const DegenerateCase& c : cases) {
        ChartFixture f;
        charttest::OneSizeCatalogue catalogue(c.positions, c.kv, c.floatKv);
        catalogue.Install(f.doc);
        float u = 0.0f;
        float v = 0.0f;
        float s = 0.0f;
        const int usedW = f.view.CalcPositionScale(400, u);
        const int usedH = f.view.CalcKvScale(400, v, s);
        EXPECT_TRUE(usedW < 5 || usedH < 5) << c.what;
        EXPECT_TRUE(std::isfinite(u) && std::isfinite(v)) << c.what;
        EXPECT_TRUE(f.Draw()->calls.empty()) << c.what;

        // The cursor is not moved while there is no plot.
        f.doc.SelectRow(0);
        EXPECT_EQ(f.view.m_nCursorRow, -1) << c.what;
    }
}

}  // namespace
