// What the desktop program costs to start: from the process start and from the application
// object to the first painted main window, and the peak memory of the running program.
// Run with QT_QPA_PLATFORM=offscreen or under a display (xvfb-run works).

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "bench/bench_app.h"
#include "bench/bench_paint.h"
#include "document/quentorix_doc.h"
#include "platform/qt/view_host.h"
#include "res/command_ids.h"
#include "ui/main_frame.h"
#include "ui/quentorix_app.h"

using doc::CQuentorixDoc;

namespace {

// Seconds since this process started, from the kernel's record of its start.
double SecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    // Field 22 is the start time in clock ticks since boot; fields after the command name.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22; ++i) {
        fields >> field;
    }
    const double started = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - started;
}

double PeakRssMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

QApplication& App() {
    return BenchApp("ui_startup_bench", BenchScreen::DisplayIfAny);
}

// Starts the program and runs its event loop until the main window has been painted.
std::unique_ptr<CQuentorixApp> StartAndPaint() {
    auto app = std::make_unique<CQuentorixApp>();
    if (!app->InitInstance({})) {
        return nullptr;
    }
    FirstPaint watcher;
    app->GetMainFrame()->ChartHost()->viewport()->installEventFilter(&watcher);
    app->GetMainFrame()->TableHost()->viewport()->installEventFilter(&watcher);
    WaitForFirstPaint(watcher);
    app->GetMainFrame()->ChartHost()->viewport()->removeEventFilter(&watcher);
    app->GetMainFrame()->TableHost()->viewport()->removeEventFilter(&watcher);
    return app;
}

// From the process start to the first painted window, once: the start a user waits for.
void BM_ProcessStartToFirstPaint(benchmark::State& state) {
    static double coldSeconds = -1;
    if (coldSeconds < 0) {
        App();
        const std::unique_ptr<CQuentorixApp> app = StartAndPaint();
        coldSeconds = SecondsSinceProcessStart();
    }
    for ([[maybe_unused]] auto _ : state) {
        benchmark::DoNotOptimize(coldSeconds);
    }
    state.counters["start_to_first_paint_ms"] = coldSeconds * 1000.0;
}
BENCHMARK(BM_ProcessStartToFirstPaint)->Iterations(1);

// The application object's start-up to the first painted window, with Qt already loaded.
void BM_InitInstanceToFirstPaint(benchmark::State& state) {
    App();
    for ([[maybe_unused]] auto _ : state) {
        std::unique_ptr<CQuentorixApp> app = StartAndPaint();
        benchmark::DoNotOptimize(app.get());
        state.PauseTiming();
        app.reset();
        state.ResumeTiming();
    }
    state.SetLabel("CQuentorixApp::InitInstance to first paint");
}
BENCHMARK(BM_InitInstanceToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(20);

// The peak resident memory after a session: every manufacturer's first size, the finest step,
// a copy to the clipboard.
void BM_PeakMemory(benchmark::State& state) {
    App();
    for ([[maybe_unused]] auto _ : state) {
        std::unique_ptr<CQuentorixApp> app = StartAndPaint();
        CMainFrame* frame = app->GetMainFrame();
        CQuentorixDoc* doc = app->GetDocument();
        for (int m = 0; m < doc->m_nManufacturers; ++m) {
            doc->SelectSize(m, 0, 0, nullptr);
            frame->ExecuteCommand(res::ID_SETTINGS_STEP_0_01);
            frame->ExecuteCommand(res::ID_EDIT_COPY);
            QApplication::processEvents();
        }
    }
    state.counters["peak_rss_MB"] = PeakRssMegabytes();
}
BENCHMARK(BM_PeakMemory)->Iterations(1);

}  // namespace
