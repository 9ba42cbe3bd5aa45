#pragma once

#include <cmath>

#include "framework/geometry.h"

// The chart's page margins as stored: thousandths of an inch or hundredths of a millimetre,
// one unit for all four; the page set-up, the printed page and the command-line tool all
// convert through these.

// Stored units per inch or per millimetre.
inline double MarginScale(bool inches) {
    return inches ? 1000.0 : 100.0;
}

// A margin in inches or millimetres from its stored number, and back (rounded to the nearest).
inline double MarginInUnits(int stored, bool inches) {
    return stored / MarginScale(inches);
}
inline int StoredMargin(double value, bool inches) {
    return static_cast<int>(std::lround(value * MarginScale(inches)));
}

// Millimetres per stored unit.
inline double MillimetresPerMarginUnit(bool inches) {
    return inches ? 25.4 / 1000.0 : 1.0 / 100.0;
}

// Margins of the other orientation: the paper turns, the margins turn with it.
inline fw::Rect TurnMarginsToLandscape(const fw::Rect& portrait) {
    return {portrait.bottom, portrait.left, portrait.top, portrait.right};
}
inline fw::Rect TurnMarginsToPortrait(const fw::Rect& landscape) {
    return {landscape.top, landscape.right, landscape.bottom, landscape.left};
}
