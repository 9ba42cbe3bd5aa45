#pragma once

// Densities of the fluids engineers meet most, offered wherever a density is typed; Kv itself
// is defined for 1000 kg/m³.
struct DensityPreset {
    const char* name;  // UTF-8
    double density;    // kg/m³
};

inline constexpr DensityPreset kDensityPresets[] = {
    {"Water (Kv)", 1000.0},      {"Water 10 \u00B0C", 999.7},    {"Water 50 \u00B0C", 988.0},
    {"Water 80 \u00B0C", 971.8}, {"30 % PG 20 \u00B0C", 1028.4},
};
