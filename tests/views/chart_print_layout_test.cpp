#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/chart_test_support.h"

namespace {

using namespace charttest;
using fw::Rect;

// A 600 dpi printer with Letter paper (5100 x 6600 pixels) and unprintable strips of 150
// pixels all round: printable 4800 x 6300. The recording metrics give W = 7, H = 16 at any
// resolution, so X0 = 33 and B = 21 before margins.
std::unique_ptr<fw::RecordingDC> PrinterDC() {
    auto dc = std::make_unique<fw::RecordingDC>();
    dc->printing = true;
    dc->logPixelsX = dc->logPixelsY = 600;
    dc->horzRes = 4800;
    dc->vertRes = 6300;
    dc->physicalWidth = 5100;
    dc->physicalHeight = 6600;
    dc->physicalOffsetX = dc->physicalOffsetY = 150;
    dc->clip = {0, 0, 1, 1};  // the page ignores the device's clip: it draws everything
    return dc;
}

struct PageLayout {
    int x0;     // the Kv axis
    int yBase;  // the position axis
    int yTop;
    int plotW;
};

PageLayout LayoutOf(const fw::RecordingDC& dc) {
    const auto lines = LinesIn(dc, kBlack);
    EXPECT_GE(lines.size(), 2u);
    if (lines.size() < 2) {
        return {};
    }
    return {lines[0].rect.left, lines[0].rect.bottom, lines[0].rect.top,
            lines[1].rect.right - 1 - lines[0].rect.left};
}

// Margins move the chart inward only where they are wider than the strip on their side; the
// plot is then centred in the room that is left.
struct MarginCase {
    const char* what;
    Rect margins;  // hundredths of a millimetre
    PageLayout expected;
};

TEST(ChartPrintLayout, MarginsAgainstTheUnprintableStripsAndCentring) {
    const MarginCase cases[] = {
        // Room 4767 x 6279: u = 0.05 / 68, plot 4760 x 6258 (v = 1490), centred by 3 and 10.
        {"margins inside the strips", {0, 0, 0, 0}, {33 + 3, 6300 - 21 - 10, 11, 4760}},
        {"margins of 6 mm, narrower than the 150-pixel strips",
         {600, 600, 600, 600},
         {33 + 3, 6300 - 21 - 10, 11, 4760}},
        // 20 mm = 472 pixels: 322 beyond the strip; 5 mm = 118 pixels, inside its strip.
        // Room 4445 x 5635: plot 4410 x 5628 (v = 1340), centred by 17 and 3.
        {"margins wider than the strips",
         {2000, 2000, 500, 2000},
         {33 + 322 + 17, 6300 - 21 - 322 - 3, 326, 4410}},
    };
    for (const MarginCase& c : cases) {
        ChartFixture f;
        f.Select("TA", "STAD", "15");
        f.view.m_bInches = false;
        f.view.m_rectMargins = c.margins;
        const auto dc = PrinterDC();
        f.view.OnDraw(dc.get());
        const PageLayout l = LayoutOf(*dc);
        EXPECT_EQ(l.x0, c.expected.x0) << c.what;
        EXPECT_EQ(l.yBase, c.expected.yBase) << c.what;
        EXPECT_EQ(l.yTop, c.expected.yTop) << c.what;
        EXPECT_EQ(l.plotW, c.expected.plotW) << c.what;
    }
}

TEST(ChartPrintLayout, PagesDrawInBlackWithTheTitleOverTheChartAndNoCursor) {
    ChartFixture f;
    f.Select("TA", "STAD", "15");
    f.doc.SelectRow(2);
    f.view.m_rectMargins = {2000, 2000, 500, 2000};
    f.view.m_bThickLine = true;
    const auto dc = PrinterDC();
    f.view.OnDraw(dc.get());
    EXPECT_TRUE(LinesIn(*dc, kGrey).empty());
    EXPECT_TRUE(LinesIn(*dc, kYellow).empty());
    for (const auto& p : dc->Calls(Op::SetPixel)) {
        EXPECT_NE(p.color, kYellow);
    }
    // The title is centred over the label band and the plot and starts at the plot's top.
    const auto texts = dc->Calls(Op::TextOut);
    ASSERT_GE(texts.size(), 3u);
    const int x0 = 372;
    const int center = x0 - 4 * kW - kG + (4 * kW + kG + 4410) / 2;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(texts[i].rect.left, center);
        EXPECT_EQ(texts[i].rect.top, 326 + i * kH);
        EXPECT_EQ(texts[i].color, kBlack);
        EXPECT_EQ(texts[i].font, (fw::Font{"Arial", 6 * kH / 5, 700}));
    }
    // The labels use a 10-point Arial at the printer's resolution.
    EXPECT_EQ(texts[3].font, (fw::Font{"Arial", -(10 * 600 / 72), 400}));
    // A plot larger than 1600 pixels both ways draws the thick curve, and the markers grow
    // with the printable area: (4800 + 200) / 800 = 6.
    const auto curve = LinesIn(*dc, kBlack);
    EXPECT_EQ(curve.back().pen.width, 3);
    const auto ellipses = dc->Calls(Op::Ellipse);
    ASSERT_EQ(ellipses.size(), 8u);
    EXPECT_EQ(ellipses[0].rect.Width(), 2 * 6 + 1);
}

TEST(ChartPrintLayout, MarginsInInchesRoundToPrinterPixels) {
    ChartFixture f;
    f.Select("TA", "STAD", "15");
    f.view.m_bInches = true;
    // 0.6 inch = 360 pixels left, 210 beyond the strip; the rest inside the strips.
    f.view.m_rectMargins = {600, 0, 0, 0};
    const auto dc = PrinterDC();
    f.view.OnDraw(dc.get());
    // Room 4557 wide: n = 65, plot 4550, centred by 3.
    const PageLayout l = LayoutOf(*dc);
    EXPECT_EQ(l.x0, 33 + 210 + 3);
    EXPECT_EQ(l.plotW, 4550);
}

TEST(ChartPrintLayout, ASinglePointPageKeepsItsKvAxisAtTheLeftOfTheRoom) {
    ChartFixture f;
    f.Select("Heimeier", "Strato A", "10");
    f.view.m_rectMargins = {2000, 2000, 500, 2000};
    const auto dc = PrinterDC();
    f.view.OnDraw(dc.get());
    const auto lines = LinesIn(*dc, kBlack);
    ASSERT_GE(lines.size(), 2u);
    const int x0 = 33 + 322;
    EXPECT_EQ(lines[0].rect.left, x0);
    EXPECT_EQ(lines[1].rect, (Rect{x0, lines[0].rect.bottom, x0 + 1, lines[0].rect.bottom}));
    const auto texts = dc->Calls(Op::TextOut);
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[0].rect.left, x0 - 4 * kW - kG + (4 * kW + kG + 4445) / 2);
}

TEST(ChartPrintLayout, MarginsTooWideLeaveThePageBlank) {
    ChartFixture f;
    f.Select("TA", "STAD", "15");
    f.view.m_rectMargins = {10000, 2000, 12000, 2000};  // 100 + 120 mm of a 216 mm page
    const auto dc = PrinterDC();
    f.view.OnDraw(dc.get());
    EXPECT_TRUE(dc->calls.empty());
    // Stored numbers far beyond any paper do not overflow.
    f.view.m_rectMargins = {2000000000, -2000000000, 2000000000, 2000000000};
    const auto wild = PrinterDC();
    f.view.OnDraw(wild.get());
    EXPECT_TRUE(wild->calls.empty());
}

}  // namespace
