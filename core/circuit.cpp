/*
 * Splits the valves into partner, measured and unmeasured, then picks the index valve and builds
 * the adjusting order from the measured ones.
 */
#include "core/circuit.h"

#include <algorithm>

namespace core {

CircuitPlan PlanCircuit(std::span<const CircuitValve> valves) {
    CircuitPlan plan;
    std::vector<int> measured;
    for (std::size_t i = 0; i < valves.size(); ++i) {
        const int at = static_cast<int>(i);
        if (valves[i].partner) {
            if (plan.partner < 0) {
                plan.partner = at;
            }
            // A second valve marked partner is skipped too and appears nowhere in the plan.
            continue;
        }
        (valves[i].ratio ? measured : plan.notMeasured).push_back(at);
    }
    // Farthest first; the input's order keeps ties of order stable.
    std::stable_sort(measured.begin(), measured.end(),
                     [&](int a, int b) { return valves[a].order > valves[b].order; });
    for (const int i : measured) {
        // The strict comparison leaves a tie with the farther valve, which comes first. Orders 1,
        // 2, 3 with ratios 0.8, 0.6, 0.9 give index 1 and sequence 1, 2, 0.
        if (plan.index < 0 || *valves[i].ratio < *valves[plan.index].ratio) {
            plan.index = i;
        }
    }
    if (plan.index < 0) {
        return plan;
    }
    plan.targetRatio = *valves[plan.index].ratio;
    plan.sequence.push_back(plan.index);
    for (const int i : measured) {
        if (i != plan.index) {
            plan.sequence.push_back(i);
        }
    }
    return plan;
}

}  // namespace core
