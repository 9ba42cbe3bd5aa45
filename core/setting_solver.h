#pragma once

#include <string>
#include <vector>

#include "core/catalogue.h"

// The inverse of a size's drawn characteristic: the setting positions at which GetKv with the
// document's half-window gives a Kv, and the proposal rounded to the handwheel.

namespace core {

enum class SettingOutcome {
    kFound,       // at least one setting gives the Kv
    kOnePoint,    // the size has a single table point: there is no characteristic to solve
    kOutOfRange,  // no position between the first and the last table point reaches the Kv
};

struct KvCrossings {
    SettingOutcome outcome = SettingOutcome::kOutOfRange;
    // Every position in [first, last table position] where the characteristic equals the Kv,
    // lowest first; empty unless kFound. A characteristic that falls somewhere gives several.
    std::vector<float> settings;
    // The lowest and the highest Kv the drawn curve takes over that range.
    double lowestKv = 0.0;
    double highestKv = 0.0;
};

// Solves GetKv(size, p, kHalfWindow) == kv for p, interval by interval between table points, by
// bracketing and bisection on float positions. Each setting is the best float: neither
// neighbouring float gives a Kv closer to kv. A kv equal to a table point's Kv gives exactly
// that point's position. Never extrapolates, and leaves GetKv's cache alone.
// Requires size != nullptr.
KvCrossings SettingsForKv(const ValveSize* size, double kv);

// The first and last table positions as GetKv takes them.
float FirstSetting(const ValveSize* size);
float LastSetting(const ValveSize* size);

// Decimals the handwheel is read in: 2 when the table positions need hundredths, otherwise 1
// (a size with whole-number positions still reads in tenths).
int GetSettingDecimals(const ValveSize* size);

// The setting rounded to the handwheel's resolution, kept inside the table's range, as the
// float a table row at that position has.
float RoundSetting(const ValveSize* size, float setting);

// Where the setting lies in the size's position range: 0 at the first table position, 1 at the
// last. 0 for a size with one table point.
double OpeningFraction(const ValveSize* size, float setting);

// The answer to "which setting gives my design flow at this Δp?".
struct SettingProposal {
    double kvRequired = 0.0;
    KvCrossings crossings;
    // Valid only when found(): the first crossing, it rounded to the handwheel, and the Kv, flow
    // and flow deviation (in percent of the design flow, positive for more flow) at the rounded
    // setting.
    float proposal = 0.0f;
    float proposalRounded = 0.0f;
    double kvAtRounded = 0.0;
    double flowLhAtRounded = 0.0;
    double deviationPercent = 0.0;

    bool found() const { return crossings.outcome == SettingOutcome::kFound; }
};

// Requires flowLh > 0, dpKpa > 0 and density > 0.
SettingProposal ProposeSetting(const ValveSize* size, double flowLh, double dpKpa, double density);

// Why the crossings hold no setting, as one sentence for people, Kv with the size's decimals;
// empty when a setting was found.
std::string NoSettingReason(const ValveSize* size, const KvCrossings& crossings, double kv);

}  // namespace core
