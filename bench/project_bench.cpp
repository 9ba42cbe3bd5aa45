#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "document/project/project.h"
#include "document/project/project_file.h"

namespace {

// A building of n valves over sizes of several makers, each set and measured, as a file.
std::string ProjectText(int n) {
    struct Size {
        const char* maker;
        const char* type;
        const char* size;
        double flow;
        float setting;
    };
    const Size sizes[] = {{"TA", "STAD", "DN15", 300, 1.9f},
                          {"Tecofi", "RC2103 BA", "DN50", 3530, 20.9f},
                          {"ARI", "Astra", "DN25", 900, 2.6f},
                          {"Oventrop", "Hydroctrl", "DN15", 250, 2.3f}};
    std::string valves;
    for (int i = 0; i < n; ++i) {
        const Size& s = sizes[i % 4];
        char valve[512];
        std::snprintf(valve, sizeof valve,
                      "%s{\"tag\": \"V-%04d\", \"location\": \"Floor %d\", \"manufacturer\": "
                      "\"%s\", \"type\": \"%s\", \"size\": \"%s\", \"design_flow_lh\": %g, "
                      "\"design_dp_kpa\": 10, \"setting\": %g, \"measured_dp_kpa\": %g, "
                      "\"note\": \"\"}",
                      i ? ",\n" : "", i, i / 40, s.maker, s.type, s.size, s.flow,
                      static_cast<double>(s.setting), 8.0 + (i % 5));
        valves += valve;
    }
    return "{\"format\": \"quentorix-project\", \"version\": 1, \"name\": \"Bench\", "
           "\"site\": \"\", \"engineer\": \"\", \"date\": \"\", \"catalogue\": null, "
           "\"density\": 1000, \"tolerance_percent\": {\"low\": -10, \"high\": 10}, "
           "\"valves\": [" +
           valves + "]}\n";
}

// Target: under 5 ms for 1,000 valves. The proposals stay as solved: what a change of the
// tolerance, or an edit that leaves the design values alone, recomputes.
void BM_RecomputeProject(benchmark::State& state) {
    doc::ProjectFault fault;
    const auto project = doc::ReadProjectJson(ProjectText(1000), "bench.json", &fault);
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

// Everything solved again, as a change of density makes it.
void BM_RecomputeProjectNewDensity(benchmark::State& state) {
    doc::ProjectFault fault;
    const auto project = doc::ReadProjectJson(ProjectText(1000), "bench.json", &fault);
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
    const std::string text = ProjectText(1000);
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

}  // namespace
