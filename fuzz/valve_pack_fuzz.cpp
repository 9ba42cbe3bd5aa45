// Reads arbitrary bytes as valve-data CSV and packs what it accepts: the writer either refuses
// with a message, or makes an image that the reader, as for a file from outside, reads back to
// the very catalogue that was packed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "document/byte_buffer.h"
#include "document/packed/packed_reader.h"
#include "document/packed/packed_writer.h"
#include "document/valve_data/valve_data_csv.h"
#include "framework/services.h"
#include "fuzz/catalogue_check.h"

namespace {

class CountingBoxes final : public fw::MessageBoxes {
  public:
    int Show(const std::string& text, unsigned) override {
        if (text.empty()) {
            std::abort();
        }
        ++shown;
        return 1;
    }
    int shown = 0;
};

bool SameSize(const core::ValveSize& a, const core::ValveSize& b) {
    if (std::strcmp(a.name, b.name) != 0 || a.pointCount != b.pointCount ||
        a.kvFormat != b.kvFormat) {
        return false;
    }
    const std::size_t kvBytes =
        (a.kvFormat == 0 ? 4u : 2u) * static_cast<std::size_t>(a.pointCount);
    return std::memcmp(a.positions, b.positions, 2u * static_cast<std::size_t>(a.pointCount)) ==
               0 &&
           std::memcmp(a.kv, b.kv, kvBytes) == 0;
}

// Every manufacturer, type and size the same, in order; the reader leaves out nothing of a
// catalogue in which every type has sizes.
bool SameCatalogue(const core::Catalogue& a, const core::Catalogue& b) {
    if (a.count != b.count) {
        return false;
    }
    for (int m = 0; m < a.count; ++m) {
        const core::Manufacturer& ma = a.manufacturers[m];
        const core::Manufacturer& mb = b.manufacturers[m];
        if (std::strcmp(ma.name, mb.name) != 0 || *ma.typeCount != *mb.typeCount) {
            return false;
        }
        for (int t = 0; t < *ma.typeCount; ++t) {
            const core::ValveType& ta = ma.types[t];
            const core::ValveType& tb = mb.types[t];
            if (std::strcmp(ta.name, tb.name) != 0 ||
                std::strcmp(ta.shortName, tb.shortName) != 0 || ta.sizeCount != tb.sizeCount) {
                return false;
            }
            for (int s = 0; s < ta.sizeCount; ++s) {
                if (!SameSize(ta.sizes[s], tb.sizes[s])) {
                    return false;
                }
            }
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto read = doc::ReadValveCsv(text, "in.csv", &error);
    if (!read) {
        return 0;
    }
    CountingBoxes boxes;
    const fw::ScopedServices scope({nullptr, &boxes, nullptr, nullptr});
    doc::CPackedWriter writer;
    doc::CByteBuffer image;
    if (!writer.Pack(read->View(), 3, 0, image)) {
        // A refusal says why and leaves nothing to write.
        if (boxes.shown != 1 || image.m_nLength != 0) {
            std::abort();
        }
        return 0;
    }
    const doc::PackedReadResult back =
        doc::ReadPackedImage(image.m_pData, image.m_nLength, doc::PackedSource::Untrusted);
    if (!back.catalogue || boxes.shown != 0) {
        std::abort();
    }
    fuzz::Walk(back.catalogue->View());
    if (!SameCatalogue(read->View(), back.catalogue->View())) {
        std::abort();
    }
    return 0;
}
