// The chart's repaints at a large client size: a whole repaint, and the one-pixel column a
// cursor move repaints (run twice per move), which must be far cheaper.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <cstring>

#include "document/quentorix_doc.h"
#include "platform/qt/image_view_host.h"
#include "platform/qt/view_render.h"
#include "views/chart_view.h"

using core::ValveType;
using doc::CQuentorixDoc;

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

QGuiApplication& App() {
    static int argc = 1;
    static char name[] = "chart_bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    return *app;
}

// Selects the first size of that name of the first type of the first manufacturer.
void SelectStad15(CQuentorixDoc& doc) {
    const ValveType& stad = doc.m_pManufacturers[0].types[0];
    for (int s = 0; s < stad.sizeCount; ++s) {
        if (std::strcmp(stad.sizes[s].name, "15") == 0) {
            doc.SelectSize(0, 0, s, nullptr);
            return;
        }
    }
}

// TA STAD 15 at step 0.01 with a step row selected, in a 1920 x 1080 window.
class Chart {
  public:
    Chart() : host(kWidth, kHeight), image(kWidth, kHeight, QImage::Format_RGB32) {
        App();
        doc.OnNewDocument();
        view.Attach(&doc, &host);
        view.OnCreate();
        view.OnSize(kWidth, kHeight);
        doc.SendInitialUpdate();
        SelectStad15(doc);
        doc.SetStep(100);
        host.invalidated.clear();
        doc.SelectRow(doc.m_nRows / 3);
        column = host.invalidated.back();
        image.fill(Qt::white);
    }

    CQuentorixDoc doc;
    qtp::ImageViewHost host;
    CQuentorixView view;
    QImage image;
    fw::Rect column;
};

void BM_ChartFullRepaint(benchmark::State& state) {
    Chart chart;
    const fw::Rect all{0, 0, kWidth, kHeight};
    for ([[maybe_unused]] auto _ : state) {
        qtp::RepaintView(chart.view, chart.image, all);
        benchmark::DoNotOptimize(chart.image.constBits());
    }
}
BENCHMARK(BM_ChartFullRepaint)->Unit(benchmark::kMicrosecond);

void BM_ChartCursorColumnRepaint(benchmark::State& state) {
    Chart chart;
    for ([[maybe_unused]] auto _ : state) {
        qtp::RepaintView(chart.view, chart.image, chart.column);
        benchmark::DoNotOptimize(chart.image.constBits());
    }
}
BENCHMARK(BM_ChartCursorColumnRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace
