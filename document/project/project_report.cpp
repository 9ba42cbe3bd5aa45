#include "document/project/project_report.h"

#include "core/kv_eval.h"
#include "core/number_format.h"
#include "core/setting_solver.h"

namespace doc {
namespace {

constexpr const char* kNone = "-";

}  // namespace

const char* ReportHeading(ReportColumn column) {
    switch (column) {
        case ReportColumn::kTag:
            return "Tag";
        case ReportColumn::kLocation:
            return "Location";
        case ReportColumn::kValve:
            return "Valve";
        case ReportColumn::kDesignFlow:
            return "Design flow l/h";
        case ReportColumn::kDesignDp:
            return "Design \xCE\x94p kPa";
        case ReportColumn::kKvRequired:
            return "Kv required";
        case ReportColumn::kProposal:
            return "Proposal";
        case ReportColumn::kSetting:
            return "Setting";
        case ReportColumn::kKvAtSetting:
            return "Kv";
        case ReportColumn::kMeasuredDp:
            return "Measured \xCE\x94p kPa";
        case ReportColumn::kMeasuredFlow:
            return "Measured flow l/h";
        case ReportColumn::kDeviation:
            return "Deviation";
        case ReportColumn::kStatus:
            return "Status";
        case ReportColumn::kNote:
            return "Note";
    }
    return "";
}

bool IsNumericColumn(ReportColumn column) {
    return column != ReportColumn::kTag && column != ReportColumn::kLocation &&
           column != ReportColumn::kValve && column != ReportColumn::kStatus &&
           column != ReportColumn::kNote;
}

std::string ValveSizeName(const ProjectValve& valve) {
    const std::string size = valve.size.rfind("DN", 0) == 0 ? valve.size : "DN" + valve.size;
    return valve.manufacturer + " " + valve.type + " " + size;
}

std::string ReportCell(const Project& project, int row, ReportColumn column) {
    const ProjectValve& v = project.Valve(row);
    const ValveComputation& c = project.Computed(row);
    const core::ValveSize* size = v.pSize;
    const auto flow = [](const std::optional<double>& q) {
        return q ? core::FormatSignificant(*q, 4) : std::string(kNone);
    };
    const auto kv = [&](const std::optional<double>& k) {
        return k ? core::FormatFixed(*k, core::GetKvDecimals(size)) : std::string(kNone);
    };
    const auto setting = [&](const std::optional<float>& s) {
        return s ? core::FormatSetting(*s) : std::string(kNone);
    };
    switch (column) {
        case ReportColumn::kTag:
            return v.tag;
        case ReportColumn::kLocation:
            return v.location;
        case ReportColumn::kValve:
            return ValveSizeName(v);
        case ReportColumn::kDesignFlow:
            return flow(v.designFlowLh);
        case ReportColumn::kDesignDp:
            return flow(v.designDpKpa);
        case ReportColumn::kKvRequired:
            return kv(c.kvRequired);
        case ReportColumn::kProposal:
            return setting(c.proposal);
        case ReportColumn::kSetting:
            return setting(v.setting);
        case ReportColumn::kKvAtSetting:
            return kv(c.kvAtSetting);
        case ReportColumn::kMeasuredDp:
            return flow(v.measuredDpKpa);
        case ReportColumn::kMeasuredFlow:
            return flow(c.measuredFlowLh);
        case ReportColumn::kDeviation:
            return c.deviationPercent ? core::FormatDeviation(*c.deviationPercent)
                                      : std::string(kNone);
        case ReportColumn::kStatus:
            return StatusName(c.status);
        case ReportColumn::kNote:
            return v.note;
    }
    return "";
}

std::string TotalsText(const ProjectTotals& t) {
    return std::to_string(t.valves) + (t.valves == 1 ? " valve: " : " valves: ") +
           std::to_string(t.within) + " within, " + std::to_string(t.low) + " low, " +
           std::to_string(t.high) + " high, " + std::to_string(t.notMeasured) + " not measured, " +
           std::to_string(t.notSet) + " not set";
}

std::string ToleranceText(const Tolerance& tolerance) {
    const auto bound = [](double v) {
        std::string out = v > 0 ? "+" : "";
        return out.append(core::FormatShortest(v)).append(" %");
    };
    return bound(tolerance.lowPercent) + " to " + bound(tolerance.highPercent);
}

}  // namespace doc
