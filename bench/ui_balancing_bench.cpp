// What the balancing pane costs when the selected size changes: the document's update, the
// pane's recomputation of every group and the chart's design point. Target: under 1 ms.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>

#include "bench/bench_app.h"
#include "document/quentorix_doc.h"
#include "ui/balancing/balancing_pane.h"
#include "views/chart_view.h"

namespace {

QApplication& App() {
    return BenchApp("ui_balancing_bench", BenchScreen::Offscreen);
}

// Alternates between two sizes of one type, as a user going down the tree does.
void BM_PaneOnSizeChange(benchmark::State& state) {
    App();
    doc::CQuentorixDoc doc;
    doc.OnNewDocument();
    CQuentorixView chart;
    chart.Attach(&doc, nullptr);
    CBalancingPane pane;
    pane.Connect(&doc, &chart, {});
    pane.show();
    pane.SetActive(true);
    pane.FlowField()->setText(QStringLiteral("360"));
    pane.DpField()->setText(QStringLiteral("10"));
    pane.SettingField()->setText(QStringLiteral("2.5"));
    pane.MeasuredDpField()->setText(QStringLiteral("8"));
    int size = 0;
    for ([[maybe_unused]] auto _ : state) {
        size = 1 - size;
        doc.SelectSize(0, 0, size, nullptr);
        benchmark::DoNotOptimize(pane.Results().proposal.kvRequired);
    }
    state.SetLabel(pane.Results().designValid ? "design valid" : "design INVALID");
}
BENCHMARK(BM_PaneOnSizeChange)->Unit(benchmark::kMicrosecond);

}  // namespace
