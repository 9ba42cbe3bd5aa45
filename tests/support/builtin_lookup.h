#pragma once

// Finds built-in catalogue entries by their stored names, for tests that name the sizes they
// use instead of counting indices.

#include <cstring>

#include "core/catalogue.h"

// Indices of a built-in size; -1s when there is none.
struct SizeIndex {
    int m = -1, t = -1, s = -1;
};

inline const core::Manufacturer* FindBuiltInManufacturer(const char* manufacturer) {
    for (int m = 0; m < core::BuiltInCatalogue.count; ++m) {
        if (std::strcmp(core::BuiltInCatalogue.manufacturers[m].name, manufacturer) == 0) {
            return &core::BuiltInCatalogue.manufacturers[m];
        }
    }
    return nullptr;
}

inline SizeIndex FindBuiltInSize(const char* manufacturer, const char* type, const char* size) {
    const core::Manufacturer* maker = FindBuiltInManufacturer(manufacturer);
    if (maker == nullptr) {
        return {};
    }
    const int m = static_cast<int>(maker - core::BuiltInCatalogue.manufacturers);
    for (int t = 0; t < *maker->typeCount; ++t) {
        const core::ValveType& valveType = maker->types[t];
        if (std::strcmp(valveType.name, type) != 0) {
            continue;
        }
        for (int s = 0; s < valveType.sizeCount; ++s) {
            if (std::strcmp(valveType.sizes[s].name, size) == 0) {
                return {m, t, s};
            }
        }
    }
    return {};
}

// The type record; null when there is none.
inline const core::ValveType* FindBuiltInType(const char* manufacturer, const char* type) {
    const core::Manufacturer* maker = FindBuiltInManufacturer(manufacturer);
    for (int t = 0; maker != nullptr && t < *maker->typeCount; ++t) {
        if (std::strcmp(maker->types[t].name, type) == 0) {
            return &maker->types[t];
        }
    }
    return nullptr;
}

// The size record; null when there is none.
inline const core::ValveSize* FindBuiltInSizeRecord(const char* manufacturer, const char* type,
                                                    const char* size) {
    const SizeIndex i = FindBuiltInSize(manufacturer, type, size);
    if (i.s < 0) {
        return nullptr;
    }
    return &core::BuiltInCatalogue.manufacturers[i.m].types[i.t].sizes[i.s];
}
