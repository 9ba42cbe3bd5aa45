#pragma once

#include <string>
#include <vector>

#include "document/project/project.h"
#include "document/project/project_circuits.h"

// The commissioning report's table as text for people: the same cells in the command line's
// text table, the PDF report and the desktop's project pane. Flows in l/h and pressure drops in
// kPa with four significant digits, Kv with the size's decimals, settings as the handwheel
// reads them, "-" where a value cannot be computed. The decimal separator is always a point.

namespace doc {

enum class ReportColumn {
    kTag,
    kLocation,
    kValve,
    kDesignFlow,
    kDesignDp,
    kKvRequired,
    kProposal,
    kSetting,
    kKvAtSetting,
    kMeasuredDp,
    kMeasuredFlow,
    kDeviation,
    kStatus,
    kReading,
    kFlowBand,
    kSettingCorrected,
    kFlowPredicted,
    kCorrection,
    kNote,
};
inline constexpr int kReportColumnCount = 19;

// "Design flow l/h", "Status", ...
const char* ReportHeading(ReportColumn column);
// Whether the column holds numbers, which are aligned to the right.
bool IsNumericColumn(ReportColumn column);

// The text of one cell.
std::string ReportCell(const Project& project, int row, ReportColumn column);

// "TA STAD DN15": the names as the project gives them, the size with "DN".
std::string ValveSizeName(const ProjectValve& valve);

// "12 valves: 7 within, 2 low, 1 high, 1 not measured, 1 not set".
std::string TotalsText(const ProjectTotals& totals);
// The proportional method's steps per circuit, for people: a heading line per circuit with its
// index valve and target ratio, then one line per step in the order the valves are adjusted,
// and the valves not measured. Nothing for a project without circuits.
std::vector<std::string> CircuitLines(const Project& project, const ProjectCircuits& circuits);

// "-10 % to +10 %".
std::string ToleranceText(const Tolerance& tolerance);

}  // namespace doc
