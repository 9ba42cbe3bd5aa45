/*
 * Checks the device context pixel by pixel against a small white image, and its text measurements
 * against Qt's own font metrics. Paint runs a drawing function on a fresh image, and InkedPixels
 * turns the result into a list of points that the tests compare with exact positions or bounds.
 * Text tests measure on a throwaway image first and use those sizes as limits for what is drawn.
 */
#include "platform/qt/painter_dc.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/qt_test_app.h"

namespace {

constexpr fw::Color kInk = fw::Rgb(0, 0, 0);
// qRgb sets full alpha, as pixel() does for an RGB32 image, so the two can be compared as whole
// values.
const QRgb kWhite = qRgb(255, 255, 255);

// Draws on a white 40 x 40 image through the device context and returns the image.
QImage Paint(const std::function<void(qtp::PainterDC&)>& draw) {
    // Qt needs its application object before fonts are used, and some callers draw text.
    TestApp();
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(kWhite);
    {
        // The scope ends the painter before the image is returned; the device context, declared
        // later, goes before the painter it uses.
        QPainter painter(&image);
        qtp::PainterDC dc(painter, fw::Rect{0, 0, 40, 40});
        dc.SelectPen(fw::Pen{kInk, 0});
        draw(dc);
    }
    return image;
}

// Goes row by row from the top and left to right within a row; the tests rely on this order. Any
// shade other than pure white counts, so a smoothed edge would show up as extra pixels.
std::vector<fw::Point> InkedPixels(const QImage& image) {
    std::vector<fw::Point> pixels;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != kWhite) {
                pixels.push_back({x, y});
            }
        }
    }
    return pixels;
}

// A line from A to B covers A and leaves out B, one pixel wide, in every direction; the curve
// of the chart is made of such lines one column wide.
struct LineCase {
    const char* what;
    fw::Point from;
    fw::Point to;
    std::vector<fw::Point> pixels;
};

TEST(PainterDC, LinesLeaveOutTheirEndPixelAndAreOnePixelWide) {
    const LineCase cases[] = {
        {"right", {2, 5}, {6, 5}, {{2, 5}, {3, 5}, {4, 5}, {5, 5}}},
        {"left", {6, 5}, {2, 5}, {{3, 5}, {4, 5}, {5, 5}, {6, 5}}},
        {"down", {5, 2}, {5, 5}, {{5, 2}, {5, 3}, {5, 4}}},
        {"up", {5, 5}, {5, 2}, {{5, 3}, {5, 4}, {5, 5}}},
        {"diagonal", {2, 2}, {5, 5}, {{2, 2}, {3, 3}, {4, 4}}},
        {"anti-diagonal", {5, 2}, {2, 5}, {{5, 2}, {4, 3}, {3, 4}}},
        {"one pixel", {7, 7}, {8, 7}, {{7, 7}}},
    };
    for (const LineCase& c : cases) {
        const QImage image = Paint([&](qtp::PainterDC& dc) {
            dc.MoveTo(c.from.x, c.from.y);
            dc.LineTo(c.to.x, c.to.y);
        });
        std::vector<fw::Point> expected = c.pixels;
        // The vectors compare element by element, so the expected pixels take the scan order of
        // InkedPixels: by y, then by x.
        std::sort(expected.begin(), expected.end(),
                  [](fw::Point a, fw::Point b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
        EXPECT_EQ(InkedPixels(image), expected) << c.what;
    }
}

TEST(PainterDC, SteepShortLinesCoverOnePixelPerRowExceptTheEnd) {
    const QImage image = Paint([](qtp::PainterDC& dc) {
        dc.MoveTo(10, 10);
        dc.LineTo(11, 16);
    });
    const auto pixels = InkedPixels(image);
    // Six pixels whose rows run 10, 11 and so on to 15 can only be one pixel per row; row 16 holds
    // the left-out end.
    ASSERT_EQ(pixels.size(), 6u);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        EXPECT_EQ(pixels[i].y, 10 + static_cast<int>(i));
    }
    EXPECT_EQ(image.pixel(11, 16), kWhite);
}

TEST(PainterDC, PixelsEllipsesAndRectanglesStayInsideTheirBoxes) {
    const QImage image = Paint([](qtp::PainterDC& dc) {
        dc.SetPixel(1, 1, fw::Rgb(255, 0, 0));
        dc.SelectPen(fw::Pen{fw::Rgb(255, 0, 0), 0});
        dc.SelectBrush(fw::Brush{fw::Rgb(255, 0, 0)});
        // Right and bottom edges are exclusive: this box covers columns and rows 10 to 14, and the
        // rectangle below covers 3 x 2 = 6 pixels.
        dc.Ellipse({10, 10, 15, 15});
        dc.FillSolidRect({20, 20, 23, 22}, fw::Rgb(0, 0, 255));
    });
    EXPECT_EQ(image.pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(InkedPixels(image.copy(0, 0, 5, 5)).size(), 1u);
    // The start values lie outside the 40-pixel image, so an ellipse that was not drawn fails the
    // checks below.
    int minX = 99, maxX = -1, minY = 99, maxY = -1;
    // The copy covers 5 to 18, which leaves out the single pixel at (1, 1) and the rectangle from
    // 20 on. Its coordinates start at zero, hence the 5 added back.
    for (const fw::Point p : InkedPixels(image.copy(5, 5, 14, 14))) {
        minX = std::min(minX, p.x + 5);
        maxX = std::max(maxX, p.x + 5);
        minY = std::min(minY, p.y + 5);
        maxY = std::max(maxY, p.y + 5);
    }
    EXPECT_EQ(minX, 10);
    EXPECT_EQ(maxX, 14);
    EXPECT_EQ(minY, 10);
    EXPECT_EQ(maxY, 14);
    EXPECT_EQ(image.pixel(12, 12), qRgb(255, 0, 0));  // filled
    // The cut-out reaches beyond the rectangle on every side, so spilled pixels would raise the
    // count above 6.
    EXPECT_EQ(InkedPixels(image.copy(19, 19, 6, 6)).size(), 6u);
    EXPECT_EQ(image.pixel(22, 21), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(23, 21), kWhite);
}

// Text stands top-aligned at its point, left of, centred on or right of it; "8" measures as
// one line of the font.
TEST(PainterDC, TextIsTopAlignedAndMeasuredAsOneLine) {
    TestApp();
    QImage probe(1, 1, QImage::Format_RGB32);
    QPainter probePainter(&probe);
    qtp::PainterDC measuring(probePainter, fw::Rect{0, 0, 1, 1});
    // A negative height gives the font's pixel size directly: -13 becomes 13.
    const fw::Font arial{"Arial", -13, 400};
    measuring.SelectFont(arial);
    const fw::Size digit = measuring.MeasureText("8");
    const QFontMetrics metrics(measuring.MakeFont(arial));
    EXPECT_EQ(digit.cx, metrics.horizontalAdvance('8'));
    EXPECT_EQ(digit.cy, metrics.height());
    EXPECT_EQ(measuring.MakeFont(arial).pixelSize(), 13);
    // A positive height is the cell: ascent plus descent come to it.
    const fw::Size cell = [&] {
        // This changes the selected font, so the digit size used further down had to be measured
        // before.
        measuring.SelectFont(fw::Font{"Arial", 19, 700});
        return measuring.MeasureText("8");
    }();
    EXPECT_NEAR(cell.cy, 19, 1);
    EXPECT_TRUE(measuring.MakeFont(fw::Font{"Arial", 19, 700}).bold());
    probePainter.end();

    struct AlignCase {
        fw::TextAlign align;
        int minX;  // inked columns lie within [minX, maxX)
        int maxX;
    };
    // The centred case has one spare pixel on each side for the halving of odd widths: a width of
    // 7 gives 7 / 2 = 3 and the range 16 to 24.
    const AlignCase cases[] = {
        {fw::TextAlign::Left, 20, 20 + digit.cx},
        {fw::TextAlign::Center, 20 - digit.cx / 2 - 1, 20 + digit.cx / 2 + 1},
        {fw::TextAlign::Right, 20 - digit.cx, 20},
    };
    for (const AlignCase& c : cases) {
        const QImage image = Paint([&](qtp::PainterDC& dc) {
            dc.SelectFont(arial);
            // With an opaque background the cell around the digit could count as ink too.
            dc.SetBkTransparent(true);
            dc.SetTextAlign(c.align);
            dc.TextOut(20, 10, "8");
        });
        const auto pixels = InkedPixels(image);
        // Without ink the loop below would check nothing and pass.
        ASSERT_FALSE(pixels.empty());
        for (const fw::Point p : pixels) {
            EXPECT_GE(p.y, 10);
            EXPECT_LT(p.y, 10 + digit.cy);
            EXPECT_GE(p.x, c.minX);
            EXPECT_LT(p.x, c.maxX);
        }
    }
}

TEST(PainterDC, OpaqueTextFillsItsCellWithTheBackgroundColour) {
    const QImage image = Paint([](qtp::PainterDC& dc) {
        dc.SelectFont(fw::Font{"Arial", -13, 400});
        dc.FillSolidRect({0, 0, 1, 1}, fw::Rgb(0, 255, 0));  // also sets the background colour
        dc.SetBkTransparent(false);
        dc.SetTextColor(fw::Rgb(0, 0, 0));
        dc.TextOut(5, 5, "8");
    });
    // The cell's top left corner, which the round digit leaves free, so the background shows
    // there.
    EXPECT_EQ(image.pixel(5, 5), qRgb(0, 255, 0));
}

TEST(PainterDC, TextIsDecodedFromWindows1252) {
    TestApp();
    QImage probe(1, 1, QImage::Format_RGB32);
    QPainter painter(&probe);
    qtp::PainterDC dc(painter, fw::Rect{0, 0, 1, 1});
    dc.SelectFont(fw::Font{"Arial", -13, 400});
    const QFontMetrics metrics(dc.MakeFont(fw::Font{"Arial", -13, 400}));
    // 0x96 is the en dash, wider than a hyphen; 0xE9 is é.
    EXPECT_EQ(dc.MeasureText("A\x96>B").cx,
              metrics.horizontalAdvance(QString::fromUtf8("A\u2013>B")));
    EXPECT_EQ(dc.MeasureText("\xE9").cx, metrics.horizontalAdvance(QString::fromUtf8("\u00E9")));
}

}  // namespace
