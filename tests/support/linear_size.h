#pragma once

// A size whose characteristic is a straight line, Kv = 0.5 · setting over settings 1 to 5, so
// that the setting for any Kv in range is known by hand: Kv / 0.5.

#include <cstdint>

#include "core/catalogue.h"

inline const core::ValveSize* LinearSize() {
    static const std::uint16_t kPositions[] = {100, 200, 300, 400, 500};
    static const std::uint16_t kKv[] = {50, 100, 150, 200, 250};  // hundredths: kvFormat 3
    static const core::ValveSize kSize{"15", kPositions, kKv, 5, 3};
    return &kSize;
}
