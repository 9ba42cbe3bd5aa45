#pragma once

#include <optional>
#include <string>

#include "core/catalogue.h"

// The setting that brings a measured valve to its design flow. The valve is taken in series with
// the rest of its circuit, fed by a differential pressure H that stays the same while this valve
// alone is changed: H = Δp_valve + R·q². With H measured (the Δp across the closed valve, where
// no flow leaves the whole available pressure across it) the model is solved; without it the
// setting is estimated at a constant Δp across the valve. Flows in l/h, Δp in kPa, density in
// kg/m³, R in kPa per (m³/h)².

namespace core {

// One reading at a valve: the Kv at the setting made, the Δp measured across it there, and
// optionally the Δp measured with the valve closed.
struct ValveReading {
    double kvAtSetting = 0.0;
    double dpKpa = 0.0;
    std::optional<double> closedDpKpa;
};

enum class CorrectionKind {
    kComputed,     // from the circuit model with H
    kEstimate,     // at constant Δp across the valve: re-measure after setting
    kUnreachable,  // no setting of the size gives the design flow
};

// "computed", "estimate", "unreachable".
const char* CorrectionKindName(CorrectionKind kind);

struct Correction {
    // Empty when the reading can be corrected; otherwise why not, as one sentence (a closed Δp
    // not above the open one, or no flow measured), and nothing else is set.
    std::string error;
    CorrectionKind kind = CorrectionKind::kEstimate;
    double measuredFlowLh = 0.0;
    // The rest of the circuit's resistance and the Δp the valve must drop at the design flow;
    // absent for the estimate (which keeps the measured Δp).
    std::optional<double> resistance;
    std::optional<double> dpAtDesignKpa;
    // The Kv the design flow needs; absent when no Δp is left for the valve at it.
    std::optional<double> kvCorrected;
    // The setting that gives it, rounded to the handwheel, and the flow predicted there by the
    // same model. For an unreachable design: the end of the range nearest to it (when the curve
    // takes its extreme Kv there) and the flow the extreme Kv gives.
    std::optional<float> settingCorrected;
    std::optional<double> flowPredictedLh;
    // What people must know about the answer: the estimate's caveat, why the design cannot be
    // reached, or why no setting was solved; empty for a computed setting.
    std::string reason;

    bool ok() const { return error.empty(); }
};

// Requires size != nullptr, reading.kvAtSetting >= 0, reading.dpKpa >= 0, designFlowLh > 0 and
// density > 0.
Correction CorrectSetting(const ValveSize* size, const ValveReading& reading, double designFlowLh,
                          double density);

}  // namespace core
