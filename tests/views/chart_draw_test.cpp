#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <string>
#include <vector>

#include "tests/support/chart_test_support.h"

namespace {

using namespace charttest;
using fw::Rect;
using fw::TextAlign;

// TA STAD 15 (0.5 to 4.0, last Kv 4.2) in a 440 x 428 window: u = 0.01, plotW = 350; s = 0.1,
// v = 90, plotH = 378; the position axis at y = 407, the top of the plot at 29.
constexpr int kYBase = 407;
constexpr int kYTop = 29;
constexpr int kPlotW = 350;

class StadChart : public ::testing::Test {
  protected:
    StadChart() { f.Select("TA", "STAD", "15"); }
    ChartFixture f;
};

TEST_F(StadChart, AxesTitleAndAxisNamesStandWhereTheLayoutPutsThem) {
    const auto dc = f.Draw();
    const auto lines = dc->Calls(Op::LineTo);
    ASSERT_GE(lines.size(), 2u);
    // The Kv axis, then the position axis including its end pixel X0 + plotW.
    EXPECT_EQ(lines[0].rect, (Rect{kX0, kYTop, kX0, kYBase}));
    EXPECT_EQ(lines[1].rect, (Rect{kX0, kYBase, kX0 + kPlotW + 1, kYBase}));
    EXPECT_EQ(lines[0].pen, (fw::Pen{kGrey, 0}));

    const auto texts = dc->Calls(Op::TextOut);
    ASSERT_GE(texts.size(), 5u);
    // Three centred title lines, one label line (H) apart, starting W below the top.
    const char* const title[] = {"TA", "STAD", "DN15"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(texts[i].text, title[i]);
        EXPECT_EQ(texts[i].rect.left, 440 / 2);
        EXPECT_EQ(texts[i].rect.top, kW + i * kH);
        EXPECT_EQ(texts[i].align, TextAlign::Center);
        EXPECT_EQ(texts[i].font, (fw::Font{"Arial", 6 * kH / 5, 700}));
    }
    EXPECT_EQ(texts[3].text, "Pos");
    EXPECT_EQ(texts[3].align, TextAlign::Right);
    EXPECT_EQ(texts[3].rect.left, kX0 + kPlotW);
    EXPECT_EQ(texts[3].rect.top, kYBase - kG - kH);
    for (const auto& t : texts) {
        EXPECT_EQ(t.color, kGrey) << t.text;
        EXPECT_TRUE(t.bkTransparent) << t.text;
        if (t.text != "TA" && t.text != "STAD" && t.text != "DN15") {
            EXPECT_EQ(t.font, f.view.m_font) << t.text;
        }
    }
    const auto kv =
        std::find_if(texts.begin(), texts.end(), [](const auto& t) { return t.text == "Kv"; });
    ASSERT_NE(kv, texts.end());
    EXPECT_EQ(kv->align, TextAlign::Left);
    EXPECT_EQ(kv->rect.left, kX0 + kG);
    EXPECT_EQ(kv->rect.top, kYTop);

    // The drawing leaves the pen and brush it found.
    EXPECT_EQ(dc->pen, fw::Pen{});
    EXPECT_EQ(dc->brush, fw::Brush{});
}

TEST_F(StadChart, TheTitleShowsASoftHyphenAsAnEnDashArrow) {
    f.Select("Comap",
             "750 A\xAD"
             "B",
             "10");
    const auto dc = f.Draw();
    const auto texts = dc->Calls(Op::TextOut);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[1].text, "750 A\x96>B");
}

TEST_F(StadChart, PositionTicksAndLabelsAtAWideScale) {
    // 100 pixels a unit is more than 3W: every tenth gets a tick and every unit a label.
    const auto dc = f.Draw();
    const auto ticks = PositionTicks(*dc, kYBase);
    ASSERT_EQ(ticks.size(), 36u);                   // 0.5, 0.6, ... 4.0
    EXPECT_EQ(ticks[0], (Tick{kX0, kH / 6}));       // 0.5: a half unit
    EXPECT_EQ(ticks[1], (Tick{kX0 + 10, kH / 9}));  // 0.6: a minor tick
    EXPECT_EQ(ticks[5], (Tick{kX0 + 50, kH / 4}));  // 1.0: a whole unit
    EXPECT_EQ(ticks[35], (Tick{kX0 + kPlotW, kH / 4}));
    const std::vector<std::string> labels = {"1", "2", "3", "4"};
    std::vector<std::string> drawn;
    for (const auto& t : dc->Calls(Op::TextOut)) {
        if (t.align == TextAlign::Center && t.rect.top == kYBase + kG) {
            drawn.push_back(t.text);
            EXPECT_EQ(t.rect.left, kX0 + 50 + 100 * (std::stoi(t.text) - 1));
        }
    }
    EXPECT_EQ(drawn, labels);
}

// The first tick of the position axis depends on where the characteristic starts: the half
// unit counter starts at Trunc(2 x first - 0.1), so a start at 0 gets neither a label nor more
// than a minor tick.
struct StartCase {
    std::uint16_t first;  // hundredths
    int firstHalf;
    bool labelAtStart;
    int secondTickOffset;  // pixels right of the Kv axis
};

TEST(ChartPositionTicks, TheFirstTickFollowsTheStart) {
    // Each range is 3 units in a room of 400 pixels: u = 0.05 / 6, 120 pixels a unit.
    const StartCase cases[] = {
        {0, kH / 9, false, 12},   // 0: minor tick, no "0"
        {50, kH / 6, false, 12},  // 0.5: half unit
        {100, kH / 4, true, 12},  // 1: whole unit, labelled at this scale
        {25, kH / 9, false, 6},   // 0.25: minor, then 0.3
    };
    for (const StartCase& c : cases) {
        ChartFixture f;
        OneSizeCatalogue catalogue({c.first, static_cast<std::uint16_t>(c.first + 300)},
                                   {1.0, 2.0});
        catalogue.Install(f.doc);
        const auto dc = f.Draw();
        const auto ticks = PositionTicks(*dc, f.YBase());
        ASSERT_GE(ticks.size(), 2u) << c.first;
        EXPECT_EQ(ticks[0], (Tick{kX0, c.firstHalf})) << c.first;
        EXPECT_EQ(ticks[1].at, kX0 + c.secondTickOffset) << c.first;
        bool labelled = false;
        for (const auto& t : dc->Calls(Op::TextOut)) {
            labelled |=
                t.align == TextAlign::Center && t.rect.left == kX0 && t.rect.top == f.YBase() + kG;
        }
        EXPECT_EQ(labelled, c.labelAtStart) << c.first;
    }
}

TEST(ChartPositionTicks, AtANarrowScaleOnlyEvenUnitsAreLabelledAndMinorTicksVanish) {
    // 0 to 40 in 400 pixels: 10 pixels a unit, less than 1.5W.
    ChartFixture f;
    OneSizeCatalogue catalogue({0, 4000}, {1.0, 2.0});
    catalogue.Install(f.doc);
    const auto dc = f.Draw();
    const auto ticks = PositionTicks(*dc, f.YBase());
    ASSERT_EQ(ticks.size(), 40u);  // the whole units 1 ... 40
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_EQ(ticks[i], (Tick{kX0 + 10 * static_cast<int>(i + 1), kH / 4}));
    }
    std::vector<std::string> labels;
    for (const auto& t : dc->Calls(Op::TextOut)) {
        if (t.align == TextAlign::Center && t.rect.top == f.YBase() + kG) {
            labels.push_back(t.text);
        }
    }
    std::vector<std::string> even;
    for (int p = 2; p <= 40; p += 2) {
        even.push_back(std::to_string(p));
    }
    EXPECT_EQ(labels, even);
}

// Kv labels are at the multiples of the smallest of 1, 5, 10, 50, 100, 200 and 1000 whose
// span exceeds 1.25 line heights; there is no 500.
struct KvLabelCase {
    const char* what;
    std::vector<double> kv;  // a float-coded size from position 0.5 to 4.0
    int cy;
    std::vector<int> labels;
};

TEST(ChartKvLabels, ThinOutWithTheRangeAndSkip500) {
    auto multiples = [](int step, int last) {
        std::vector<int> out;
        for (int k = 0; k <= last; k += step) {
            out.push_back(k);
        }
        return out;
    };
    const KvLabelCase cases[] = {
        {"v = 90: every whole Kv", {0.21, 4.2}, 428, multiples(1, 4)},
        {"v = 22: every whole Kv", {0.21, 4.2}, 128, multiples(1, 4)},
        {"v = 0.44: multiples of 50", {1.0, 889.45}, 428, multiples(50, 850)},
        {"v = 0.16: multiples of 200", {1.0, 889.45}, 178, multiples(200, 800)},
        {"v = 0.06: multiples of 1000, not 500", {1.0, 3000.0}, 228, multiples(1000, 3000)},
    };
    for (const KvLabelCase& c : cases) {
        ChartFixture f(440, c.cy);
        OneSizeCatalogue catalogue({50, 400}, c.kv, true);
        catalogue.Install(f.doc);
        const auto dc = f.Draw();
        std::vector<int> labels;
        for (const std::string& text : Texts(*dc, TextAlign::Right, kX0 - kG)) {
            labels.push_back(std::stoi(text));
        }
        EXPECT_EQ(labels, c.labels) << c.what;
    }
}

TEST(ChartKvTicks, StepsAndHalfLengthsFollowTheScale) {
    {
        // v = 90 pixels a Kv unit with s = 0.1: minor ticks every 9 pixels, half units and
        // whole units; the label stands half a line above its tick.
        ChartFixture f;
        f.Select("TA", "STAD", "15");
        const auto dc = f.Draw();
        const auto ticks = KvTicks(*dc, kX0);
        ASSERT_EQ(ticks.size(), 43u);  // 0, 0.1, ... 4.2
        EXPECT_EQ(ticks[0], (Tick{kYBase, kH / 4}));
        EXPECT_EQ(ticks[1], (Tick{kYBase - 9, kH / 9}));
        EXPECT_EQ(ticks[5], (Tick{kYBase - 45, kH / 6}));
        EXPECT_EQ(ticks[10], (Tick{kYBase - 90, kH / 4}));
        for (const auto& t : dc->Calls(Op::TextOut)) {
            if (t.text == "1" && t.align == TextAlign::Right) {
                EXPECT_EQ(t.rect.top, kYBase - 90 - kH / 2);
            }
        }
    }
    {
        // s = 50 at 0.16 pixels a unit: only whole multiples of 10, so every tick is drawn.
        ChartFixture f(440, 178);
        f.Select("Hattersley", "737NEW", "200");
        const auto ticks = KvTicks(*f.Draw(), kX0);
        ASSERT_EQ(ticks.size(), 18u);  // 0, 50, ... 850
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            EXPECT_EQ(ticks[i], (Tick{f.YBase() - static_cast<int>(8 * i), kH / 4}));
        }
    }
}

TEST(ChartSinglePoint, KvAxisOnlyWithTheMarkerOnIt) {
    ChartFixture f;
    f.Select("Heimeier", "Strato A", "10");  // Kv 2.2 at position 0
    const auto dc = f.Draw();
    // v = 180 in 400 pixels: the point stands at y = 407 - 396.
    const int y = kYBase - 396;
    const auto grey = LinesIn(*dc, kGrey);
    ASSERT_GE(grey.size(), 2u);
    EXPECT_EQ(grey[0].rect, (Rect{kX0, kYBase - 396, kX0, kYBase}));
    EXPECT_EQ(grey[1].rect, (Rect{kX0, kYBase, kX0 + 1, kYBase}));  // only the origin pixel
    EXPECT_TRUE(PositionTicks(*dc, kYBase).empty());
    EXPECT_TRUE(LinesIn(*dc, kBlack).empty());  // no curve
    EXPECT_FALSE(KvTicks(*dc, kX0).empty());
    EXPECT_EQ(Texts(*dc, TextAlign::Right, kX0 - kG), (std::vector<std::string>{"0", "1", "2"}));
    for (const auto& t : dc->Calls(Op::TextOut)) {
        EXPECT_NE(t.text, "Pos");
    }
    std::vector<fw::Point> red;
    for (const auto& p : dc->Calls(Op::SetPixel)) {
        if (p.color == kRed) {
            red.push_back({p.rect.left, p.rect.top});
        }
    }
    const std::vector<fw::Point> marker = {
        {kX0 - 1, y}, {kX0 + 1, y}, {kX0, y - 1}, {kX0, y + 1}, {kX0, y}};
    EXPECT_EQ(red, marker);
}

// A characteristic above its last table Kv takes the Kv axis to its top: the points and the
// curve stay inside the plot.
TEST(ChartRange, ALastKvBelowTheLargestTakesTheAxisToTheCurvesTop) {
    ChartFixture f;
    OneSizeCatalogue catalogue({50, 100, 150}, {1.0, 3.0, 2.5});
    catalogue.Install(f.doc);
    const auto dc = f.Draw();
    // The parabola through the three points, 1 + 4(p - 0.5) - 5(p - 0.5)(p - 1), peaks at
    // p = 1.15 with Kv 3.1125.
    EXPECT_NEAR(f.view.m_fKvLast, 3.1125f, 1e-4f);
    EXPECT_EQ(Texts(*dc, TextAlign::Right, kX0 - kG),
              (std::vector<std::string>{"0", "1", "2", "3"}));
    const int yTop = dc->Calls(Op::LineTo).front().rect.top;
    for (const auto& p : dc->Calls(Op::SetPixel)) {
        EXPECT_GE(p.rect.top, yTop - 1);  // a marker reaches one pixel around its centre
    }
    for (const auto& l : LinesIn(*dc, kBlack)) {
        EXPECT_GE(l.rect.bottom, yTop);
    }
}

// Below 16 pixels of room a scale is one unit a pixel over the whole room; below 5 pixels
// nothing at all is drawn, not even the title.
struct RoomCase {
    int cx;
    int cy;
    bool drawn;
};

TEST(ChartRoom, SmallRoomsDrawWithUnitScalesOrNotAtAll) {
    const RoomCase cases[] = {
        {440, kExtraY + 10, true}, {440, kExtraY + 5, true},  {440, kExtraY + 4, false},
        {kExtraX + 15, 428, true}, {kExtraX + 4, 428, false},
    };
    for (const RoomCase& c : cases) {
        ChartFixture f(c.cx, c.cy);
        f.Select("TA", "STAD", "15");
        const auto dc = f.Draw();
        EXPECT_EQ(!dc->calls.empty(), c.drawn) << c.cx << " x " << c.cy;
        if (c.drawn && c.cy < 428) {
            // One pixel per Kv unit over all of the room.
            const auto lines = dc->Calls(Op::LineTo);
            EXPECT_EQ(lines[0].rect.top, f.YBase() - (c.cy - kExtraY));
        }
    }
}

// Markers are four pixels round the centre at radius 1, otherwise filled circles; the radius
// grows with the smaller side of the area, faster with Thick Line.
struct MarkerCase {
    int cx;
    int cy;
    bool thick;
    int radius;
};

TEST(ChartMarkers, RadiusFollowsTheAreaAndThickLine) {
    const MarkerCase cases[] = {
        {1000, 1000, false, 1}, {2100, 2100, false, 2}, {1400, 1400, true, 2},
        {599, 599, true, 1},    {1000, 1400, true, 1},
    };
    for (const MarkerCase& c : cases) {
        ChartFixture f(c.cx, c.cy);
        f.Select("TA", "STAD", "15");
        f.view.m_bThickLine = c.thick;
        const auto dc = f.Draw();
        const auto ellipses = dc->Calls(Op::Ellipse);
        if (c.radius == 1) {
            EXPECT_TRUE(ellipses.empty()) << c.cx << " x " << c.cy;
            continue;
        }
        ASSERT_EQ(ellipses.size(), 8u) << c.cx << " x " << c.cy;
        const Rect box = ellipses[0].rect;
        EXPECT_EQ(box.Width(), 2 * c.radius + 1);
        EXPECT_EQ(box.left + c.radius, kX0);
        EXPECT_EQ(ellipses[0].pen, (fw::Pen{kRed, 0}));
        EXPECT_EQ(ellipses[0].brush, (fw::Brush{kRed}));
        // On a screen the plot never exceeds 1600 pixels both ways: the curve stays thin.
        for (const auto& l : LinesIn(*dc, kBlack)) {
            EXPECT_EQ(l.pen.width, 0);
        }
    }
}

TEST_F(StadChart, TheCursorLineOnAStepRowHasNoYellowPoint) {
    f.doc.SetStep(10);
    f.doc.SelectRow(8);  // 1.3
    const auto dc = f.Draw();
    const auto yellow = LinesIn(*dc, kYellow);
    ASSERT_EQ(yellow.size(), 1u);
    EXPECT_EQ(yellow[0].rect, (Rect{kX0 + 80, kYTop, kX0 + 80, kYBase}));
    for (const auto& p : dc->Calls(Op::SetPixel)) {
        EXPECT_NE(p.color, kYellow);
    }
}

TEST_F(StadChart, TheCursorOnATablePointTurnsItsCentrePixelYellow) {
    f.doc.SelectRow(2);  // 1.5
    const auto dc = f.Draw();
    const auto pixels = dc->Calls(Op::SetPixel);
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(pixels.back().color, kYellow);
    // Drawn over the point's red centre pixel, the third table point's, which comes after
    // the markers' pixels.
    const auto red = std::find_if(pixels.rbegin(), pixels.rend(), [](const auto& p) {
        return p.color == kRed && p.rect.left == kX0 + 100;
    });
    ASSERT_NE(red, pixels.rend());
    EXPECT_EQ(pixels.back().rect, red->rect);
    EXPECT_EQ(LinesIn(*dc, kYellow).size(), 1u);
}

TEST_F(StadChart, MovingTheCursorRepaintsOnlyTwoOnePixelColumns) {
    f.host.invalidated.clear();
    f.doc.SelectRow(2);  // 1.5, x = 133
    f.doc.SelectRow(5);  // 3.0, x = 283
    const int top = kW;
    const int bottom = kYBase + 1;
    const std::vector<Rect> expected = {
        {133, top, 134, bottom}, {133, top, 134, bottom}, {283, top, 284, bottom}};
    EXPECT_EQ(f.host.invalidated, expected);
    f.host.invalidated.clear();
    f.doc.SelectRow(-1);
    EXPECT_EQ(f.host.invalidated, (std::vector<Rect>{{283, top, 284, bottom}}));
    EXPECT_EQ(f.view.m_nCursorRow, -1);
}

TEST_F(StadChart, AColumnRepaintDrawsTheCurveOnlyThereAndSkipsTheKvAxisTicks) {
    const auto full = f.Draw();
    const Rect column{133, 0, 134, 428};
    const auto part = f.Draw(&column);
    EXPECT_TRUE(Texts(*part, TextAlign::Right, kX0 - kG).empty());
    EXPECT_TRUE(KvTicks(*part, kX0).empty());
    // The curve from the column left of the area to its right edge, then two pixels on.
    const auto curve = LinesIn(*part, kBlack);
    ASSERT_EQ(curve.size(), 3u);
    EXPECT_EQ(curve[0].rect.left, 132);
    EXPECT_EQ(curve[1].rect.right, 134);
    EXPECT_EQ(curve[2].rect.right, 136);
    const auto fullCurve = LinesIn(*full, kBlack);
    for (const auto& segment : {curve[0], curve[1]}) {
        EXPECT_NE(std::find_if(fullCurve.begin(), fullCurve.end(),
                               [&](const auto& c) { return c.rect == segment.rect; }),
                  fullCurve.end());
    }
    // Only the marker reaching into the column is drawn: the one at 1.5.
    int markerPixels = 0;
    for (const auto& p : part->Calls(Op::SetPixel)) {
        markerPixels += p.color == kRed && std::abs(p.rect.left - 133) <= 1 ? 1 : 0;
    }
    EXPECT_EQ(markerPixels, 4 + 1);
}

TEST_F(StadChart, FullCurveHasOneVertexPerColumn) {
    const auto curve = LinesIn(*f.Draw(), kBlack);
    ASSERT_EQ(curve.size(), static_cast<std::size_t>(kPlotW + 1));
    for (int i = 0; i < kPlotW; ++i) {
        EXPECT_EQ(curve[i].rect.right, kX0 + i + 1);
    }
    EXPECT_EQ(curve.back().rect.right, kX0 + kPlotW + 2);
    EXPECT_EQ(curve.back().rect.bottom, kYBase - 378);  // Kv 4.2 at the top of the plot
}

TEST_F(StadChart, NothingIsDrawnForAnEmptyAreaOrAnEmptyCatalogue) {
    const Rect empty{100, 100, 100, 200};
    EXPECT_TRUE(f.Draw(&empty)->calls.empty());
    f.doc.m_nManufacturers = 0;
    EXPECT_TRUE(f.Draw()->calls.empty());
}

}  // namespace

namespace {

// Of the built-in sizes, only two characteristics rise above their last table Kv: their Kv axis
// reaches the curve's top and the curve stays inside the plot, under the Kv axis's top. Every
// other size keeps the last table Kv as the axis top, and so its pixels.
TEST(OvershootingChart, TheKvAxisReachesTheCurvesTopAndTheCurveStaysInThePlot) {
    struct Overshoot {
        const char* name;
        float top;  // the curve's largest Kv, well above the last table Kv
    };
    const std::map<std::string, Overshoot> expected = {
        {"4,0,12", {"ARI Astra DN250 (last Kv 522.3)", 555.8f}},
        {"4,0,15", {"ARI Astra DN400 (last Kv 1252.4)", 1319.7f}},
    };
    ChartFixture f(640, 480);
    std::map<std::string, float> found;
    const core::Catalogue& catalogue = core::BuiltInCatalogue;
    for (int m = 0; m < catalogue.count; ++m) {
        const core::Manufacturer& maker = catalogue.manufacturers[m];
        for (int t = 0; t < *maker.typeCount; ++t) {
            for (int s = 0; s < maker.types[t].sizeCount; ++s) {
                const core::ValveSize& size = maker.types[t].sizes[s];
                if (size.pointCount < 2) {
                    continue;
                }
                f.doc.SelectSize(m, t, s, nullptr);
                const auto last = static_cast<float>(core::GetPointKv(&size, size.pointCount - 1));
                if (f.view.m_fKvLast != last) {
                    found[std::to_string(m) + "," + std::to_string(t) + "," + std::to_string(s)] =
                        f.view.m_fKvLast;
                }
            }
        }
    }
    ASSERT_EQ(found.size(), expected.size());
    for (const auto& [indices, overshoot] : expected) {
        SCOPED_TRACE(overshoot.name);
        ASSERT_TRUE(found.count(indices));
        EXPECT_NEAR(found[indices], overshoot.top, 0.05f);
        const auto comma = indices.find(',');
        f.doc.SelectSize(std::stoi(indices), std::stoi(indices.substr(comma + 1)),
                         std::stoi(indices.substr(indices.rfind(',') + 1)), nullptr);
        const auto dc = f.Draw();
        const auto axis = dc->Calls(Op::LineTo).front();  // the Kv axis, top to bottom
        const int yTop = axis.rect.top;
        const int yBase = axis.rect.bottom;
        const auto curve = LinesIn(*dc, kBlack);
        ASSERT_FALSE(curve.empty());
        int highest = INT_MAX;
        for (const auto& segment : curve) {
            EXPECT_GE(segment.rect.bottom, yTop);
            EXPECT_LE(segment.rect.bottom, yBase);
            highest = std::min(highest, segment.rect.bottom);
        }
        // The peak reaches the top of the plot, within a pixel.
        EXPECT_LE(highest, yTop + 1);
    }
}

}  // namespace
