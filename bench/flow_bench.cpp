#include <benchmark/benchmark.h>

#include "core/catalogue.h"
#include "core/flow.h"
#include "core/setting_solver.h"
#include "core/size_finder.h"
#include "core/units.h"

namespace {

// TA STAD 15: eight table points, the size a typical balancing job sets.
const core::ValveSize* Stad15() {
    return &core::BuiltInCatalogue.manufacturers[0].types[0].sizes[2];
}

// One crossing on a typical size: the setting for 360 l/h at 10 kPa.
void BM_SettingsForKv(benchmark::State& state) {
    const core::ValveSize* size = Stad15();
    const double kv = core::RequiredKv(360.0, 10.0, core::kWaterDensity);
    for ([[maybe_unused]] auto _ : state) {
        benchmark::DoNotOptimize(core::SettingsForKv(size, kv));
    }
}
BENCHMARK(BM_SettingsForKv);

// The same size asked for a Kv it does not reach: the whole curve is examined.
void BM_SettingsForKvOutOfRange(benchmark::State& state) {
    const core::ValveSize* size = Stad15();
    for ([[maybe_unused]] auto _ : state) {
        benchmark::DoNotOptimize(core::SettingsForKv(size, 100.0));
    }
}
BENCHMARK(BM_SettingsForKvOutOfRange);

// Every one of the 529 built-in sizes for a design flow, as `select` does it.
void BM_FindSizesWholeCatalogue(benchmark::State& state) {
    for ([[maybe_unused]] auto _ : state) {
        benchmark::DoNotOptimize(
            core::FindSizes(core::BuiltInCatalogue, 360.0, 10.0, core::kWaterDensity, {}));
    }
}
BENCHMARK(BM_FindSizesWholeCatalogue)->Unit(benchmark::kMillisecond);

}  // namespace
