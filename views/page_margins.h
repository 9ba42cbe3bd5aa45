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

// The least width and height, in millimetres, inside the margins in which the printed chart
// still gets its labels and a plot (about 9 mm across and 7 mm down for 10-point labels);
// with less the page comes out blank or all but blank.
inline constexpr double kLeastChartRoomMm = 10.0;

// Whether a paper of the given size, as it lies, less the margins leaves the chart that room.
inline bool MarginsLeaveChartRoom(double paperWidthMm, double paperHeightMm,
                                  const fw::Rect& margins, bool inches) {
    const double mm = MillimetresPerMarginUnit(inches);
    return paperWidthMm - (margins.left + margins.right) * mm >= kLeastChartRoomMm &&
           paperHeightMm - (margins.top + margins.bottom) * mm >= kLeastChartRoomMm;
}
