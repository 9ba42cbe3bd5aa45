#include "document/project/project_report.h"

#include "core/kv_eval.h"
#include "core/number_format.h"
#include "core/setting_solver.h"
#include "framework/translate.h"

namespace doc {
namespace {

constexpr const char* kNone = "-";

// The pattern with %1, %2, ... replaced by the arguments, so that a translation may order them
// as its language needs.
std::string Fill(const std::string& pattern, const std::vector<std::string>& args) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const std::size_t n =
            i + 1 < pattern.size() ? static_cast<std::size_t>(pattern[i + 1] - '1') : args.size();
        if (pattern[i] == '%' && n < args.size()) {
            out += args[n];
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

}  // namespace

const char* ReportHeading(ReportColumn column) {
    switch (column) {
        case ReportColumn::kTag:
            return QX_TRANSLATE_NOOP("document", "Tag");
        case ReportColumn::kLocation:
            return QX_TRANSLATE_NOOP("document", "Location");
        case ReportColumn::kValve:
            return QX_TRANSLATE_NOOP("document", "Valve");
        case ReportColumn::kDesignFlow:
            return QX_TRANSLATE_NOOP("document", "Design flow l/h");
        case ReportColumn::kDesignDp:
            return QX_TRANSLATE_NOOP("document", "Design \xCE\x94p kPa");
        case ReportColumn::kKvRequired:
            return QX_TRANSLATE_NOOP("document", "Kv required");
        case ReportColumn::kProposal:
            return QX_TRANSLATE_NOOP("document", "Proposal");
        case ReportColumn::kSetting:
            return QX_TRANSLATE_NOOP("document", "Setting");
        case ReportColumn::kKvAtSetting:
            return QX_TRANSLATE_NOOP("document", "Kv");
        case ReportColumn::kMeasuredDp:
            return QX_TRANSLATE_NOOP("document", "Measured \xCE\x94p kPa");
        case ReportColumn::kMeasuredFlow:
            return QX_TRANSLATE_NOOP("document", "Measured flow l/h");
        case ReportColumn::kDeviation:
            return QX_TRANSLATE_NOOP("document", "Deviation");
        case ReportColumn::kStatus:
            return QX_TRANSLATE_NOOP("document", "Status");
        case ReportColumn::kNote:
            return QX_TRANSLATE_NOOP("document", "Note");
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
    const std::string pattern =
        t.valves == 1
            ? QX_TR("document", "%1 valve: %2 within, %3 low, %4 high, %5 not measured, %6 not set")
            : QX_TR("document",
                    "%1 valves: %2 within, %3 low, %4 high, %5 not measured, %6 not set");
    return Fill(pattern,
                {std::to_string(t.valves), std::to_string(t.within), std::to_string(t.low),
                 std::to_string(t.high), std::to_string(t.notMeasured), std::to_string(t.notSet)});
}

std::string ToleranceText(const Tolerance& tolerance) {
    const auto bound = [](double v) {
        std::string out = v > 0 ? "+" : "";
        return out.append(core::FormatShortest(v)).append(" %");
    };
    return Fill(QX_TR("document", "%1 to %2"),
                {bound(tolerance.lowPercent), bound(tolerance.highPercent)});
}

}  // namespace doc
