/*
 * Groups the valves that name a circuit, then has core::PlanCircuit choose each group's index,
 * partner and sequence. The plan speaks in positions within the group, which are turned back into
 * project rows here. members and result.circuits grow together, so one number picks out the same
 * circuit in both. The ratios are filled in the first pass because the second feeds them to the
 * plan.
 */
#include "document/project/project_circuits.h"

#include <unordered_map>

#include "core/circuit.h"

namespace doc {

ProjectCircuits ComputeCircuits(const Project& project, bool solveSteps) {
    ProjectCircuits result;
    const int rows = project.ValveCount();
    result.circuitOf.assign(static_cast<std::size_t>(rows), -1);
    result.ratio.resize(static_cast<std::size_t>(rows));
    std::unordered_map<std::string, int> byName;
    std::vector<std::vector<int>> members;
    for (int row = 0; row < rows; ++row) {
        const ProjectValve& v = project.Valve(row);
        const ValveComputation& c = project.Computed(row);
        if (c.measuredFlowLh) {
            result.ratio[static_cast<std::size_t>(row)] = *c.measuredFlowLh / v.designFlowLh;
        }
        if (v.circuit.empty()) {
            continue;
        }
        // emplace leaves a known name's number alone, so the size offered counts only for a new
        // one. Rows naming B, A, B give B number 0 with rows 0 and 2, and A number 1 with row 1.
        const auto [at, added] = byName.emplace(v.circuit, static_cast<int>(members.size()));
        if (added) {
            members.emplace_back();
            result.circuits.emplace_back().name = v.circuit;
        }
        members[static_cast<std::size_t>(at->second)].push_back(row);
        result.circuitOf[static_cast<std::size_t>(row)] = at->second;
    }
    const double density = project.Header().density;
    for (std::size_t k = 0; k < members.size(); ++k) {
        const std::vector<int>& rowsOf = members[k];
        std::vector<core::CircuitValve> valves;
        for (const int row : rowsOf) {
            const ProjectValve& v = project.Valve(row);
            valves.push_back(
                {v.order.value_or(0), v.partner, result.ratio[static_cast<std::size_t>(row)]});
        }
        const core::CircuitPlan plan = core::PlanCircuit(valves);
        CircuitResult& circuit = result.circuits[k];
        circuit.targetRatio = plan.targetRatio;
        // With rowsOf holding 4, 7 and 9, a plan.index of 1 means project row 7.
        circuit.indexRow = plan.index >= 0 ? rowsOf[static_cast<std::size_t>(plan.index)] : -1;
        circuit.partnerRow =
            plan.partner >= 0 ? rowsOf[static_cast<std::size_t>(plan.partner)] : -1;
        for (const int i : plan.notMeasured) {
            circuit.notMeasured.push_back(rowsOf[static_cast<std::size_t>(i)]);
        }
        // A correction that fails still leaves its step in the list, with the target flow alone.
        const auto step = [&](int row, double flow) {
            const ProjectValve& v = project.Valve(row);
            const ValveComputation& c = project.Computed(row);
            CircuitStep s{row, flow, std::nullopt};
            if (solveSteps && row != circuit.indexRow && c.kvAtSetting && v.measuredDpKpa) {
                core::Correction correction = core::CorrectSetting(
                    v.pSize, {*c.kvAtSetting, *v.measuredDpKpa, v.closedDpKpa}, flow, density);
                if (correction.ok()) {
                    s.correction = std::move(correction);
                }
            }
            circuit.steps.push_back(std::move(s));
        };
        for (const int i : plan.sequence) {
            const int row = rowsOf[static_cast<std::size_t>(i)];
            // At a target ratio of 0.8, a valve designed for 500 l/h is set for 400 l/h.
            step(row, plan.targetRatio * project.Valve(row).designFlowLh);
        }
        // An empty sequence leaves the circuit without steps, even when its partner is known.
        if (circuit.partnerRow >= 0 && !plan.sequence.empty()) {
            step(circuit.partnerRow, project.Valve(circuit.partnerRow).designFlowLh);
        }
    }
    return result;
}

}  // namespace doc
