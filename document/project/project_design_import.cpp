/*
 * Turns spreadsheet text into valves ready to be added to a project, without changing the project
 * itself. The header is read first and fixes where each column stands and whether flows are given
 * or worked out from heat loads; every later record is then read through that mapping, converted,
 * and checked against the catalogue and the tags already in use. The first fault ends the run, and
 * its message passes through m_error to the caller.
 */
#include "document/project/project_design_import.h"

#include <unordered_map>

#include "core/fluid.h"
#include "core/heat_load.h"
#include "core/units.h"
#include "document/csv_records.h"
#include "document/valve_data/valve_data_csv.h"
#include "document/valve_data/valve_names.h"

namespace doc {
namespace {

// The values index both kColumnNames and m_column, so the names must keep this order. kColumnCount
// has to stay last, as it is the size of both.
enum Column {
    kTag,
    kLocation,
    kManufacturer,
    kType,
    kSize,
    kFlow,
    kHeat,
    kDeltaT,
    kDp,
    kColumnCount
};
constexpr const char* kColumnNames[kColumnCount] = {
    "tag",           "location",    "manufacturer", "type", "size", "design_flow_lh",
    "design_heat_w", "design_dt_k", "design_dp_kpa"};
// A cell longer than the longest text a project keeps is refused as it is read, so that one line
// cannot take memory without bound.
constexpr std::size_t kMaxFieldBytes = kMaxProjectTextBytes;

// Strips spaces only; tabs and other white space stay part of the text.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') {
        s.remove_prefix(1);
    }
    while (!s.empty() && s.back() == ' ') {
        s.remove_suffix(1);
    }
    return s;
}

// Serves a single run. It keeps references to the name and the project, so both must outlive it.
class DesignReader {
  public:
    DesignReader(std::string_view text, const std::string& name, const Project& project,
                 char decimal)
        : m_records(text, kColumnCount, kMaxFieldBytes, decimal == ',' ? ';' : ','),
          m_name(name),
          m_project(project),
          m_decimal(decimal) {}

    // ReadValves relies on the mapping ReadHeader makes and is not reached if that fails. Valves
    // read before a fault are dropped, and error is written only on failure.
    bool Run(std::vector<ProjectValve>* valves, std::string* error) {
        const bool ok = ReadHeader() && ReadValves(valves);
        if (!ok) {
            valves->clear();
            *error = m_error;
        }
        return ok;
    }

  private:
    // Returns false so that a caller can report a fault and give up in one statement.
    bool Fail(int line, const std::string& what) {
        m_error = std::string(m_name).append(":").append(std::to_string(line)).append(": ");
        m_error += OneLine(what);
        return false;
    }

    bool ReadHeader() {
        std::string why;
        // An empty reason means that the text ended, not that a record was faulty.
        if (!m_records.Next(m_fields, &m_line, &why)) {
            return Fail(m_line, why.empty() ? std::string("no header line") : why);
        }
        for (int& c : m_column) {
            c = -1;
        }
        // Maps each column to its place in the line: a header starting "size,tag" sets
        // m_column[kSize] to 0 and m_column[kTag] to 1. A name must match exactly once the spaces
        // around it are gone.
        for (std::size_t i = 0; i < m_fields.size(); ++i) {
            const std::string_view field = Trim(m_fields[i]);
            int found = -1;
            for (int c = 0; c < kColumnCount; ++c) {
                if (field == kColumnNames[c]) {
                    found = c;
                }
            }
            if (found < 0) {
                return Fail(m_line, std::string("unknown column \"").append(field).append("\""));
            }
            if (m_column[found] >= 0) {
                return Fail(m_line, std::string("column ").append(field).append(" appears twice"));
            }
            m_column[found] = static_cast<int>(i);
        }
        for (const Column c : {kTag, kManufacturer, kType, kSize}) {
            if (m_column[c] < 0) {
                return Fail(m_line,
                            std::string("the header has no column ").append(kColumnNames[c]));
            }
        }
        const bool heat = m_column[kHeat] >= 0 || m_column[kDeltaT] >= 0;
        // Equal means that both ways of giving the flow are present, or neither. A flow column
        // beside design_dt_k alone is refused here too.
        if (heat == (m_column[kFlow] >= 0)) {
            return Fail(m_line,
                        "the header needs either design_flow_lh or design_heat_w and "
                        "design_dt_k");
        }
        if (heat && (m_column[kHeat] < 0 || m_column[kDeltaT] < 0)) {
            return Fail(m_line, "a heat load needs both design_heat_w and design_dt_k");
        }
        // The fluid's properties are looked up once and serve every line that follows.
        if (heat) {
            if (!m_project.Header().fluid) {
                return Fail(m_line,
                            "a heat load needs the project's fluid, whose specific heat "
                            "turns it into a flow");
            }
            const core::FluidLookup found = core::LookUpFluid(*m_project.Header().fluid);
            if (!found.ok()) {
                return Fail(m_line, found.error);
            }
            m_density = found.properties.density;
            m_specificHeat = found.properties.specificHeat;
        }
        // From here the header's own width is the limit on fields, in place of kColumnCount.
        m_records.SetMaxFields(m_fields.size(), true);
        return true;
    }

    // A column missing from the header and a line too short to reach it both read as empty. The
    // view points into m_fields, so it must be copied before the next record is read.
    std::string_view Cell(Column c) const {
        const int i = m_column[c];
        if (i < 0 || static_cast<std::size_t>(i) >= m_fields.size()) {
            return {};
        }
        return Trim(m_fields[static_cast<std::size_t>(i)]);
    }

    // On a fault the message starts with the column's name, and out keeps its old value.
    bool Quantity(Column c, const core::ParsedQuantity& q, double* out) {
        if (!q.ok()) {
            return Fail(m_line, std::string(kColumnNames[c]).append(": ").append(q.error));
        }
        *out = q.value;
        return true;
    }

    bool ReadValve(ProjectValve* v) {
        // Every field is checked before any is used, because later messages quote the tag.
        for (std::size_t i = 0; i < m_fields.size(); ++i) {
            if (!IsFreeText(m_fields[i])) {
                return Fail(m_line, "field " + std::to_string(i + 1) +
                                        " is not UTF-8 text without control characters");
            }
        }
        v->tag = std::string(Cell(kTag));
        v->location = std::string(Cell(kLocation));
        v->manufacturer = std::string(Cell(kManufacturer));
        v->type = std::string(Cell(kType));
        v->size = std::string(Cell(kSize));
        // ReadHeader has made sure that exactly one of the two branches has its columns.
        if (m_column[kFlow] >= 0) {
            if (!Quantity(kFlow,
                          core::ParseFlow(Cell(kFlow), core::FlowUnit::kLitresPerHour,
                                          core::ZeroIs::kRefused, m_decimal),
                          &v->designFlowLh)) {
                return false;
            }
        } else {
            double w = 0;
            double k = 0;
            // The order matters: the flow is computed only after both w and k have been parsed. A
            // fault in that last step is reported under design_heat_w.
            if (!Quantity(kHeat,
                          core::ParseHeatLoad(Cell(kHeat), core::PowerUnit::kWatt, m_decimal),
                          &w) ||
                !Quantity(kDeltaT,
                          core::ParseTemperatureDifference(
                              Cell(kDeltaT), core::TemperatureDifferenceUnit::kKelvin, m_decimal),
                          &k) ||
                !Quantity(kHeat, core::HeatLoadFlow(w, k, m_density, m_specificHeat),
                          &v->designFlowLh)) {
                return false;
            }
            // The heat load is kept beside the flow worked out from it, so the entered figures are
            // not lost.
            v->designHeatW = w;
            v->designDtK = k;
        }
        // An empty cell leaves the pressure unset, whereas a written zero is refused.
        if (!Cell(kDp).empty()) {
            double dp = 0;
            if (!Quantity(kDp,
                          core::ParsePressure(Cell(kDp), core::PressureUnit::kKiloPascal,
                                              core::ZeroIs::kRefused, m_decimal),
                          &dp)) {
                return false;
            }
            v->designDpKpa = dp;
        }
        ProjectFault fault;
        // The check can alter the valve through the pointer, so the tag comparisons come after it
        // and use the tag as it then stands.
        if (!CheckProjectValve(m_project.GetCatalogue(), v, &fault)) {
            return Fail(m_line, fault.reason);
        }
        if (m_project.FindTag(v->tag) >= 0) {
            return Fail(m_line, std::string("the project already has a valve tagged \"")
                                    .append(v->tag)
                                    .append("\""));
        }
        const auto [it, added] = m_tagLines.emplace(v->tag, m_line);
        if (!added) {
            return Fail(m_line, std::string("the tag \"")
                                    .append(v->tag)
                                    .append("\" is already that of line ")
                                    .append(std::to_string(it->second)));
        }
        return true;
    }

    bool ReadValves(std::vector<ProjectValve>* valves) {
        std::string why;
        while (m_records.Next(m_fields, &m_line, &why)) {
            // A fresh valve for each record keeps an optional value from carrying over to the next
            // line.
            ProjectValve v;
            if (!ReadValve(&v)) {
                return false;
            }
            valves->push_back(std::move(v));
        }
        // The loop ends both at the end of the text and at a faulty record; only the reason tells
        // them apart.
        if (!why.empty()) {
            return Fail(m_line, why);
        }
        if (valves->empty()) {
            return Fail(m_line, "no valve follows the header");
        }
        return true;
    }

    RecordReader m_records;
    const std::string& m_name;
    const Project& m_project;
    char m_decimal;
    std::string m_error;
    std::vector<std::string> m_fields;
    int m_column[kColumnCount] = {};
    int m_line = 1;
    double m_density = 0;
    double m_specificHeat = 0;
    std::unordered_map<std::string, int> m_tagLines;
};

}  // namespace

bool ReadDesignCsv(std::string_view text, const std::string& name, const Project& project,
                   char decimalSeparator, std::vector<ProjectValve>* valves, std::string* error) {
    // Whatever the caller had in valves is discarded, so a success returns only what this text
    // holds.
    valves->clear();
    return DesignReader(text, name, project, decimalSeparator).Run(valves, error);
}

}  // namespace doc
