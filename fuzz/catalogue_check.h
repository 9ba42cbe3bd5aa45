#pragma once

// What every catalogue a reader accepts must hold, checked by the fuzzers: counts within one
// byte and at least one, kvFormat 0..4, strictly ascending positions, finite Kv from 0. A
// breach aborts, which libFuzzer reports with the input.
#include <cstdlib>
#include <cstring>

#include "core/catalogue.h"

namespace fuzz {

inline volatile unsigned g_sink = 0;

inline void Walk(const core::Catalogue& c) {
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

}  // namespace fuzz
