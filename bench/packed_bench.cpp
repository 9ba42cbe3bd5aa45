// The packed catalogue file: packing the built-in catalogue (target under 20 ms) and the
// validating read of its image (target under 2 ms). The counters report the image's chunk total,
// which must stay at or under 32,768 bytes, the image length L and the file length.
#include <benchmark/benchmark.h>

#include "core/catalogue.h"
#include "document/byte_buffer.h"
#include "document/packed/packed_reader.h"
#include "document/packed/packed_writer.h"

using core::BuiltInCatalogue;
using doc::CByteBuffer;
using doc::CPackedWriter;
using doc::PackedReadResult;
using doc::PackedSource;
using doc::ReadPackedImage;

namespace {

void BM_PackBuiltInCatalogue(benchmark::State& state) {
    CByteBuffer out;
    int total = 0;
    for ([[maybe_unused]] auto _ : state) {
        CPackedWriter writer;
        if (!writer.Pack(BuiltInCatalogue, 3, 0, out)) {
            state.SkipWithError("the built-in catalogue did not pack");
            return;
        }
        total = writer.GetChunkTotal();
        benchmark::DoNotOptimize(out.m_pData);
    }
    state.counters["chunk_total"] = total;
    if (out.m_pData == nullptr) {
        return;
    }
    state.counters["image_length"] = (unsigned{out.m_pData[2]} << 8) | out.m_pData[3];
    state.counters["file_length"] = out.m_nLength;
}
BENCHMARK(BM_PackBuiltInCatalogue)->Unit(benchmark::kMillisecond);

void ReadBuiltInImage(benchmark::State& state, PackedSource source) {
    CByteBuffer image;
    CPackedWriter writer;
    if (!writer.Pack(BuiltInCatalogue, 3, 0, image)) {
        state.SkipWithError("the built-in catalogue did not pack");
        return;
    }
    for ([[maybe_unused]] auto _ : state) {
        PackedReadResult read = ReadPackedImage(image.m_pData, image.m_nLength, source);
        if (!read.catalogue) {
            state.SkipWithError(read.error.c_str());
            return;
        }
        benchmark::DoNotOptimize(read.catalogue.get());
    }
    state.counters["file_length"] = image.m_nLength;
}

void BM_ReadPackedImageValidating(benchmark::State& state) {
    ReadBuiltInImage(state, PackedSource::Untrusted);
}
BENCHMARK(BM_ReadPackedImageValidating)->Unit(benchmark::kMicrosecond);

// The document's re-read of the image it has just written, without the file-level checks.
void BM_ReadPackedImageOwn(benchmark::State& state) {
    ReadBuiltInImage(state, PackedSource::OwnImage);
}
BENCHMARK(BM_ReadPackedImageOwn)->Unit(benchmark::kMicrosecond);

}  // namespace
