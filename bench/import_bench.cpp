// Importing large valve data: CSV of 100,000 and 1,000,000 point lines read into a catalogue,
// and read and packed as import's trial pack does. Targets: packing grows near linearly (the
// 1,000,000 lines within 12x the time of 100,000), and a catalogue too big for the packed file
// is refused within 1.5x the time of reading it (compare Import with Read at each size).
#include <benchmark/benchmark.h>

#include <string>

#include "document/byte_buffer.h"
#include "document/packed/packed_writer.h"
#include "document/valve_data/valve_data_csv.h"
#include "framework/services.h"

namespace {

// The writer says why it refuses in a message box; here nobody reads it.
class QuietBoxes final : public fw::MessageBoxes {
  public:
    QuietBoxes() : m_services({nullptr, this, nullptr, nullptr}) {}
    QuietBoxes(const QuietBoxes&) = delete;
    QuietBoxes& operator=(const QuietBoxes&) = delete;
    int Show(const std::string&, unsigned) override { return 1; }

  private:
    fw::ScopedServices m_services;
};

// Sizes of 16 points on one of three position grids, each with a Kv curve of its own, 25 sizes
// a type, 20 types a manufacturer.
std::string LargeCsv(int lines) {
    std::string csv = "manufacturer,type,size,position,kv\n";
    csv.reserve(static_cast<std::size_t>(lines) * 24);
    constexpr int kPoints = 16;
    for (int s = 0; s * kPoints < lines; ++s) {
        const int step = (s % 3 + 1) * 10;
        const int first = (s % 7) * 10;
        for (int p = 0; p < kPoints; ++p) {
            const int position = first + p * step;
            const int kv = 5 + s * 3 + p * (10 + s % 13);
            csv += std::string("M").append(std::to_string(s / 500)) + ",T" +
                   std::to_string(s / 25 % 20) + "," + std::to_string(s % 25 + 10) + "," +
                   std::to_string(position / 100) + "." + std::to_string(position / 10 % 10) +
                   std::to_string(position % 10) + "," + std::to_string(kv / 100) + "." +
                   std::to_string(kv / 10 % 10) + std::to_string(kv % 10) + "\n";
        }
    }
    return csv;
}

const std::string& CsvOf(int lines) {
    static const std::string small = LargeCsv(100000);
    static const std::string large = LargeCsv(1000000);
    return lines == 100000 ? small : large;
}

void BM_ReadLargeCsv(benchmark::State& state) {
    const std::string& csv = CsvOf(static_cast<int>(state.range(0)));
    std::string error;
    for (auto _ : state) {
        auto read = doc::ReadValveCsv(csv, "large.csv", &error);
        if (!read) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(read.get());
    }
}
BENCHMARK(BM_ReadLargeCsv)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Read, then packed until the writer refuses it: the catalogue needs far more than 32 KB.
void BM_ImportLargeCsv(benchmark::State& state) {
    const std::string& csv = CsvOf(static_cast<int>(state.range(0)));
    const QuietBoxes quiet;
    std::string error;
    int needed = 0;
    for (auto _ : state) {
        auto read = doc::ReadValveCsv(csv, "large.csv", &error);
        doc::CByteBuffer image;
        doc::CPackedWriter writer;
        if (!read || writer.Pack(read->View(), 3, 0, image)) {
            state.SkipWithError("the catalogue was not refused");
            break;
        }
        needed = writer.GetNeededBytes();
    }
    state.counters["needed_bytes"] = needed;
}
BENCHMARK(BM_ImportLargeCsv)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The writer alone on the catalogue read once.
void BM_PackLargeCatalogue(benchmark::State& state) {
    const std::string& csv = CsvOf(static_cast<int>(state.range(0)));
    const QuietBoxes quiet;
    std::string error;
    const auto read = doc::ReadValveCsv(csv, "large.csv", &error);
    if (!read) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        doc::CByteBuffer image;
        doc::CPackedWriter writer;
        benchmark::DoNotOptimize(writer.Pack(read->View(), 3, 0, image));
    }
}
BENCHMARK(BM_PackLargeCatalogue)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
