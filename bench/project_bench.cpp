#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/bench_project.h"
#include "document/project/project.h"
#include "document/project/project_file.h"

namespace {

// Target: under 5 ms for 1,000 valves. The proposals stay as solved: what a change of the
// tolerance, or an edit that leaves the design values alone, recomputes.
void BM_RecomputeProject(benchmark::State& state) {
    doc::ProjectFault fault;
    const auto project = doc::ReadProjectJson(BenchProjectText(1000, 100), "bench.json", &fault);
    if (project == nullptr) {
        state.SkipWithError(fault.reason.c_str());
        return;
    }
    for ([[maybe_unused]] auto _ : state) {
        project->Recompute();
        benchmark::DoNotOptimize(project->Computed(999));
    }
}
BENCHMARK(BM_RecomputeProject)->Unit(benchmark::kMillisecond);

// Target: under 10 ms for 1,000 valves over 100 sizes. Everything solved again, every proposal,
// as a change of density makes it.
void BM_RecomputeProjectNewDensity(benchmark::State& state) {
    doc::ProjectFault fault;
    const auto project = doc::ReadProjectJson(BenchProjectText(1000, 100), "bench.json", &fault);
    if (project == nullptr) {
        state.SkipWithError(fault.reason.c_str());
        return;
    }
    doc::ProjectHeader header = project->Header();
    for ([[maybe_unused]] auto _ : state) {
        header.density = header.density == 1000.0 ? 1000.5 : 1000.0;
        project->SetHeader(header, &fault);
        benchmark::DoNotOptimize(project->Computed(999));
    }
}
BENCHMARK(BM_RecomputeProjectNewDensity)->Unit(benchmark::kMillisecond);

// Target: under 50 ms for a 1,000-valve file, read from disk, checked and computed.
void BM_OpenProjectFile(benchmark::State& state) {
    const std::string path = "/tmp/quentorix-project-bench.json";
    const std::string text = BenchProjectText(1000, 100);
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
    for ([[maybe_unused]] auto _ : state) {
        std::string error;
        const auto project = doc::ReadProjectFile(path, &error);
        if (project == nullptr) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(project.get());
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_OpenProjectFile)->Unit(benchmark::kMillisecond);

// Target: at most 1 KB a valve. The memory a project of 100,000 valves holds once read and
// computed, without the file's text: the resident pages it adds, so that room reserved and never
// written to counts for nothing, as it costs nothing.
long ResidentBytes() {
    long pages = 0;
    long resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

// The range is the readings each valve keeps: one plain reading, or three.
void BM_ProjectBytesPerValve(benchmark::State& state) {
    const std::string text = BenchProjectText(100000, 100, static_cast<int>(state.range(0)));
    double perValve = 0;
    for ([[maybe_unused]] auto _ : state) {
        const long before = ResidentBytes();
        doc::ProjectFault fault;
        const auto project = doc::ReadProjectJson(text, "bench.json", &fault);
        if (project == nullptr) {
            state.SkipWithError(fault.reason.c_str());
            break;
        }
        perValve = static_cast<double>(ResidentBytes() - before) / project->ValveCount();
    }
    state.counters["bytes_per_valve"] = perValve;
}
BENCHMARK(BM_ProjectBytesPerValve)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
