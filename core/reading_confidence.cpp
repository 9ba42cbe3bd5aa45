/*
 * Puts an error band around a measured flow and judges from it whether the reading can decide the
 * valve's status. AssessReading computes the band first, then tests the Δp against the
 * instrument's range, and only within that range compares the band with the tolerance bounds. For
 * a Δp too low it also solves for a setting that would raise it.
 */
#include "core/reading_confidence.h"

#include <algorithm>
#include <cmath>

#include "core/flow.h"
#include "core/kv_eval.h"
#include "core/setting_solver.h"
#include "core/translate_mark.h"

namespace core {
namespace {

// The rounded setting whose Kv is at most kv, so that the design flow makes at least the Δp kv
// was solved for: the nearest handwheel step, or the one below it when that rounds up.
std::optional<float> SettingAtMost(const ValveSize* size, double kv) {
    const KvCrossings crossings = SettingsForKv(size, kv);
    if (crossings.outcome != SettingOutcome::kFound) {
        return std::nullopt;
    }
    const float rounded = RoundSetting(size, crossings.settings.front());
    if (GetKvUncached(size, rounded, kHalfWindow) <= kv) {
        return rounded;
    }
    const double stepHundredths = GetSettingDecimals(size) == 2 ? 1.0 : 10.0;
    // Float 0.7 times 100 falls just under 70, so without the rounding a step of 10 would leave
    // the cast below with 59, not 60.
    const double below = std::round(static_cast<double>(rounded) * 100.0) - stepHundredths;
    if (below < size->positions[0]) {
        return std::nullopt;
    }
    const float lower = PositionFromHundredths(static_cast<unsigned>(below));
    // The Kv is checked again because a characteristic that falls somewhere can give more at the
    // lower step.
    return GetKvUncached(size, lower, kHalfWindow) <= kv ? std::optional<float>(lower)
                                                         : std::nullopt;
}

}  // namespace

const char* ReadingStateName(ReadingState state) {
    switch (state) {
        case ReadingState::kOk:
            return QX_TRANSLATE_NOOP("core", "ok");
        case ReadingState::kUncertain:
            return QX_TRANSLATE_NOOP("core", "uncertain");
        case ReadingState::kDpTooLow:
            return QX_TRANSLATE_NOOP("core", "dp too low");
        case ReadingState::kDpOutOfRange:
            return QX_TRANSLATE_NOOP("core", "dp out of range");
    }
    return QX_TRANSLATE_NOOP("core", "ok");
}

FlowBand MeasuredFlowBand(double flowLh, double dpKpa, const Instrument& instrument) {
    const double errorKpa =
        std::max(dpKpa * instrument.dpErrorPercent / 100.0, instrument.dpErrorKpa);
    // With the default instrument, 10 kPa has an error of 0.2 kPa, so e is 0.02 and the flow band
    // about -1.005 % to +0.995 %. A Δp of zero takes e as 1, which puts the lower end at zero.
    const double e = dpKpa > 0.0 ? errorKpa / dpKpa : 1.0;
    double down = 1.0 - std::sqrt(std::max(0.0, 1.0 - e));
    double up = std::sqrt(1.0 + e) - 1.0;
    if (instrument.kvTolerancePercent) {
        const double t = *instrument.kvTolerancePercent / 100.0;
        down = std::hypot(down, t);
        up = std::hypot(up, t);
    }
    return {flowLh * std::max(0.0, 1.0 - down), flowLh * (1.0 + up)};
}

ReadingAssessment AssessReading(const ValveSize* size, double measuredFlowLh, double dpKpa,
                                double designFlowLh, double density, double lowPercent,
                                double highPercent, const Instrument& instrument) {
    ReadingAssessment a;
    a.band = MeasuredFlowBand(measuredFlowLh, dpKpa, instrument);
    if (dpKpa > instrument.maxDpKpa) {
        a.state = ReadingState::kDpOutOfRange;
        return a;
    }
    if (dpKpa < instrument.minDpKpa) {
        a.state = ReadingState::kDpTooLow;
        a.settingForMinDp =
            SettingAtMost(size, RequiredKv(designFlowLh, instrument.minDpKpa, density));
        return a;
    }
    const double low = designFlowLh * (1.0 + lowPercent / 100.0);
    const double high = designFlowLh * (1.0 + highPercent / 100.0);
    const auto crosses = [&](double bound) {
        return a.band.lowLh < bound && bound < a.band.highLh;
    };
    // kOk means the whole band lies on one side of each bound, not that the flow is within
    // tolerance: with bounds 90 and 110, a band of 80 to 85 is kOk and 88 to 92 is kUncertain.
    a.state = crosses(low) || crosses(high) ? ReadingState::kUncertain : ReadingState::kOk;
    return a;
}

}  // namespace core
