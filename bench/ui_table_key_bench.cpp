// What a key that moves the table's selected row costs: the rows it makes the table repaint and
// the time of the key plus those repaints, against a repaint of the whole pane.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "document/quentorix_doc.h"
#include "tests/support/recording_dc.h"
#include "views/valve_text_view.h"

using doc::CQuentorixDoc;

namespace {

// A pane of 200 x 300 pixels that collects the areas the view marks for repainting.
class PaneHost final : public fw::ViewHost {
  public:
    fw::Rect GetClientRect() const override { return {0, 0, 200, 300}; }
    void Invalidate(const fw::Rect* rect, bool erase) override {
        (void)erase;
        dirty.push_back(rect != nullptr ? *rect : GetClientRect());
    }
    std::unique_ptr<fw::DeviceContext> GetDC() override {
        return std::make_unique<fw::RecordingDC>();
    }
    fw::Point GetScrollPosition() const override { return scroll; }
    void ScrollTo(fw::Point position) override { scroll = position; }

    std::vector<fw::Rect> dirty;
    fw::Point scroll;
};

struct Table {
    Table() {
        doc.OnNewDocument();
        view.Attach(&doc, &host);
        view.OnCreate();
        view.OnSize(200, 300);
        doc.SendInitialUpdate();
        doc.SelectSize(0, 0, 2, nullptr);  // TA STAD 15
        doc.SetStep(100);
        doc.SelectRow(5);
        host.dirty.clear();
    }

    // Paints every marked area as its own repaint; returns the rows drawn.
    int Repaint() {
        int rows = 0;
        for (const fw::Rect& rect : host.dirty) {
            fw::RecordingDC dc;
            dc.clip = rect;
            view.OnDraw(&dc);
            rows += static_cast<int>(dc.Calls(fw::RecordingDC::Op::FillRect).size());
        }
        host.dirty.clear();
        return rows;
    }

    CQuentorixDoc doc;
    PaneHost host;
    CValveTextView view;
};

void BM_TableKeyMovesSelection(benchmark::State& state) {
    Table table;
    long rows = 0;
    long keys = 0;
    bool down = true;
    for ([[maybe_unused]] auto _ : state) {
        table.view.OnKeyDown(down ? fw::Key::Down : fw::Key::Up);
        down = !down;
        rows += table.Repaint();
        ++keys;
    }
    state.counters["rows_repainted_per_key"] =
        benchmark::Counter(static_cast<double>(rows) / static_cast<double>(keys));
}
BENCHMARK(BM_TableKeyMovesSelection);

void BM_TableWholePaneRepaint(benchmark::State& state) {
    Table table;
    long rows = 0;
    long paints = 0;
    for ([[maybe_unused]] auto _ : state) {
        table.host.dirty.push_back(table.host.GetClientRect());
        rows += table.Repaint();
        ++paints;
    }
    state.counters["rows_repainted_per_paint"] =
        benchmark::Counter(static_cast<double>(rows) / static_cast<double>(paints));
}
BENCHMARK(BM_TableWholePaneRepaint);

}  // namespace
