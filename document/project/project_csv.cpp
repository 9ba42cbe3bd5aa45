#include "document/project/project_csv.h"

#include "core/number_format.h"

#include <cmath>
#include <optional>

#include "core/number_format.h"
#include "document/csv_field.h"
#include "document/project/project_provenance.h"

namespace doc {

const char* const kReportFields[kReportFieldCount] = {
    "tag",
    "location",
    "manufacturer",
    "type",
    "size",
    "design_flow_lh",
    "design_dp_kpa",
    "setting",
    "measured_dp_kpa",
    "note",
    "kv_required",
    "proposal",
    "kv_at_setting",
    "measured_flow_lh",
    "deviation_percent",
    "status",
    "values",
    "source",
};

namespace {

std::string Number(const std::optional<double>& value) {
    return value && std::isfinite(*value) ? core::FormatShortest(*value) : std::string();
}

std::string Setting(const std::optional<float>& value) {
    return value && std::isfinite(*value) ? core::FormatSetting(*value) : std::string();
}

}  // namespace

std::string ProjectReportCsv(const Project& project) {
    std::string out;
    for (const char* field : kReportFields) {
        if (!out.empty()) {
            out += ',';
        }
        out += field;
    }
    out += "\n";
    const ProjectProvenance provenance(project);
    for (int row = 0; row < project.ValveCount(); ++row) {
        const ProjectValve& v = project.Valve(row);
        const Provenance& p = provenance.Row(row);
        const ValveComputation& c = project.Computed(row);
        const std::string values[kReportFieldCount] = {
            v.tag,
            v.location,
            v.manufacturer,
            v.type,
            v.size,
            Number(v.designFlowLh),
            Number(v.designDpKpa),
            v.setting ? core::FormatSetting(*v.setting) : std::string(),
            Number(v.measuredDpKpa),
            v.note,
            Number(c.kvRequired),
            Setting(c.proposal),
            Number(c.kvAtSetting),
            Number(c.measuredFlowLh),
            Number(c.deviationPercent),
            StatusName(c.status),
            core::ValuesName(p.values),
            p.source,
        };
        std::string line;
        for (int i = 0; i < kReportFieldCount; ++i) {
            if (i > 0) {
                line += ',';
            }
            AppendCsvField(line, values[i]);
        }
        out += line + "\n";
    }
    return out;
}

}  // namespace doc
