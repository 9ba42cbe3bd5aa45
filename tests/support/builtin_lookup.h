#pragma once

// Finds built-in catalogue entries by their stored names, for tests that name the sizes they
// use instead of counting indices.

#include <cstring>

#include "core/catalogue.h"

// Indices of a built-in size; -1s when there is none.
struct SizeIndex {
    int m = -1, t = -1, s = -1;
};

inline const Manufacturer* FindBuiltInManufacturer(const char* manufacturer) {
    for (int m = 0; m < BuiltInCatalogue.count; ++m) {
        if (std::strcmp(BuiltInCatalogue.manufacturers[m].name, manufacturer) == 0) {
            return &BuiltInCatalogue.manufacturers[m];
        }
    }
    return nullptr;
}

inline SizeIndex FindBuiltInSize(const char* manufacturer, const char* type, const char* size) {
    const Manufacturer* maker = FindBuiltInManufacturer(manufacturer);
    if (maker == nullptr) {
        return {};
    }
    const int m = static_cast<int>(maker - BuiltInCatalogue.manufacturers);
    for (int t = 0; t < *maker->typeCount; ++t) {
        const ValveType& valveType = maker->types[t];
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
inline const ValveType* FindBuiltInType(const char* manufacturer, const char* type) {
    const Manufacturer* maker = FindBuiltInManufacturer(manufacturer);
    for (int t = 0; maker != nullptr && t < *maker->typeCount; ++t) {
        if (std::strcmp(maker->types[t].name, type) == 0) {
            return &maker->types[t];
        }
    }
    return nullptr;
}

// The size record; null when there is none.
inline const ValveSize* FindBuiltInSizeRecord(const char* manufacturer, const char* type,
                                              const char* size) {
    const SizeIndex i = FindBuiltInSize(manufacturer, type, size);
    if (i.s < 0) {
        return nullptr;
    }
    return &BuiltInCatalogue.manufacturers[i.m].types[i.t].sizes[i.s];
}
