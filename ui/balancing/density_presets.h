#pragma once

#include <QComboBox>
#include <QCoreApplication>
#include <QString>

#include "core/units.h"
#include "ui/field_numbers.h"

// Densities of the fluids engineers meet most, offered wherever a density is typed; Kv itself
// is defined for 1000 kg/m³.
struct DensityPreset {
    // UTF-8, translated where it is shown; "°" written as it is, since lupdate reads "\u00B0C"
    // as one character.
    const char* name;
    double density;  // kg/m³
};

inline constexpr DensityPreset kDensityPresets[] = {
    {QT_TRANSLATE_NOOP("DensityPreset", "Water (Kv)"), 1000.0},
    {QT_TRANSLATE_NOOP("DensityPreset", "Water 10 °C"), 999.7},
    {QT_TRANSLATE_NOOP("DensityPreset", "Water 50 °C"), 988.0},
    {QT_TRANSLATE_NOOP("DensityPreset", "Water 80 °C"), 971.8},
    {QT_TRANSLATE_NOOP("DensityPreset", "30 % PG 20 °C"), 1028.4},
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
