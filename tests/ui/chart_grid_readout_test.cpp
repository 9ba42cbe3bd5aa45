#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "core/kv_eval.h"
#include "document/quentorix_doc.h"
#include "platform/qt/image_view_host.h"
#include "platform/qt/view_render.h"
#include "tests/support/doc_test_support.h"
#include "tests/support/qt_test_app.h"
#include "views/chart_geometry.h"
#include "views/chart_view.h"

using doc::CQuentorixDoc;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
const QRgb kGridColour = qRgb(220, 220, 220);

// The chart of a size in a 640 x 480 window with real fonts, and its scales.
class ScaledChart {
  public:
    explicit ScaledChart(const char* size) : host(kWidth, kHeight) {
        TestApp();
        OpenOnBuiltInSize(doc, view, host, kWidth, kHeight, "TA", "STAD", size);
        plotW = view.CalcPositionScale(view.m_cxPlotMax, u);
        plotH = view.CalcKvScale(view.m_cyPlotMax, v, s);
        yBase = view.m_cyClient - view.m_cyBelowAxis;
        yTop = yBase - plotH;
    }
    int X(float p) const { return view.m_xKvAxis + chart::Rnd((p - view.m_fPosFirst) / u); }
    int Y(float k) const { return yBase - chart::Rnd(k * v); }

    CQuentorixDoc doc;
    qtp::ImageViewHost host;
    CQuentorixView view;
    float u = 1.0f;
    float v = 1.0f;
    float s = 0.1f;
    int plotW = 0;
    int plotH = 0;
    int yBase = 0;
    int yTop = 0;
};

struct GridCase {
    const char* size;
    float kvStep;  // the Kv labels' step: whole values, or decimal ones for a small range
};

class ChartGrid : public ::testing::TestWithParam<GridCase> {};

// Grid lines stand exactly at the labelled ticks and nowhere else, under the curve; with the
// grid off nothing of it shows.
TEST_P(ChartGrid, LinesStandAtTheLabelledTicksAndAddNothingElseToThePlot) {
    ScaledChart c(GetParam().size);
    ASSERT_GT(c.plotW, 100);
    // Wide enough that every whole position is labelled, high enough for every whole Kv.
    ASSERT_GT(1.0f / c.u, 3.0f * static_cast<float>(c.view.m_cxDigit));
    ASSERT_GT(c.v, 1.25f * static_cast<float>(c.view.m_cyLine));

    ASSERT_FALSE(c.view.m_bGrid);
    const QImage off = qtp::RenderView(c.view, kWidth, kHeight);
    c.view.m_bGrid = true;
    const QImage on = qtp::RenderView(c.view, kWidth, kHeight);

    const int x0 = c.view.m_xKvAxis;
    // Right of the axis and its ticks (the decimal labels bring ticks of their own).
    for (int y = 0; y < kHeight; ++y) {
        for (int x = x0 + c.view.m_nUnitTick + 1; x < kWidth; ++x) {
            if (off.pixel(x, y) != on.pixel(x, y)) {
                ASSERT_EQ(on.pixel(x, y), kGridColour) << x << "," << y;
            }
        }
    }

    std::set<int> columns;
    for (int p = static_cast<int>(std::ceil(c.view.m_fPosFirst)); p <= c.view.m_fPosLast; ++p) {
        if (c.X(static_cast<float>(p)) > x0) {
            columns.insert(c.X(static_cast<float>(p)));
        }
    }
    std::set<int> rows;
    for (int n = 1; n * GetParam().kvStep <= c.view.m_fKvLast + 1e-4f; ++n) {
        rows.insert(c.Y(static_cast<float>(n * static_cast<double>(GetParam().kvStep))));
    }
    // A line's pixels are grid grey except where the curve, a marker or another line crosses.
    std::set<int> gridColumns;
    for (int x = x0 + 1; x <= x0 + c.plotW; ++x) {
        int grey = 0;
        for (int y = c.yTop; y < c.yBase; ++y) {
            grey += on.pixel(x, y) == kGridColour ? 1 : 0;
        }
        if (2 * grey > c.plotH) {
            gridColumns.insert(x);
        }
    }
    std::set<int> gridRows;
    for (int y = c.yTop; y < c.yBase; ++y) {
        int grey = 0;
        for (int x = x0 + 1; x <= x0 + c.plotW; ++x) {
            grey += on.pixel(x, y) == kGridColour ? 1 : 0;
        }
        if (2 * grey > c.plotW) {
            gridRows.insert(y);
        }
    }
    EXPECT_EQ(gridColumns, columns);
    EXPECT_EQ(gridRows, rows);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ChartGrid,
                         ::testing::Values(GridCase{"15", 1.0f}, GridCase{"10/09", 0.5f}),
                         [](const auto& test) { return test.index == 0 ? "Whole" : "Decimal"; });

std::string Fixed(double value, int decimals) {
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
    return text.data();
}

// The readout names the position of the curve's column under the pointer to the hundredth and
// the Kv the settings table at 0.01 shows in that row, from the first column to the last;
// elsewhere nothing.
TEST(ChartReadout, GivesTheColumnsPositionToTheHundredthAndTheTablesKvThere) {
    ScaledChart c("15");
    const QImage before = qtp::RenderView(c.view, kWidth, kHeight);
    const core::ValveSize* size = c.doc.m_pSize;
    const int kvDecimals = std::max(3, core::GetKvDecimals(size));
    const int x0 = c.view.m_xKvAxis;
    for (const int column : {0, 1, c.plotW / 3, c.plotW / 2, c.plotW - 1, c.plotW}) {
        float p = c.view.m_fPosFirst;
        for (int j = 0; j < column; ++j) {
            p += c.u;
        }
        const float kv = static_cast<float>(core::GetKv(size, p, c.doc.m_nHalfWindow));
        // The row of the settings table at 0.01 that the position rounds to, as the table has it.
        std::vector<float> rows;
        std::vector<unsigned> points;
        const int count = core::BuildRows(size, 100, rows, points);
        const int row = core::FindNearestRow(rows.data(), count, p);
        ASSERT_GE(row, 0);
        const float rowKv = static_cast<float>(
            core::GetKv(size, rows[static_cast<std::size_t>(row)], c.doc.m_nHalfWindow));
        EXPECT_EQ(c.view.ReadoutAt({x0 + column, 200}),
                  "Pos " + Fixed(rows[static_cast<std::size_t>(row)], 2) + "  Kv " +
                      Fixed(rowKv, kvDecimals))
            << column;
        // The curve passes through the Kv of its own position in that column.
        EXPECT_NE(before.pixel(x0 + column, c.Y(kv)), qRgb(255, 255, 255)) << column;
    }
    // The ends are the size's first and last positions.
    EXPECT_NEAR(std::stof(c.view.ReadoutAt({x0, 10}).substr(4)), c.view.m_fPosFirst, 0.006);
    EXPECT_NEAR(std::stof(c.view.ReadoutAt({x0 + c.plotW, 10}).substr(4)), c.view.m_fPosLast,
                0.006);
    for (const fw::Point outside :
         {fw::Point{x0 - 1, 200}, fw::Point{x0 + c.plotW + 1, 200}, fw::Point{x0 + 5, -1}}) {
        EXPECT_EQ(c.view.ReadoutAt(outside), "") << outside.x << "," << outside.y;
    }
    EXPECT_TRUE(qtp::RenderView(c.view, kWidth, kHeight) == before);
}

}  // namespace
