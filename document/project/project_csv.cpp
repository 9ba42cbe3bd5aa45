/*
 * Writes a project as one CSV text: the header from kReportFields, then a line per valve in row
 * order. Each line joins what four sources say about the same row: the entered valve, its
 * computation, its provenance and its circuit. Provenance and circuits are worked out once for the
 * whole project before the loop. A missing value becomes an empty cell, so that every line has the
 * same number of cells.
 */
#include "document/project/project_csv.h"

#include "core/number_format.h"

#include <cmath>
#include <optional>

#include "core/number_format.h"
#include "document/csv_field.h"
#include "document/project/project_circuits.h"
#include "document/project/project_provenance.h"

namespace doc {

// The order here must match the values array in ProjectReportCsv, since a name and its value are
// paired by position alone. A new field needs a name here, a value there and a larger
// kReportFieldCount; a forgotten value would compile and leave an empty cell.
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
    "readings_count",
    "reading",
    "flow_band_low_lh",
    "flow_band_high_lh",
    "kv_corrected",
    "setting_corrected",
    "flow_predicted_lh",
    "correction",
    "circuit",
    "order",
    "partner",
    "ratio",
    "index",
    "target_ratio",
};

namespace {

// Infinity and NaN give an empty cell just as an absent value does, so the column holds only
// finite numbers.
std::string Number(const std::optional<double>& value) {
    return value && std::isfinite(*value) ? core::FormatShortest(*value) : std::string();
}

// The value stays a float up to the formatter, because widening brings in digits nobody entered:
// 0.1f as a double is about 0.1000000015.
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
    // Only ratios, index and target are needed here, so the steps go unsolved. The correction
    // columns come from project.Computed instead.
    const ProjectCircuits circuits = ComputeCircuits(project, false);
    for (int row = 0; row < project.ValveCount(); ++row) {
        const ProjectValve& v = project.Valve(row);
        const Provenance& p = provenance.Row(row);
        const ValveComputation& c = project.Computed(row);
        const std::optional<ValveCorrection>& k = c.correction;
        const int circuit = circuits.circuitOf[static_cast<std::size_t>(row)];
        const CircuitResult* in =
            circuit >= 0 ? &circuits.circuits[static_cast<std::size_t>(circuit)] : nullptr;
        // Without an index the circuit's target ratio is no result to show, so its cell stays
        // empty.
        const bool indexed = in != nullptr && in->indexRow >= 0;
        // A flag cell has three states: "true", "false", and empty for a valve in no circuit.
        const std::string values[kReportFieldCount] = {
            v.tag,
            v.location,
            v.manufacturer,
            v.type,
            v.size,
            v.noDesign ? std::string() : Number(v.designFlowLh),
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
            std::to_string(v.ReadingsCount()),
            c.reading ? core::ReadingStateName(c.reading->state) : "",
            c.reading ? Number(c.reading->band.lowLh) : std::string(),
            c.reading ? Number(c.reading->band.highLh) : std::string(),
            k ? Number(k->kvCorrected) : std::string(),
            k ? Setting(k->settingCorrected) : std::string(),
            k ? Number(k->flowPredictedLh) : std::string(),
            k ? core::CorrectionKindName(k->kind) : "",
            v.circuit,
            v.order ? std::to_string(*v.order) : std::string(),
            in != nullptr ? (v.partner ? "true" : "false") : "",
            in != nullptr ? Number(circuits.ratio[static_cast<std::size_t>(row)]) : std::string(),
            in != nullptr ? (in->indexRow == row ? "true" : "false") : "",
            indexed ? Number(in->targetRatio) : std::string(),
        };
        std::string line;
        // The comma depends on the position, not on whether the line has text yet, so an empty
        // first cell still counts as a cell.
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
