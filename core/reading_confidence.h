#pragma once

#include <optional>

#include "core/catalogue.h"

// How far a measured flow can be trusted: the band the instrument's Δp error (and a Kv tolerance,
// when one is given) puts around it, and whether the reading can decide the valve's status.
// Flows in l/h, Δp in kPa, density in kg/m³, tolerances in percent.

namespace core {

// The defaults are a published balancing instrument's: ±1 % of the reading or ±0.2 kPa,
// whichever is larger, over 0.5 to 200 kPa; 3 kPa is a common practice minimum for a reading
// the valve's Kv can be trusted at.
struct Instrument {
    double dpErrorPercent = 1.0;
    double dpErrorKpa = 0.2;
    double minDpKpa = 3.0;
    double maxDpKpa = 200.0;
    // The valve's Kv tolerance in percent (±5 % fully open is asked by a British standard);
    // none unless given.
    std::optional<double> kvTolerancePercent;
};

enum class ReadingState {
    kOk,
    kUncertain,     // the band crosses a bound of the flow tolerance
    kDpTooLow,      // below the instrument's minimum
    kDpOutOfRange,  // above the instrument's range
};

// "ok", "uncertain", "dp too low", "dp out of range".
const char* ReadingStateName(ReadingState state);

struct FlowBand {
    double lowLh = 0.0;
    double highLh = 0.0;
};

// The flow ± the Δp error e taken through the square root, flow·√(1 ± e), combined with the Kv
// tolerance as a root sum of squares of the relative deviations; never below zero.
FlowBand MeasuredFlowBand(double flowLh, double dpKpa, const Instrument& instrument);

struct ReadingAssessment {
    ReadingState state = ReadingState::kOk;
    FlowBand band;
    // For a Δp too low: the setting, rounded to the handwheel, at which the design flow makes at
    // least the instrument's minimum Δp, when the size has one.
    std::optional<float> settingForMinDp;
};

// The reading of a measured flow against its design flow and the tolerance (in percent of the
// design flow, low <= 0 <= high, a flow on a bound within). Requires size != nullptr,
// designFlowLh > 0 and density > 0.
ReadingAssessment AssessReading(const ValveSize* size, double measuredFlowLh, double dpKpa,
                                double designFlowLh, double density, double lowPercent,
                                double highPercent, const Instrument& instrument);

}  // namespace core
