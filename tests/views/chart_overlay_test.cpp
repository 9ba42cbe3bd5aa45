#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "tests/support/chart_test_support.h"
#include "tests/support/doc_test_support.h"
#include "tests/support/recording_dc.h"
#include "views/chart_view.h"

using fw::RecordingDC;

namespace {

// The chart of STAD DN15 on a 640 x 480 recording device, the design point settable.
class ChartOverlay : public ::testing::Test {
  protected:
    ChartOverlay() : settings(profile, print) {
        OpenOnBuiltInSize(doc, view, host, 640, 480, "TA", "STAD", "15");
    }
    RecordingDC Draw() {
        RecordingDC dc;
        view.OnDraw(&dc);
        return dc;
    }
    // The overlay-coloured lines, as (from, to) rectangles.
    static std::vector<fw::Rect> OverlayLines(const RecordingDC& dc) {
        std::vector<fw::Rect> lines;
        for (const RecordingDC::Call& call : dc.Calls(RecordingDC::Op::LineTo)) {
            if (call.pen.color == kChartOverlayColor) {
                lines.push_back(call.rect);
            }
        }
        return lines;
    }
    int YBase() const { return view.m_cyClient - view.m_cyBelowAxis; }

    charttest::MapProfile profile;
    charttest::FakePrintServices print;
    charttest::ScopedSettings settings;
    charttest::FakeHost host;
    doc::CQuentorixDoc doc;
    CQuentorixView view;
};

TEST_F(ChartOverlay, WithoutAnOverlayTheDrawingIsTheSameCallForCall) {
    const std::string before = Draw().Dump();
    view.SetOverlay(::ChartOverlay{1.2, 2.4f});
    EXPECT_NE(Draw().Dump(), before);
    view.SetOverlay(std::nullopt);
    EXPECT_EQ(Draw().Dump(), before);
}

TEST_F(ChartOverlay, LinesStandOnTheScalesPixelsAndStayInsideThePlot) {
    float u = 0.0f;
    float v = 0.0f;
    float s = 0.0f;
    const int plotW = view.CalcPositionScale(view.m_cxPlotMax, u);
    const int plotH = view.CalcKvScale(view.m_cyPlotMax, v, s);
    const int x0 = view.m_xKvAxis;
    struct Case {
        double kv;
        float setting;
        bool across;   // the Kv lies inside the plot
        bool upwards;  // the setting does
    };
    const Case cases[] = {
        {1.2, 2.4f, true, true},
        {0.5, 0.5f, true, true},
        {1000.0, 2.0f, false, true},  // above the Kv scale: no line across, no label
        {1.0, 99.0f, true, false},    // right of the position scale
    };
    for (const Case& c : cases) {
        view.SetOverlay(::ChartOverlay{c.kv, c.setting});
        const RecordingDC dc = Draw();
        const int x = x0 + static_cast<int>((c.setting - view.m_fPosFirst) / u + 0.5f);
        const int y = YBase() - static_cast<int>(static_cast<float>(c.kv) * v + 0.5f);
        std::vector<fw::Rect> expected;
        if (c.upwards) {
            expected.push_back({x, YBase() - plotH, x, YBase()});
        }
        if (c.across) {
            expected.push_back({x0 + 1, y, x0 + plotW + 1, y});
        }
        EXPECT_EQ(OverlayLines(dc), expected) << c.kv << " at " << c.setting;
        int labels = 0;
        for (const RecordingDC::Call& text : dc.Calls(RecordingDC::Op::TextOut)) {
            if (text.color == kChartOverlayColor) {
                ++labels;
                EXPECT_EQ(text.text.rfind("Kv ", 0), 0u);
                EXPECT_EQ(text.rect.left, x0 + plotW);
                EXPECT_GE(text.rect.top, YBase() - plotH);
                EXPECT_LT(text.rect.top + charttest::kH, YBase() + 1);
            }
        }
        EXPECT_EQ(labels, c.across ? 1 : 0);
    }
}

TEST_F(ChartOverlay, PrintingShowsItToo) {
    view.SetOverlay(::ChartOverlay{1.2, 2.4f});
    RecordingDC dc;
    dc.printing = true;
    dc.horzRes = dc.physicalWidth = 4800;
    dc.vertRes = dc.physicalHeight = 6600;
    dc.logPixelsX = dc.logPixelsY = 600;
    dc.clip = {0, 0, 4800, 6600};
    view.OnDraw(&dc);
    const std::vector<fw::Rect> printed = OverlayLines(dc);
    // The same overlay on the screen, for where it stands within the plot.
    const std::vector<fw::Rect> screen = OverlayLines(Draw());
    ASSERT_EQ(printed.size(), 2u);
    ASSERT_EQ(screen.size(), 2u);
    // A line up from the setting and one across at the Kv, crossing inside the plot, drawn in
    // printer pixels (the page is 4800 wide, the window 640).
    const fw::Rect& up = printed[0];
    const fw::Rect& across = printed[1];
    EXPECT_EQ(up.left, up.right);
    EXPECT_EQ(across.top, across.bottom);
    EXPECT_GT(up.left, across.left);
    EXPECT_LT(up.left, across.right);
    EXPECT_GT(across.top, up.top);
    EXPECT_LT(across.top, up.bottom);
    EXPECT_GT(across.right - across.left, 3 * (screen[1].right - screen[1].left));
    // Where the setting and the Kv lie within the plot is the same on both.
    const auto along = [](const fw::Rect& upLine, const fw::Rect& acrossLine) {
        return static_cast<double>(upLine.left - acrossLine.left) /
               (acrossLine.right - acrossLine.left);
    };
    const auto height = [](const fw::Rect& upLine, const fw::Rect& acrossLine) {
        return static_cast<double>(upLine.bottom - acrossLine.top) / (upLine.bottom - upLine.top);
    };
    EXPECT_NEAR(along(up, across), along(screen[0], screen[1]), 0.01);
    EXPECT_NEAR(height(up, across), height(screen[0], screen[1]), 0.01);
}

}  // namespace
