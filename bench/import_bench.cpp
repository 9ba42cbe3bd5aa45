// Importing large valve data: CSV of 100,000 and 1,000,000 point lines read into a catalogue,
// and read and packed as import's trial pack does (it plans everything, to say how many bytes
// the catalogue needs), and read and refused by the lower bound as the document's save does.
// Targets: packing grows near linearly (the 1,000,000 lines within 12x the time of 100,000),
// and a catalogue too big for the packed file is refused within 1.5x the time of reading it
// (compare Import and Refuse with Read at each size). The second argument 1 gives every size
// positions of its own at random, the hardest case for sharing position runs.
#include <benchmark/benchmark.h>

#include <random>
#include <set>
#include <string>

#include "document/byte_buffer.h"
#include "document/packed/packed_size_bound.h"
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

std::string Decimal(int hundredths) {
    return std::to_string(hundredths / 100) + "." + std::to_string(hundredths / 10 % 10) +
           std::to_string(hundredths % 10);
}

// Sizes of 16 points, 25 sizes a type, 20 types a manufacturer, each with a Kv curve of its
// own; positions on one of three grids, or drawn at random for each size.
std::string LargeCsv(int lines, bool randomPositions) {
    std::string csv = "manufacturer,type,size,position,kv\n";
    csv.reserve(static_cast<std::size_t>(lines) * 24);
    constexpr int kPoints = 16;
    std::mt19937 random(1);
    std::uniform_int_distribution<int> draw(1, 4999);
    for (int s = 0; s * kPoints < lines; ++s) {
        std::vector<int> positions;
        if (randomPositions) {
            std::set<int> drawn{0};
            while (static_cast<int>(drawn.size()) < kPoints) {
                drawn.insert(draw(random));
            }
            positions.assign(drawn.begin(), drawn.end());
        } else {
            for (int p = 0; p < kPoints; ++p) {
                positions.push_back((s % 7) * 10 + p * (s % 3 + 1) * 10);
            }
        }
        for (int p = 0; p < kPoints; ++p) {
            csv.append("M")
                .append(std::to_string(s / 500))
                .append(",T")
                .append(std::to_string(s / 25 % 20))
                .append(",")
                .append(std::to_string(s % 25 + 10))
                .append(",")
                .append(Decimal(positions[p]))
                .append(",")
                .append(Decimal(5 + s * 3 + p * (10 + s % 13)))
                .append("\n");
        }
    }
    return csv;
}

const std::string& CsvOf(const benchmark::State& state) {
    static const std::string grid[] = {LargeCsv(100000, false), LargeCsv(1000000, false)};
    static const std::string random[] = {LargeCsv(100000, true), LargeCsv(1000000, true)};
    const int which = state.range(0) == 100000 ? 0 : 1;
    return state.range(1) != 0 ? random[which] : grid[which];
}

void BM_ReadLargeCsv(benchmark::State& state) {
    const std::string& csv = CsvOf(state);
    std::string error;
    for ([[maybe_unused]] auto _ : state) {
        auto read = doc::ReadValveCsv(csv, "large.csv", &error);
        if (!read) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(read.get());
    }
}
BENCHMARK(BM_ReadLargeCsv)->ArgsProduct({{100000, 1000000}, {0, 1}})->Unit(benchmark::kMillisecond);

// Read, then packed until the writer refuses it: the catalogue needs far more than 32 KB.
void BM_ImportLargeCsv(benchmark::State& state) {
    const std::string& csv = CsvOf(state);
    const QuietBoxes quiet;
    std::string error;
    int needed = 0;
    for ([[maybe_unused]] auto _ : state) {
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
BENCHMARK(BM_ImportLargeCsv)
    ->ArgsProduct({{100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Read, then refused by the lower bound of its packed size, as the document's save does.
void BM_RefuseLargeCsv(benchmark::State& state) {
    const std::string& csv = CsvOf(state);
    std::string error;
    int bound = 0;
    for ([[maybe_unused]] auto _ : state) {
        auto read = doc::ReadValveCsv(csv, "large.csv", &error);
        if (!read) {
            state.SkipWithError(error.c_str());
            break;
        }
        bound = doc::PackedSizeLowerBound(read->View());
        if (bound <= 32768) {
            state.SkipWithError("the bound does not refuse the catalogue");
            break;
        }
    }
    state.counters["bound_bytes"] = bound;
}
BENCHMARK(BM_RefuseLargeCsv)
    ->ArgsProduct({{100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The writer alone on the catalogue read once.
void BM_PackLargeCatalogue(benchmark::State& state) {
    const std::string& csv = CsvOf(state);
    const QuietBoxes quiet;
    std::string error;
    const auto read = doc::ReadValveCsv(csv, "large.csv", &error);
    if (!read) {
        state.SkipWithError(error.c_str());
        return;
    }
    for ([[maybe_unused]] auto _ : state) {
        doc::CByteBuffer image;
        doc::CPackedWriter writer;
        benchmark::DoNotOptimize(writer.Pack(read->View(), 3, 0, image));
    }
}
BENCHMARK(BM_PackLargeCatalogue)
    ->ArgsProduct({{100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
