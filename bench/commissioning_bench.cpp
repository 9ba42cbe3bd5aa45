#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_project.h"
#include "document/project/project.h"
#include "document/project/project_circuits.h"
#include "document/project/project_file.h"
#include "document/project/project_report.h"

namespace {

// The bench building with every valve read closed as well (10 kPa above its open reading) and
// in one of 40 circuits, so that every valve's correction is solved from the circuit model.
std::unique_ptr<doc::Project> CommissionedProject(benchmark::State& state) {
    doc::ProjectFault fault;
    auto project = doc::ReadProjectJson(BenchProjectText(1000, 100), "bench.json", &fault);
    if (project == nullptr) {
        state.SkipWithError(fault.reason.c_str());
        return nullptr;
    }
    for (int row = 0; row < project->ValveCount(); ++row) {
        doc::ProjectValve valve = project->Valve(row);
        valve.closedDpKpa = *valve.measuredDpKpa + 10.0;
        valve.circuit = std::string("R").append(std::to_string(row % 40));
        valve.order = row / 40 + 1;
        if (!project->ReplaceValve(row, valve, &fault)) {
            state.SkipWithError(fault.reason.c_str());
            return nullptr;
        }
    }
    return project;
}

// Target: under 10 ms for 1,000 valves over 100 sizes. A change of density solves every
// proposal and every correction again; then every cell of the report's table is written, and
// the circuits' steps, each solved for its target.
void BM_CommissioningReport(benchmark::State& state) {
    const auto project = CommissionedProject(state);
    if (project == nullptr) {
        return;
    }
    doc::ProjectHeader header = project->Header();
    doc::ProjectFault fault;
    for ([[maybe_unused]] auto _ : state) {
        header.density = header.density == 1000.0 ? 1000.5 : 1000.0;
        project->SetHeader(header, &fault);
        std::size_t bytes = 0;
        for (int row = 0; row < project->ValveCount(); ++row) {
            for (int c = 0; c < doc::kReportColumnCount; ++c) {
                bytes += doc::ReportCell(*project, row, static_cast<doc::ReportColumn>(c)).size();
            }
        }
        for (const std::string& line :
             doc::CircuitLines(*project, doc::ComputeCircuits(*project))) {
            bytes += line.size();
        }
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_CommissioningReport)->Unit(benchmark::kMillisecond);

}  // namespace
