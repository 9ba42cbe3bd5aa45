#include <benchmark/benchmark.h>

#include "core/fluid.h"

namespace {

// One lookup at a temperature between the tables' nodes; the target is 100 ns.
void BM_LookUpWater(benchmark::State& state) {
    core::Fluid fluid{core::FluidKind::kWater, 0.0, 70.3};
    for ([[maybe_unused]] auto _ : state) {
        benchmark::DoNotOptimize(fluid);
        benchmark::DoNotOptimize(core::LookUpFluid(fluid).properties.density);
    }
}
BENCHMARK(BM_LookUpWater);

// A glycol between two tabulated concentrations: interpolated in both directions.
void BM_LookUpGlycol(benchmark::State& state) {
    core::Fluid fluid{core::FluidKind::kPropyleneGlycol, 37.5, 4.2};
    for ([[maybe_unused]] auto _ : state) {
        benchmark::DoNotOptimize(fluid);
        benchmark::DoNotOptimize(core::LookUpFluid(fluid).properties.density);
    }
}
BENCHMARK(BM_LookUpGlycol);

}  // namespace
