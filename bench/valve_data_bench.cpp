// Importing valve data: the whole built-in catalogue as CSV (one line per table point, as
// export writes it) read into an owned catalogue, and read and packed as import does.
// Target: under 20 ms for the read.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "core/catalogue.h"
#include "document/byte_buffer.h"
#include "document/packed/packed_writer.h"
#include "document/valve_data/valve_data_csv.h"

namespace {

const std::string& BuiltInCsv() {
    static const std::string csv = doc::WriteValveCsv(core::BuiltInCatalogue);
    return csv;
}

void BM_ReadBuiltInCsv(benchmark::State& state) {
    const std::string& csv = BuiltInCsv();
    std::string error;
    for ([[maybe_unused]] auto _ : state) {
        auto read = doc::ReadValveCsv(csv, "builtin.csv", &error);
        if (!read) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(read.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * csv.size()));
    state.counters["lines"] = static_cast<double>(std::count(csv.begin(), csv.end(), '\n'));
}
BENCHMARK(BM_ReadBuiltInCsv)->Unit(benchmark::kMillisecond);

void BM_ImportBuiltInCsv(benchmark::State& state) {
    const std::string& csv = BuiltInCsv();
    std::string error;
    for ([[maybe_unused]] auto _ : state) {
        auto read = doc::ReadValveCsv(csv, "builtin.csv", &error);
        doc::CByteBuffer image;
        doc::CPackedWriter writer;
        if (!read || !writer.Pack(read->View(), 3, 0, image)) {
            state.SkipWithError("import failed");
            break;
        }
        benchmark::DoNotOptimize(image.m_pData);
    }
}
BENCHMARK(BM_ImportBuiltInCsv)->Unit(benchmark::kMillisecond);

void BM_ExportBuiltInCsv(benchmark::State& state) {
    for ([[maybe_unused]] auto _ : state) {
        benchmark::DoNotOptimize(doc::WriteValveCsv(core::BuiltInCatalogue));
    }
}
BENCHMARK(BM_ExportBuiltInCsv)->Unit(benchmark::kMillisecond);

}  // namespace
