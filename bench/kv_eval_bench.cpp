#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/kv_eval.h"

using core::BuildRows;
using core::BuiltInCatalogue;
using core::ClearKvCache;
using core::GetKv;
using core::GetKvUncached;
using core::kHalfWindow;
using core::Manufacturer;
using core::PositionFromHundredths;
using core::ValveSize;

// The costs the chart and the settings table see: GetKv once per pixel column, and the row
// list of the longest size at step 0.01.
namespace {

// Comap 750 A-B 10: 36 points on whole units from 5.00 to 40.00, the longest row list.
const ValveSize& LongestSize() {
    static const ValveSize* const size = [] {
        const Manufacturer* makers = BuiltInCatalogue.manufacturers;
        for (int m = 0; m < BuiltInCatalogue.count; ++m) {
            if (std::strcmp(makers[m].name, "Comap") != 0) {
                continue;
            }
            for (int t = 0; t < *makers[m].typeCount; ++t) {
                if (std::strcmp(makers[m].types[t].name,
                                "750 A\xAD"
                                "B") == 0) {
                    return &makers[m].types[t].sizes[0];
                }
            }
        }
        std::fprintf(stderr, "Comap 750 A-B is missing from the built-in catalogue\n");
        std::abort();
    }();
    return *size;
}

// The chart spans the size over some hundreds of pixel columns; neighbours share an interval.
constexpr int kColumns = 600;

std::vector<float> ChartColumns(const ValveSize& size) {
    const float first = PositionFromHundredths(size.positions[0]);
    const float last = PositionFromHundredths(size.positions[size.pointCount - 1]);
    std::vector<float> columns(kColumns);
    for (int c = 0; c < kColumns; ++c) {
        // Half a column off, so that no column falls on a table point and skips the polynomial.
        columns[c] = first + (last - first) * (static_cast<float>(c) + 0.5f) / kColumns;
    }
    return columns;
}

template <double (*Evaluate)(const ValveSize*, float, int)>
void ChartSweep(benchmark::State& state) {
    const ValveSize* size = &LongestSize();
    const std::vector<float> columns = ChartColumns(*size);
    ClearKvCache();
    std::size_t c = 0;
    for ([[maybe_unused]] auto _ : state) {
        benchmark::DoNotOptimize(Evaluate(size, columns[c], kHalfWindow));
        if (++c == columns.size()) {
            c = 0;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

// Columns inside one interval only: the cost of a call that finds its coefficients cached.
template <double (*Evaluate)(const ValveSize*, float, int)>
void OneInterval(benchmark::State& state) {
    const ValveSize* size = &LongestSize();
    std::vector<float> columns(kColumns / 35);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        columns[c] = 20.0f + 0.9f * (static_cast<float>(c) + 0.5f) / columns.size();
    }
    ClearKvCache();
    std::size_t c = 0;
    for ([[maybe_unused]] auto _ : state) {
        benchmark::DoNotOptimize(Evaluate(size, columns[c], kHalfWindow));
        if (++c == columns.size()) {
            c = 0;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_GetKvOneInterval(benchmark::State& state) {
    OneInterval<GetKv>(state);
}
void BM_GetKvUncachedOneInterval(benchmark::State& state) {
    OneInterval<GetKvUncached>(state);
}

void BM_GetKvChartSweep(benchmark::State& state) {
    ChartSweep<GetKv>(state);
}
void BM_GetKvUncachedChartSweep(benchmark::State& state) {
    ChartSweep<GetKvUncached>(state);
}

// Two positions in different intervals: every call replaces the cache.
template <double (*Evaluate)(const ValveSize*, float, int)>
void Alternating(benchmark::State& state) {
    const ValveSize* size = &LongestSize();
    const float positions[2] = {12.25f, 27.75f};
    ClearKvCache();
    int k = 0;
    for ([[maybe_unused]] auto _ : state) {
        benchmark::DoNotOptimize(Evaluate(size, positions[k], kHalfWindow));
        k ^= 1;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_GetKvAlternatingIntervals(benchmark::State& state) {
    Alternating<GetKv>(state);
}
void BM_GetKvUncachedAlternatingIntervals(benchmark::State& state) {
    Alternating<GetKvUncached>(state);
}

// The document keeps its row vectors between rebuilds, so they are already grown here.
void BM_BuildRowsStep001Longest(benchmark::State& state) {
    const ValveSize* size = &LongestSize();
    std::vector<float> positions;
    std::vector<unsigned> isPoint;
    int rows = 0;
    for ([[maybe_unused]] auto _ : state) {
        rows = BuildRows(size, 100, positions, isPoint);
        benchmark::DoNotOptimize(positions.data());
        benchmark::DoNotOptimize(isPoint.data());
    }
    state.counters["rows"] = rows;
}

// The first build of a size: the vectors grow from empty to four blocks.
void BM_BuildRowsStep001LongestFreshVectors(benchmark::State& state) {
    const ValveSize* size = &LongestSize();
    for ([[maybe_unused]] auto _ : state) {
        std::vector<float> positions;
        std::vector<unsigned> isPoint;
        benchmark::DoNotOptimize(BuildRows(size, 100, positions, isPoint));
        benchmark::DoNotOptimize(positions.data());
    }
}

}  // namespace

BENCHMARK(BM_GetKvOneInterval);
BENCHMARK(BM_GetKvUncachedOneInterval);
BENCHMARK(BM_GetKvChartSweep);
BENCHMARK(BM_GetKvUncachedChartSweep);
BENCHMARK(BM_GetKvAlternatingIntervals);
BENCHMARK(BM_GetKvUncachedAlternatingIntervals);
BENCHMARK(BM_BuildRowsStep001Longest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildRowsStep001LongestFreshVectors)->Unit(benchmark::kMicrosecond);
