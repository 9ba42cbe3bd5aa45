// What one keystroke in the valve filter costs on the built-in catalogue (529 sizes): hiding
// and showing the tree's items, opening the way to the matches and laying the tree out again,
// as the next paint needs it. The target is under 2 ms, well within one frame.
// Run with QT_QPA_PLATFORM=offscreen or under a display (xvfb-run works).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <memory>
#include <vector>

#include "bench/bench_app.h"
#include "document/quentorix_doc.h"
#include "ui/catalogue/tree_filter.h"
#include "ui/catalogue/valve_tree.h"

namespace {

QApplication& App() {
    return BenchApp("ui_filter_bench", BenchScreen::DisplayIfAny);
}

// The tree pane on the built-in catalogue, shown at the size it has in the window.
struct Pane {
    Pane() {
        doc.OnNewDocument();
        tree = pane.Tree();
        tree->Attach(&doc, &tree->Host());
        tree->OnCreate();
        tree->OnInitialUpdate();
        pane.resize(200, 500);
        pane.show();
        QApplication::processEvents();
    }
    // One keystroke's text change, with the layout the following paint would do.
    int Type(const QString& text) {
        const int matches = pane.Filter().Apply(text);
        tree->doItemsLayout();
        return matches;
    }

    doc::CQuentorixDoc doc;
    CTreePane pane;
    CValveTree* tree = nullptr;
};

// Typing "dn15", one key at a time, then deleting it again: every text a user passes through.
void BM_FilterKeystroke(benchmark::State& state) {
    App();
    Pane pane;
    const std::vector<QString> texts = {
        QStringLiteral("d"),   QStringLiteral("dn"), QStringLiteral("dn1"), QStringLiteral("dn15"),
        QStringLiteral("dn1"), QStringLiteral("dn"), QStringLiteral("d"),   QString(),
    };
    std::size_t i = 0;
    for ([[maybe_unused]] auto _ : state) {
        benchmark::DoNotOptimize(pane.Type(texts[i]));
        i = (i + 1) % texts.size();
    }
    state.SetLabel("one keystroke over 529 sizes");
}
BENCHMARK(BM_FilterKeystroke)->Unit(benchmark::kMicrosecond);

// The narrowest case: a text that leaves one size, typed over the whole tree.
void BM_FilterToOneSize(benchmark::State& state) {
    App();
    Pane pane;
    bool on = false;
    for ([[maybe_unused]] auto _ : state) {
        benchmark::DoNotOptimize(pane.Type(on ? QString() : QStringLiteral("dn10/09")));
        on = !on;
    }
    state.SetLabel("the whole tree to one match and back");
}
BENCHMARK(BM_FilterToOneSize)->Unit(benchmark::kMicrosecond);

}  // namespace
