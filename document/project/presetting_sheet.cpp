/*
 * Builds the rows of a presetting list from a project's stored results. For a valve with a
 * proposal, a copy takes the proposal as its setting and goes through ComputeValve again, and the
 * Kv found there gives the pressure drop at the design flow. Rows keep "-" where a value is
 * missing and are sorted by location at the end.
 */
#include "document/project/presetting_sheet.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/flow.h"
#include "core/number_format.h"
#include "document/project/project_report.h"

namespace doc {

std::vector<PresettingLine> PresettingLines(const Project& project) {
    std::vector<PresettingLine> lines;
    lines.reserve(static_cast<std::size_t>(project.ValveCount()));
    const double density = project.Header().density;
    for (int row = 0; row < project.ValveCount(); ++row) {
        const ProjectValve& valve = project.Valve(row);
        const ValveComputation& computed = project.Computed(row);
        PresettingLine line{row, valve.tag, valve.location, ValveSizeName(valve), "-", "-"};
        if (computed.proposal && valve.pSize != nullptr) {
            // The valve as it will be set: the same computation gives the Kv at the proposal.
            ProjectValve set = valve;
            set.setting = computed.proposal;
            // Without a measured Δp ComputeValve stops after the Kv at the setting, and the row's
            // own computation lets it take over the solver's answer.
            set.measuredDpKpa.reset();
            set.closedDpKpa.reset();
            const ValveComputation atProposal =
                ComputeValve(set, density, project.Header().tolerance, &computed);
            line.setting = core::FormatSetting(*computed.proposal);
            if (atProposal.kvAtSetting && *atProposal.kvAtSetting > 0) {
                const double dp = core::PressureDropFromFlow(*atProposal.kvAtSetting,
                                                             valve.designFlowLh, density);
                // A result that is not finite leaves the "-" in place.
                if (std::isfinite(dp)) {
                    line.dpKpa = core::FormatSignificant(dp, 4);
                }
            }
        }
        lines.push_back(std::move(line));
    }
    std::stable_sort(
        lines.begin(), lines.end(),
        [](const PresettingLine& a, const PresettingLine& b) { return a.location < b.location; });
    return lines;
}

}  // namespace doc
