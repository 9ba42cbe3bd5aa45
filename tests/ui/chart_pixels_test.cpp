#include <gtest/gtest.h>

#include <QImage>

#include "document/quentorix_doc.h"
#include "platform/qt/image_view_host.h"
#include "platform/qt/view_render.h"
#include "tests/support/doc_test_support.h"
#include "tests/support/qt_test_app.h"
#include "views/chart_view.h"

using doc::CQuentorixDoc;

namespace {

// The chart in an offscreen window of 640 x 480 pixels with real fonts.
class ImageChart : public ::testing::Test {
  protected:
    ImageChart() : host(640, 480) {
        TestApp();
        OpenOnBuiltInSize(doc, view, host, 640, 480, "TA", "STAD", "15");
    }

    // Repaints what the view asked for, as the window system would.
    void RepaintInvalidated(QImage& image) {
        for (const fw::Rect& r : host.invalidated) {
            qtp::RepaintView(view, image, r);
        }
        host.invalidated.clear();
    }

    CQuentorixDoc doc;
    qtp::ImageViewHost host;
    CQuentorixView view;
};

TEST_F(ImageChart, MovingTheCursorByColumnRepaintsGivesTheFullRepaintsPicture) {
    QImage shown = qtp::RenderView(view, 640, 480);
    host.invalidated.clear();
    // A table point (yellow centre pixel), a step row, then none.
    const auto moves = {2, -1, 5};
    doc.SetStep(10);
    RepaintInvalidated(shown);
    for (const int row : moves) {
        doc.SelectRow(row);
        RepaintInvalidated(shown);
        const QImage full = qtp::RenderView(view, 640, 480);
        EXPECT_TRUE(shown == full) << "row " << row;
    }
}

TEST_F(ImageChart, TheCursorColumnAloneMatchesAFullRepaint) {
    doc.SelectRow(3);
    const QImage full = qtp::RenderView(view, 640, 480);
    float u = 0.0f;
    view.CalcPositionScale(view.m_cxPlotMax, u);
    const int xc =
        view.m_xKvAxis + static_cast<int>((view.m_fCursorPos - view.m_fPosFirst) / u + 0.5);
    const fw::Rect column{xc, 0, xc + 1, 480};
    const QImage part = qtp::RenderView(view, 640, 480, &column);
    EXPECT_TRUE(part.copy(xc, 0, 1, 480) == full.copy(xc, 0, 1, 480));
    // The yellow line is in it, on the grey background of nothing else.
    EXPECT_EQ(part.pixel(xc, 480 - view.m_cyBelowAxis - 10), qRgb(255, 255, 0));
}

// On a screen of twice the pixels the same chart comes out with twice as many each way, its
// cursor where the logical one is; at a ratio of one it is the plain picture.
TEST_F(ImageChart, APixelRatioOfTwoDrawsTheSameChartOnTwiceThePixels) {
    doc.SelectRow(3);
    const QImage plain = qtp::RenderView(view, 640, 480);
    EXPECT_TRUE(qtp::RenderView(view, 640, 480, nullptr, 1.0) == plain);
    const QImage sharp = qtp::RenderView(view, 640, 480, nullptr, 2.0);
    EXPECT_EQ(sharp.size(), QSize(1280, 960));
    EXPECT_DOUBLE_EQ(sharp.devicePixelRatio(), 2.0);
    float u = 0.0f;
    view.CalcPositionScale(view.m_cxPlotMax, u);
    const int xc =
        view.m_xKvAxis + static_cast<int>((view.m_fCursorPos - view.m_fPosFirst) / u + 0.5);
    const int y = 480 - view.m_cyBelowAxis - 10;
    ASSERT_EQ(plain.pixel(xc, y), qRgb(255, 255, 0));
    bool yellow = false;
    for (int x = 2 * xc - 1; x <= 2 * xc + 2; ++x) {
        yellow = yellow || sharp.pixel(x, 2 * y) == qRgb(255, 255, 0);
    }
    EXPECT_TRUE(yellow);
    EXPECT_NE(sharp.pixel(2 * xc + 8, 2 * y), qRgb(255, 255, 0));
}

TEST_F(ImageChart, ScreenMetricsComeFromATenPointArial) {
    // 96 dpi: a character height of 13 pixels; Liberation Sans stands in for Arial.
    EXPECT_EQ(view.m_font, (fw::Font{"Arial", -13, 400}));
    EXPECT_GT(view.m_cxDigit, 5);
    EXPECT_GT(view.m_cyLine, 12);
    EXPECT_EQ(view.m_xKvAxis, view.m_nLabelGap + 4 * view.m_cxDigit);
}

}  // namespace
