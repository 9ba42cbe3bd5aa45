#include "document/project/project_csv.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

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
};

namespace {

std::string Number(const std::optional<double>& value) {
    if (!value || !std::isfinite(*value)) {
        return {};
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", *value);
    return text;
}

// The fewest digits that read back as the same float: a setting as the engineer wrote it.
std::string Setting(const std::optional<float>& value) {
    if (!value || !std::isfinite(*value)) {
        return {};
    }
    char text[64];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(*value));
        if (std::strtof(text, nullptr) == *value) {
            break;
        }
    }
    return text;
}

std::string Field(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c == '"' ? "\"\"" : std::string(1, c);
    }
    return quoted + "\"";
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
    for (int row = 0; row < project.ValveCount(); ++row) {
        const ProjectValve& v = project.Valve(row);
        const ValveComputation& c = project.Computed(row);
        const std::string values[kReportFieldCount] = {
            v.tag,
            v.location,
            v.manufacturer,
            v.type,
            v.size,
            Number(v.designFlowLh),
            Number(v.designDpKpa),
            Setting(v.setting),
            Number(v.measuredDpKpa),
            v.note,
            Number(c.kvRequired),
            Setting(c.proposal),
            Number(c.kvAtSetting),
            Number(c.measuredFlowLh),
            Number(c.deviationPercent),
            StatusName(c.status),
        };
        std::string line;
        for (int i = 0; i < kReportFieldCount; ++i) {
            if (i > 0) {
                line += ',';
            }
            line += Field(values[i]);
        }
        out += line + "\n";
    }
    return out;
}

}  // namespace doc
