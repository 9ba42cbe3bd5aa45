/*
 * Produces the commissioning report of a balancing project in the format asked for. RunReport
 * checks the format, reads the project and hands it to one producer: ReportJson or ReportText
 * here, the CSV writer in the document code, or a drawing format's render function. JSON and text
 * both walk the project's valves by row number, and that same number indexes the computed values,
 * the provenance and the circuit results. Each producer returns the whole report as one string,
 * which is written in a single call at the end.
 */
#include <algorithm>

#include "cli/balancing_options.h"
#include "cli/catalogue_listing.h"
#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/drawing_part.h"
#include "cli/output.h"
#include "cli/text_escape.h"
#include "core/fluid.h"
#include "core/number_format.h"
#include "document/project/project_circuits.h"
#include "document/project/project_csv.h"
#include "document/project/project_file.h"
#include "document/project/project_provenance.h"
#include "document/project/project_report.h"

namespace cli {
namespace {

// Each column's JSON value.
std::vector<std::string> JsonValues(const doc::Project& project,
                                    const doc::ProjectProvenance& provenance, int row) {
    // v holds what the project file states about the valve and c what was computed from it; both
    // are looked up by the same row.
    const doc::ProjectValve& v = project.Valve(row);
    const doc::ValveComputation& c = project.Computed(row);
    const auto number = [](const std::optional<double>& x) {
        return x ? JsonNumber(*x) : std::string("null");
    };
    // The setting made is a handwheel's hundredths, written as such.
    const auto own = [](const std::optional<float>& x) {
        return x ? core::FormatSetting(*x) : std::string("null");
    };
    const auto setting = [](const std::optional<float>& x) {
        return x ? JsonSetting(*x) : std::string("null");
    };
    // ReportJson pairs these values with doc::kReportFields by position alone, so the order here
    // must match that table exactly. Inserting or dropping one entry would shift every later value
    // under a wrong name. A valve without a design gets null as its design flow, so that the
    // number stored there is not taken for a real one.
    return {JsonString(v.tag),
            JsonString(v.location),
            JsonString(v.manufacturer),
            JsonString(v.type),
            JsonString(v.size),
            v.noDesign ? std::string("null") : JsonNumber(v.designFlowLh),
            number(v.designDpKpa),
            own(v.setting),
            number(v.measuredDpKpa),
            JsonString(v.note),
            number(c.kvRequired),
            setting(c.proposal),
            number(c.kvAtSetting),
            number(c.measuredFlowLh),
            number(c.deviationPercent),
            JsonString(doc::StatusName(c.status)),
            JsonString(core::ValuesName(provenance.Row(row).values)),
            provenance.Row(row).source.empty() ? std::string("null")
                                               : JsonString(provenance.Row(row).source)};
}

// The commissioning members of a row: readings, the reading's band, the correction, and the
// circuit's for a valve in one.
void AddCommissioning(const doc::Project& project, const doc::ProjectCircuits& circuits, int row,
                      JsonObject* object) {
    const doc::ProjectValve& v = project.Valve(row);
    const doc::ValveComputation& c = project.Computed(row);
    const auto number = [](const std::optional<double>& x) {
        return x ? JsonNumber(*x) : std::string("null");
    };
    // k is empty when no correction was computed. When it is present, its own fields may still be
    // empty, so null can arise at either level below.
    const std::optional<doc::ValveCorrection>& k = c.correction;
    // These members are present for every valve, with null where nothing could be computed, so a
    // reader can rely on their names. The band is assembled by hand as a two-element array, for
    // example [280, 320], because Raw takes finished JSON text.
    object->Number("readings_count", v.ReadingsCount())
        .Raw("reading", c.reading ? JsonString(core::ReadingStateName(c.reading->state)) : "null")
        .Raw("flow_band_lh", c.reading
                                 ? std::string("[").append(JsonNumber(c.reading->band.lowLh)) +
                                       ", " + JsonNumber(c.reading->band.highLh) + "]"
                                 : "null")
        .Raw("kv_corrected", k ? number(k->kvCorrected) : "null")
        .Raw("setting_corrected",
             k && k->settingCorrected ? JsonSetting(*k->settingCorrected) : "null")
        .Raw("flow_predicted_lh", k ? number(k->flowPredictedLh) : "null")
        .Raw("correction", k ? JsonString(core::CorrectionKindName(k->kind)) : "null");
    // Unlike the members above, this one is left out altogether when there is no value.
    if (c.reading && c.reading->settingForMinDp) {
        object->Setting("setting_for_min_dp", *c.reading->settingForMinDp);
    }
    // A negative entry marks a valve that belongs to no circuit. The return must come before the
    // index is cast and used, since -1 as a size_t would point far outside the vector.
    const int circuit = circuits.circuitOf[static_cast<std::size_t>(row)];
    if (circuit < 0) {
        return;
    }
    const doc::CircuitResult& in = circuits.circuits[static_cast<std::size_t>(circuit)];
    // indexRow is the row of the circuit's index valve and is negative when there is none. The
    // target ratio has no meaning in that case and becomes null.
    object->String("circuit", v.circuit)
        .Raw("order", v.order ? std::to_string(*v.order) : "null")
        .Raw("partner", v.partner ? "true" : "false")
        .Raw("ratio", number(circuits.ratio[static_cast<std::size_t>(row)]))
        .Raw("index", in.indexRow == row ? "true" : "false")
        .Raw("target_ratio", in.indexRow >= 0 ? JsonNumber(in.targetRatio) : "null");
    // The steps are in working order, not row order, so the valve's own step has to be searched
    // for. A valve that has no step gets none of the members below.
    for (std::size_t i = 0; i < in.steps.size(); ++i) {
        if (in.steps[i].row != row) {
            continue;
        }
        const std::optional<core::Correction>& t = in.steps[i].correction;
        // Steps count from 1 in the output, so steps[0] is reported as 1. The index valve keeps
        // the setting already made, which is why its own setting is shown; another valve shows the
        // corrected setting, or null if none was found.
        object->Number("step", static_cast<double>(i + 1))
            .Number("flow_target_lh", in.steps[i].targetFlowLh)
            .Raw("setting_at_target", in.indexRow == row && v.setting
                                          ? core::FormatSetting(*v.setting)
                                      : t && t->settingCorrected ? JsonSetting(*t->settingCorrected)
                                                                 : "null");
    }
}

// Provenance and circuits are computed once for the whole project before the loop, because a
// circuit's result depends on several valves and cannot be worked out from one row.
std::string ReportJson(const doc::Project& project) {
    std::string out = "[";
    const doc::ProjectProvenance provenance(project);
    const doc::ProjectCircuits circuits = doc::ComputeCircuits(project);
    for (int row = 0; row < project.ValveCount(); ++row) {
        const std::vector<std::string> values = JsonValues(project, provenance, row);
        JsonObject object;
        for (std::size_t c = 0; c < values.size(); ++c) {
            object.Raw(doc::kReportFields[c], values[c]);
        }
        AddCommissioning(project, circuits, row, &object);
        // The comma goes before each object except the first, so none trails after the last.
        out += (row ? ",\n  " : "\n  ") + object.Text(2);
    }
    // A project without valves gives \"[]\" on one line, since no line break has been added after
    // the opening bracket. With valves, the closing bracket stands on a line of its own.
    return out + (project.ValveCount() == 0 ? "]\n" : "\n]\n");
}

// Counts UTF-8 code points by skipping continuation bytes, those of the form 10xxxxxx. The text
// \"\xCE\x94p\" has three bytes, of which 0x94 is skipped, so the result is 2. Column widths
// measured in bytes would misalign every row with such a character.
std::size_t Characters(const std::string& text) {
    std::size_t count = 0;
    for (const char c : text) {
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

// Fills up to width characters, with the blanks in front when right is set. Text that is already
// wider comes back whole; the comparison also keeps the unsigned subtraction from wrapping round
// to a huge fill. A two-character text at width 5 gets three blanks.
std::string Pad(const std::string& text, std::size_t width, bool right) {
    const std::size_t length = Characters(text);
    const std::string fill(width > length ? width - length : 0, ' ');
    return right ? fill + text : text + fill;
}

// Builds the report for people in a fixed order: warning, project header, valve table, totals,
// data lines, circuits. The table is collected completely before any of it is written, because a
// column's width is known only after its last cell.
std::string ReportText(const doc::Project& project) {
    const doc::ProjectHeader& h = project.Header();
    // These lines are used twice: the warning is looked for at the front now, and the others
    // follow below the totals.
    const std::vector<std::string> data = doc::ReportDataLines(project);
    std::string out;
    // The warning, when there is one, comes before anything else is read.
    if (!data.empty() && data.front() == doc::kCheckValveDataWarning) {
        out += data.front() + "\n\n";
    }
    // Project texts are free input, and a line break or other control character in one would tear
    // the layout, so they go through EscapeControls.
    out += EscapeControls(h.name) + "\n";
    out += AlignedLines({
        {"site", EscapeControls(h.site)},
        {"engineer", EscapeControls(h.engineer)},
        {"date", EscapeControls(h.date)},
        {"valve data",
         h.cataloguePath ? EscapeControls(*h.cataloguePath) : std::string("built-in catalogue")},
        {"density", h.fluid ? FormatDensity(h.density) + ", " + core::DescribeFluid(*h.fluid) +
                                  " (" + core::FluidSource(h.fluid->kind) + ")"
                            : FormatDensity(h.density)},
        {"tolerance", doc::ToleranceText(h.tolerance)},
    });
    // The vector starts with one empty row, which becomes the heading. The headings thus take part
    // in the width calculation like any other row.
    std::vector<std::vector<std::string>> rows(1);
    for (int c = 0; c < doc::kReportColumnCount; ++c) {
        rows[0].push_back(doc::ReportHeading(static_cast<doc::ReportColumn>(c)));
    }
    for (int row = 0; row < project.ValveCount(); ++row) {
        // The reference holds only until the next emplace_back, which may move the rows; each row
        // is therefore filled before another is added.
        std::vector<std::string>& cells = rows.emplace_back();
        for (int c = 0; c < doc::kReportColumnCount; ++c) {
            // Escaping happens before the widths are measured, so that they count the characters
            // really printed.
            cells.push_back(
                EscapeControls(doc::ReportCell(project, row, static_cast<doc::ReportColumn>(c))));
        }
    }
    std::vector<std::size_t> widths(doc::kReportColumnCount, 0);
    for (const auto& cells : rows) {
        for (std::size_t c = 0; c < cells.size(); ++c) {
            widths[c] = std::max(widths[c], Characters(cells[c]));
        }
    }
    out += "\n";
    for (const auto& cells : rows) {
        std::string line;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            // The last column gets neither padding nor separator, so a long text there does not
            // stretch the other lines.
            const bool last = c + 1 == cells.size();
            const bool right = doc::IsNumericColumn(static_cast<doc::ReportColumn>(c));
            line += last ? cells[c] : Pad(cells[c], widths[c], right) + "  ";
        }
        // With an empty last cell the line would still end in the padding and separator of the
        // column before it, so these blanks are cut off.
        while (!line.empty() && line.back() == ' ') {
            line.pop_back();
        }
        out += line + "\n";
    }
    out.append("\n").append(doc::TotalsText(project.Totals())).append("\n");
    // The warning already stands at the top and is left out here so that it does not appear twice.
    for (const std::string& line : data) {
        if (line != doc::kCheckValveDataWarning) {
            out += EscapeControls(line) + "\n";
        }
    }
    const std::vector<std::string> circuits =
        doc::CircuitLines(project, doc::ComputeCircuits(project));
    // The blank line belongs to the circuit section, so a project without circuits ends after the
    // data lines.
    if (!circuits.empty()) {
        out += "\n";
        for (const std::string& line : circuits) {
            out += EscapeControls(line) + "\n";
        }
    }
    return out;
}

// The formats that draw are written by the drawing part.
bool ReportDraws(const Args& args) {
    // The default \"text\" must stay the same as in RunReport, or this answer would concern a
    // different format from the one written.
    return FindDrawingReportFormat(args.Value("--format", "text")) != nullptr;
}

int RunReport(const Args& args) {
    if (args.positional.size() != 1) {
        throw UsageError("report takes one project file, not " +
                         std::to_string(args.positional.size()));
    }
    const std::string format = args.Value("--format", "text");
    // Null means that no drawing format has this name. The pointer is used three times: to accept
    // the format, to see whether it can be rendered, and to render it.
    const DrawingReportFormat* drawing = FindDrawingReportFormat(format);
    // The format is settled before the project file is opened, so a mistyped format is reported
    // even when the file is unreadable too. The message lists the drawing formats from their
    // table, which means a new one there shows up without a change here.
    if (format != "text" && format != "csv" && format != "json" && drawing == nullptr) {
        std::string formats = "text, csv, json";
        for (const DrawingReportFormat& f : DrawingReportFormats()) {
            formats += std::string(", ") + f.name;
        }
        throw UsageError("unknown format \"" + format + "\"; formats: " + formats);
    }
    // A drawing format can be known by name and still have no render function. The command line is
    // then correct, so this is a Failure and not a UsageError.
    if (drawing != nullptr && drawing->render == nullptr) {
        throw Failure("this build of the tool writes no " + format);
    }
    std::string error;
    const std::unique_ptr<doc::Project> project =
        doc::ReadProjectFile(args.positional.front(), &error);
    if (project == nullptr) {
        throw Failure(error);
    }
    // out stays empty for a drawing format until render fills it below. The other formats are
    // complete after this chain.
    std::string out;
    if (format == "json") {
        out = ReportJson(*project);
    } else if (format == "csv") {
        out = doc::ProjectReportCsv(*project);
    } else if (format == "text") {
        out = ReportText(*project);
    }
    if (drawing != nullptr) {
        out = drawing->render(*project);
    }
    WriteOutput(args.Value("-o", ""), out);
    return kExitOk;
}

}  // namespace

extern const Command kReportCommand;
// ReportDraws is stored as the last member and not called in this file; it takes the parsed
// arguments and tells in advance whether the run will draw.
const Command kReportCommand{
    "report",
    "the commissioning report of a balancing project",
    "Usage: quentorix-cli report PROJECT.json [--format text|csv|json|pdf|presetting]\n"
    "       [-o FILE]\n"
    "\n"
    "Reads a project file and prints every valve with its design values, the setting made\n"
    "and the pressure drop measured, and what follows from them: the Kv the design flow\n"
    "needs at the design pressure drop, the proposed setting (rounded to the handwheel), the\n"
    "Kv at the setting made, the flow the measured pressure drop drives through it, its\n"
    "deviation from the design flow, and the status: \"not set\", \"not measured\",\n"
    "\"within\", \"low\" or \"high\" against the project's tolerance (bounds included), or\n"
    "\"no design\" for a valve whose design flow is null (its design flow is then \"-\" in\n"
    "text, empty in CSV and null in JSON).\n"
    "The valve data is the file the project names (\"published\": the shipped library), or\n"
    "the built-in catalogue; the report names each valve's data, and says at its top when\n"
    "any of it is illustrative or given and so must be checked against the data sheet.\n"
    "\n"
    "For the last reading of each valve it gives how far it can be trusted (ok, uncertain,\n"
    "dp too low, dp out of range, with the flow's band from the project's instrument) and the\n"
    "setting that brings the valve to its design flow: computed from the circuit model when\n"
    "the closed pressure drop was read, otherwise an estimate (re-measure after setting), or\n"
    "unreachable. For each circuit it lists the proportional method's steps: the index valve,\n"
    "the target ratio and the setting of every other valve for it, the partner valve last.\n"
    "\n"
    "  --format text   a table for people with the project's data and totals (the default)\n"
    "  --format csv    one line per valve: tag, location, manufacturer, type, size,\n"
    "                  design_flow_lh, design_dp_kpa, setting, measured_dp_kpa, note,\n"
    "                  kv_required, proposal, kv_at_setting, measured_flow_lh,\n"
    "                  deviation_percent, status, values, source, readings_count, reading,\n"
    "                  flow_band_low_lh, flow_band_high_lh, kv_corrected,\n"
    "                  setting_corrected, flow_predicted_lh, correction, circuit, order,\n"
    "                  partner, ratio, index, target_ratio; empty where not computable.\n"
    "                  values says what the size's Kv values are (illustrative, given,\n"
    "                  published or own), source where from\n"
    "  --format json   an array of objects with the same members (the band as flow_band_lh\n"
    "                  [low, high], the circuit's only for a valve in one, with its step,\n"
    "                  flow_target_lh and setting_at_target), null where not computable\n"
    "  --format pdf    the printed report, on the desktop program's page set-up\n"
    "  --format presetting\n"
    "                  the pre-setting sheet as PDF, on the same page: per valve, sorted by\n"
    "                  location, the tag, location, size, the setting to make (the proposal)\n"
    "                  and the pressure drop at design flow at that setting, with a box to tick\n"
    "  -o FILE         write to FILE instead of standard output\n",
    {{"--format", true}, {"-o", true}},
    RunReport,
    false,
    ReportDraws,
};

}  // namespace cli
