#pragma once

#include <QComboBox>
#include <QString>

#include "core/units.h"
#include "ui/field_numbers.h"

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

// The entry of a preset box (its presets first, "Other" last) that the typed density names:
// the preset of that value, else the last entry.
inline int PresetIndexForDensity(const QComboBox& presets, const QString& text) {
    const core::ParsedQuantity q = core::ParseDensity(FieldInput(text), FieldDecimalSeparator());
    for (int i = 0; q.ok() && i < presets.count() - 1; ++i) {
        if (presets.itemData(i).toDouble() == q.value) {
            return i;
        }
    }
    return presets.count() - 1;
}
