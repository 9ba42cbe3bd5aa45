/*
 * Works out a new setting from one reading at a valve, in one of two ways, depending on whether a
 * closed-valve Δp came with it. With it, the series model yields the resistance of the rest of the
 * circuit, then the Δp left for the valve at the design flow, and from that the Kv and the
 * setting. Without it, a proposal at the measured Δp serves as the estimate. Both ways share one
 * routine for designs beyond the curve's range, and report trouble through the result's error or
 * reason text.
 */
#include "core/correction.h"

#include <cmath>

#include "core/flow.h"
#include "core/kv_eval.h"
#include "core/number_format.h"
#include "core/setting_solver.h"
#include "core/translate_mark.h"
#include "core/units.h"

namespace core {
namespace {

constexpr double kKiloPascalPerBar = 100.0;
constexpr double kLitresPerCubicMetre = 1000.0;

double KvAt(const ValveSize* size, float setting) {
    return GetKvUncached(size, setting, kHalfWindow);
}

std::string KvText(const ValveSize* size, double kv) {
    return "Kv " + FormatFixed(kv, GetKvDecimals(size));
}

std::string FlowText(double flowLh) {
    return FormatFlow(flowLh, FlowUnit::kLitresPerHour);
}

std::string DpText(double dpKpa) {
    return FormatPressureDrop(dpKpa, PressureUnit::kKiloPascal);
}

// The flow through Kv in series with R under H: H = q²·(ρ/1000/Kv² + R), in bar per (m³/h)²
// scaled to kPa.
double ModelFlowLh(double kv, double hKpa, double resistance, double density) {
    // A closed valve passes nothing, and the division by Kv squared below needs a Kv above zero.
    if (kv <= 0.0) {
        return 0.0;
    }
    // The valve's own resistance, in the same unit as R. For water at 1000 kg/m³ and Kv 2 it is
    // 100 / 4 = 25; with R = 75 and H = 100 kPa the flow is √(100 / 100) = 1 m³/h, or 1000 l/h.
    const double valve = kKiloPascalPerBar * density / kWaterDensity / (kv * kv);
    return std::sqrt(hKpa / (valve + resistance)) * kLitresPerCubicMetre;
}

// The end of the table whose Kv is the extreme the curve takes, if either is.
std::optional<float> EndWithKv(const ValveSize* size, double kv) {
    // The last setting is tried first, so it wins when both ends have the same Kv. If the extreme
    // lies inside the curve, neither end matches and the caller gets no setting.
    for (const float end : {LastSetting(size), FirstSetting(size)}) {
        // The tolerance is relative, so an extreme of Kv 0 must be matched exactly.
        if (std::fabs(KvAt(size, end) - kv) <= 1e-12 * std::fabs(kv)) {
            return end;
        }
    }
    return std::nullopt;
}

// Fills in an unreachable design from the curve's range: more Kv than it takes (or no Δp left
// for the valve) opens fully, less closes as far as it goes.
void Unreachable(const ValveSize* size, const KvCrossings& range, bool needsMore, double flowAtEnd,
                 Correction* c) {
    c->kind = CorrectionKind::kUnreachable;
    const double endKv = needsMore ? range.highestKv : range.lowestKv;
    c->settingCorrected = EndWithKv(size, endKv);
    c->flowPredictedLh = flowAtEnd;
    // The caller must store kvCorrected before the call if there is one: its absence selects the
    // wording for a circuit that leaves the valve no Δp.
    const std::string need =
        c->kvCorrected ? "the design flow needs " + KvText(size, *c->kvCorrected) + ", "
                       : "no \xCE\x94p is left for the valve at the design flow, so it needs ";
    c->reason = needsMore ? need + "more than the largest the size gives (" + KvText(size, endKv) +
                                "); fully open it passes " + FlowText(flowAtEnd)
                          : need + "less than the smallest the size gives (" + KvText(size, endKv) +
                                "); as far closed as it goes it passes " + FlowText(flowAtEnd);
}

}  // namespace

const char* CorrectionKindName(CorrectionKind kind) {
    switch (kind) {
        case CorrectionKind::kComputed:
            return QX_TRANSLATE_NOOP("core", "computed");
        case CorrectionKind::kEstimate:
            return QX_TRANSLATE_NOOP("core", "estimate");
        case CorrectionKind::kUnreachable:
            return QX_TRANSLATE_NOOP("core", "unreachable");
    }
    // Reached just for a value outside the enumerators, so that the function still returns a name.
    return QX_TRANSLATE_NOOP("core", "estimate");
}

Correction CorrectSetting(const ValveSize* size, const ValveReading& reading, double designFlowLh,
                          double density) {
    Correction c;
    // Written as a negation so that equal readings and NaN are rejected as well. Past this point H
    // exceeds the open Δp, which makes the resistance positive.
    if (reading.closedDpKpa && !(*reading.closedDpKpa > reading.dpKpa)) {
        c.error = "the closed \xCE\x94p " + DpText(*reading.closedDpKpa) +
                  " is not above the \xCE\x94p measured open, " + DpText(reading.dpKpa) +
                  ": the readings are inconsistent";
        return c;
    }
    c.measuredFlowLh = FlowFromKv(reading.kvAtSetting, reading.dpKpa, density);
    // Kv 0 or Δp 0 gives zero flow, and the resistance below is divided by the square of this
    // flow.
    if (!(c.measuredFlowLh > 0.0)) {
        c.error = "no flow was measured (" + KvText(size, reading.kvAtSetting) + " at " +
                  DpText(reading.dpKpa) + "), so there is nothing to correct from";
        return c;
    }

    if (!reading.closedDpKpa) {
        // At constant Δp the valve is credited with all of the change, while in a circuit its Δp
        // falls as the flow rises (and rises as it falls): the estimate always falls short.
        const SettingProposal p = ProposeSetting(size, designFlowLh, reading.dpKpa, density);
        c.kind = CorrectionKind::kEstimate;
        c.kvCorrected = p.kvRequired;
        if (p.crossings.outcome == SettingOutcome::kOutOfRange) {
            // Tells which side of the range the design fell on: above the highest Kv the valve
            // must open, otherwise it must close.
            const bool more = p.kvRequired > p.crossings.highestKv;
            const double endKv = more ? p.crossings.highestKv : p.crossings.lowestKv;
            Unreachable(size, p.crossings, more, FlowFromKv(endKv, reading.dpKpa, density), &c);
            // Has to follow the call, which assigns the reason afresh.
            c.reason += " at the measured \xCE\x94p; re-measure after setting";
            return c;
        }
        c.reason =
            "an estimate at the measured \xCE\x94p, which understates the change the valve "
            "needs: re-measure after setting";
        if (!p.found()) {
            // The solver's explanation goes in front and the caveat stays behind it, so an
            // estimate without a setting still asks for a new measurement.
            c.reason = NoSettingReason(size, p.crossings, p.kvRequired) + "; " + c.reason;
            return c;
        }
        c.settingCorrected = p.proposalRounded;
        c.flowPredictedLh = p.flowLhAtRounded;
        return c;
    }

    const double h = *reading.closedDpKpa;
    const double q1 = c.measuredFlowLh / kLitresPerCubicMetre;
    const double qd = designFlowLh / kLitresPerCubicMetre;
    // Worked example: 1 m³/h at 20 kPa open and 50 kPa closed gives R = (50 - 20) / 1 = 30. A
    // design flow of 1.2 m³/h then leaves 50 - 30 · 1.44 = 6.8 kPa for the valve, which for water
    // calls for Kv 4.60. At a constant 20 kPa it would be 2.68.
    const double resistance = (h - reading.dpKpa) / (q1 * q1);
    const double dpDesign = h - resistance * qd * qd;
    c.kind = CorrectionKind::kComputed;
    c.resistance = resistance;
    c.dpAtDesignKpa = dpDesign;
    // The rest of the circuit would use up all of H at the design flow, and RequiredKv needs a
    // positive Δp. In the example above this happens at 1.3 m³/h, where 50 - 30 · 1.69 = -0.7 kPa.
    if (!(dpDesign > 0.0)) {
        // The crossings of this negative Kv are ignored; the call supplies the curve's Kv range
        // for the message and the full-open flow.
        const KvCrossings range = SettingsForKv(size, -1.0);
        Unreachable(size, range, true, ModelFlowLh(range.highestKv, h, resistance, density), &c);
        return c;
    }
    const double kvDesign = RequiredKv(designFlowLh, dpDesign, density);
    c.kvCorrected = kvDesign;
    const KvCrossings crossings = SettingsForKv(size, kvDesign);
    if (crossings.outcome == SettingOutcome::kOutOfRange) {
        const bool more = kvDesign > crossings.highestKv;
        const double endKv = more ? crossings.highestKv : crossings.lowestKv;
        Unreachable(size, crossings, more, ModelFlowLh(endKv, h, resistance, density), &c);
        return c;
    }
    if (crossings.outcome != SettingOutcome::kFound) {
        c.reason = NoSettingReason(size, crossings, kvDesign);
        return c;
    }
    // Several settings may give the same Kv; the first one listed is taken.
    const float rounded = RoundSetting(size, crossings.settings.front());
    c.settingCorrected = rounded;
    // Uses the Kv at the rounded setting, so the prediction can differ slightly from the design
    // flow.
    c.flowPredictedLh = ModelFlowLh(KvAt(size, rounded), h, resistance, density);
    return c;
}

}  // namespace core
