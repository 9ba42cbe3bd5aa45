/*
 * Times the Copy command's text at two depths over one document state that SelectLongestRows
 * prepares. The first benchmark calls BuildSylk directly and frees the buffer on each pass, so it
 * reports bytes per second for the text alone. The second runs OnEditCopy with a clipboard that
 * drops its input, which adds the hand-off without touching the desktop's clipboard.
 */
#include <benchmark/benchmark.h>

#include <cstring>

#include "document/quentorix_doc.h"
#include "framework/services.h"

using doc::CQuentorixDoc;

// The Copy command's text for the longest built-in row list: Comap 750 A->B 10 at step 0.01,
// 3501 rows from 5.00 to 40.00.
namespace {

class DiscardingClipboard final : public fw::Clipboard {
  public:
    bool SetData(fw::ClipboardFormat, const std::uint8_t* data, std::size_t size) override {
        benchmark::DoNotOptimize(data);
        benchmark::DoNotOptimize(size);
        return true;
    }
};

void SelectLongestRows(CQuentorixDoc& doc) {
    doc.OnNewDocument();
    for (int m = 0; m < doc.m_nManufacturers; ++m) {
        if (std::strcmp(doc.m_pManufacturers[m].name, "Comap") == 0) {
            doc.SelectSize(m, 0, 0, nullptr);
        }
    }
    doc.SetStep(100);
}

void BM_BuildSylkLongestRows(benchmark::State& state) {
    CQuentorixDoc doc;
    SelectLongestRows(doc);
    // Stops a changed catalogue from passing off another list's time as this one's.
    if (doc.m_nRows != 3501) {
        state.SkipWithError("the longest row list is not 3501 rows");
        return;
    }
    std::uint32_t bytes = 0;
    for ([[maybe_unused]] auto _ : state) {
        doc.BuildSylk(2, 3);
        // Read before Free, while the buffer still holds the text.
        bytes = doc.m_buffer.m_nLength;
        benchmark::DoNotOptimize(doc.m_buffer.m_pData);
        doc.m_buffer.Free();
    }
    state.counters["rows"] = doc.m_nRows;
    state.counters["bytes"] = bytes;
    // One pass's length stands for all, because each pass builds the same text.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes);
}
BENCHMARK(BM_BuildSylkLongestRows)->Unit(benchmark::kMicrosecond);

// The whole command as the user starts it: decimals, text, clipboard hand-off, free.
void BM_EditCopyLongestRows(benchmark::State& state) {
    DiscardingClipboard clipboard;
    const fw::Services previous = fw::SetServices({&clipboard, nullptr, nullptr, nullptr});
    CQuentorixDoc doc;
    SelectLongestRows(doc);
    for ([[maybe_unused]] auto _ : state) {
        doc.OnEditCopy();
    }
    // The installed services point at the local clipboard, so they are replaced before it goes out
    // of scope.
    fw::SetServices(previous);
}
BENCHMARK(BM_EditCopyLongestRows)->Unit(benchmark::kMicrosecond);

}  // namespace
