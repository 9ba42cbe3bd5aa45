// What a user waits for on Open Project: from the command to the first paint of the project
// pane's table, for a building of 1,000 valves over 100 sizes. Target: under 50 ms.
// Run with QT_QPA_PLATFORM=offscreen or under a display (xvfb-run works).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>
#include <fstream>
#include <memory>

#include "bench/bench_app.h"
#include "bench/bench_paint.h"
#include "bench/bench_project.h"
#include "ui/main_frame.h"
#include "ui/project/project_controller.h"
#include "ui/project/project_pane.h"
#include "ui/quentorix_app.h"

namespace {

void BM_OpenProjectToFirstPaint(benchmark::State& state) {
    BenchApp("ui_project_open_bench", BenchScreen::DisplayIfAny);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("building.qxproj"));
    std::ofstream(path.toStdString()) << BenchProjectText(static_cast<int>(state.range(0)), 100);
    auto app = std::make_unique<CQuentorixApp>();
    if (!app->InitInstance({})) {
        state.SkipWithError("the program did not start");
        return;
    }
    CMainFrame* frame = app->GetMainFrame();
    QApplication::processEvents();
    for ([[maybe_unused]] auto _ : state) {
        FirstPaint watcher;
        if (!frame->Project()->OpenProject(path)) {
            state.SkipWithError("the project did not open");
            break;
        }
        QWidget* table = frame->Project()->Pane()->Table()->viewport();
        table->installEventFilter(&watcher);
        WaitForFirstPaint(watcher);
        table->removeEventFilter(&watcher);
    }
}
BENCHMARK(BM_OpenProjectToFirstPaint)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
