#pragma once

#include <optional>
#include <span>
#include <vector>

// The arithmetic of the proportional balancing method within one circuit: each measured terminal
// valve's ratio of measured to design flow, the index valve (the lowest ratio), the target ratio
// (the index's), and the order in which the valves are brought to it, from the index towards the
// circuit's partner valve, which comes last and is set to its own design flow.

namespace core {

struct CircuitValve {
    int order = 0;  // 1 is nearest the partner valve
    bool partner = false;
    std::optional<double> ratio;  // measured / design flow; none when not measured
};

struct CircuitPlan {
    // Positions in the given valves; -1 when there is none. The index is the terminal valve
    // with the lowest ratio, the farthest from the partner on a tie.
    int index = -1;
    int partner = -1;  // the first valve marked partner
    double targetRatio = 0.0;
    // The measured terminal valves in the order the method adjusts them: the index first (it
    // sets the target and is left as it is), then the others from the farthest to the nearest.
    // The partner valve, when there is one, is the last step after these.
    std::vector<int> sequence;
    // Terminal valves without a measurement: listed, and no part of the method.
    std::vector<int> notMeasured;
};

CircuitPlan PlanCircuit(std::span<const CircuitValve> valves);

}  // namespace core
