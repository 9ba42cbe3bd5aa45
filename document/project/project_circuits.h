#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/correction.h"
#include "document/project/project.h"

// The proportional method over a project's circuits: per circuit its index valve, the target
// ratio, and the settings in the order the method adjusts them, each valve's corrected setting
// at the target ratio times its design flow and last the partner valve's at its own design
// flow. Computed when a report asks for it; the project keeps none of it.

namespace doc {

struct CircuitStep {
    int row = -1;
    double targetFlowLh = 0.0;
    // Absent where the valve's reading cannot be corrected (no flow measured), for the index
    // (which stays as it is), and when the steps were not asked to be solved.
    std::optional<core::Correction> correction;
};

struct CircuitResult {
    std::string name;
    int indexRow = -1;  // -1 while no terminal valve is measured
    int partnerRow = -1;
    double targetRatio = 0.0;
    // The index first (its own flow is the target), then towards the partner, the partner last.
    std::vector<CircuitStep> steps;
    std::vector<int> notMeasured;
};

struct ProjectCircuits {
    std::vector<CircuitResult> circuits;  // in the order each is first named
    // Per row: its circuit in circuits, or -1; the ratio of measured to design flow.
    std::vector<int> circuitOf;
    std::vector<std::optional<double>> ratio;
};

// With solveSteps false the steps are listed without their corrections, which is all a table
// of ratios and targets needs.
ProjectCircuits ComputeCircuits(const Project& project, bool solveSteps = true);

}  // namespace doc
