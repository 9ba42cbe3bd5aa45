// Feeds arbitrary bytes to the valve-data CSV reader. A refusal must be one line naming the
// input; an accepted catalogue must hold only what the records promise, and its export must
// read back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "document/valve_data/valve_data_csv.h"

namespace {

volatile unsigned g_sink = 0;

void Walk(const core::Catalogue& c) {
    unsigned sum = 0;
    if (c.count < 1 || c.count > 255) {
        std::abort();
    }
    for (int m = 0; m < c.count; ++m) {
        const core::Manufacturer& man = c.manufacturers[m];
        sum += static_cast<unsigned>(std::strlen(man.name));
        if (*man.typeCount < 1 || *man.typeCount > 255) {
            std::abort();
        }
        for (int t = 0; t < *man.typeCount; ++t) {
            const core::ValveType& type = man.types[t];
            sum += static_cast<unsigned>(std::strlen(type.name) + std::strlen(type.shortName));
            if (type.sizeCount < 1 || type.sizeCount > 255) {
                std::abort();
            }
            for (int s = 0; s < type.sizeCount; ++s) {
                const core::ValveSize& size = type.sizes[s];
                if (size.pointCount < 1 || size.pointCount > 255 || size.kvFormat < 0 ||
                    size.kvFormat > 4) {
                    std::abort();
                }
                for (int i = 0; i < size.pointCount; ++i) {
                    if (i > 0 && size.positions[i] <= size.positions[i - 1]) {
                        std::abort();
                    }
                    const double kv = core::GetPointKv(&size, i);
                    if (!(kv >= 0) || kv > 3.5e38) {
                        std::abort();
                    }
                }
                sum += static_cast<unsigned>(std::strlen(size.name));
            }
        }
    }
    g_sink = g_sink + sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto read = doc::ReadValveCsv(text, "in.csv", &error);
    if (!read) {
        if (error.rfind("in.csv:", 0) != 0 || error.find('\n') != std::string::npos) {
            std::abort();
        }
        return 0;
    }
    Walk(read->View());
    const std::string written = doc::WriteValveCsv(read->View(), read.get());
    const auto again = doc::ReadValveCsv(written, "out.csv", &error);
    if (!again || doc::WriteValveCsv(again->View(), again.get()) != written) {
        std::abort();
    }
    return 0;
}
