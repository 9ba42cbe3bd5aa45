/*
 * Turns a project's entered values and computed results into display text: one table cell per row
 * and column, plus lines for the totals, the circuits and the tolerance. Nothing is computed here:
 * ReportCell pairs the valve in a row with the computation of the same row, and CircuitLines walks
 * results that the caller has already worked out. Many of these values are optional, and their
 * presence is tested before they are formatted. No state is kept between calls, so the functions
 * can be called in any order.
 */
#include "document/project/project_report.h"

#include "core/kv_eval.h"
#include "core/number_format.h"
#include "core/setting_solver.h"
#include "core/translate_mark.h"
#include "framework/translate.h"

namespace doc {
namespace {

// Stands for a missing value in ReportCell, so that an absent number cannot be mistaken for a
// zero.
constexpr const char* kNone = "-";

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
            // The escaped bytes are the UTF-8 form of the Greek capital delta. The escape ends at
            // "p" because that is not a hexadecimal digit; a letter from a to f there would be
            // read as part of it.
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
        case ReportColumn::kReading:
            return QX_TRANSLATE_NOOP("document", "Reading");
        case ReportColumn::kFlowBand:
            return QX_TRANSLATE_NOOP("document", "Flow band l/h");
        case ReportColumn::kSettingCorrected:
            return QX_TRANSLATE_NOOP("document", "Corrected");
        case ReportColumn::kFlowPredicted:
            return QX_TRANSLATE_NOOP("document", "Predicted l/h");
        case ReportColumn::kCorrection:
            return QX_TRANSLATE_NOOP("document", "Correction");
        case ReportColumn::kNote:
            return QX_TRANSLATE_NOOP("document", "Note");
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler that
    // checks enum switches can report a column added without a heading.
    return "";
}

// Lists the text columns and takes the rest as numeric, so a new text column must be added here or
// it is aligned as a number. kFlowBand counts as numeric although its cell holds two numbers.
bool IsNumericColumn(ReportColumn column) {
    return column != ReportColumn::kTag && column != ReportColumn::kLocation &&
           column != ReportColumn::kValve && column != ReportColumn::kStatus &&
           column != ReportColumn::kReading && column != ReportColumn::kCorrection &&
           column != ReportColumn::kNote;
}

std::string ValveSizeName(const ProjectValve& valve) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test: "15" becomes "DN15", while "DN15" stays as it is.
    const std::string size = valve.size.rfind("DN", 0) == 0 ? valve.size : "DN" + valve.size;
    return valve.manufacturer + " " + valve.type + " " + size;
}

std::string ReportCell(const Project& project, int row, ReportColumn column) {
    const ProjectValve& v = project.Valve(row);
    const ValveComputation& c = project.Computed(row);
    const core::ValveSize* size = v.pSize;
    // Serves the pressure drops as well as the flows, since both are shown with four significant
    // digits.
    const auto flow = [](const std::optional<double>& q) {
        return q ? core::FormatSignificant(*q, 4) : std::string(kNone);
    };
    // The decimals depend on the valve's size record, which is consulted only when there is a Kv
    // to format.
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
            // The flag wins over whatever designFlowLh holds, so a valve without a design flow
            // shows the dash and not that number.
            return v.noDesign ? std::string(kNone) : flow(v.designFlowLh);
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
        case ReportColumn::kReading:
            // Must come before the two returns below, which read through the optional.
            if (!c.reading) {
                return kNone;
            }
            // A setting for the minimum pressure drop is present only for some readings; when it
            // is, it follows the state's name, as in "STATE (set N)".
            if (c.reading->settingForMinDp) {
                return std::string(core::ReadingStateName(c.reading->state)) + " (set " +
                       core::FormatSetting(*c.reading->settingForMinDp) + ")";
            }
            return core::ReadingStateName(c.reading->state);
        case ReportColumn::kFlowBand:
            // The bytes between the two limits are a UTF-8 en dash, without spaces, so the band
            // reads as low–high in one cell.
            return c.reading ? core::FormatSignificant(c.reading->band.lowLh, 4) + "\xE2\x80\x93" +
                                   core::FormatSignificant(c.reading->band.highLh, 4)
                             : std::string(kNone);
        case ReportColumn::kSettingCorrected:
            // Two things can be missing: the correction itself, tested here, and the setting
            // inside it, which the lambda turns into the dash.
            return c.correction ? setting(c.correction->settingCorrected) : std::string(kNone);
        case ReportColumn::kFlowPredicted:
            return c.correction ? flow(c.correction->flowPredictedLh) : std::string(kNone);
        case ReportColumn::kCorrection:
            return c.correction ? core::CorrectionKindName(c.correction->kind) : kNone;
        case ReportColumn::kNote:
            return v.note;
    }
    return "";
}

std::string TotalsText(const ProjectTotals& t) {
    // The numbers in the pattern follow the order of the list passed below, %1 for the valves up
    // to %6 for those not set, so both must change together. Only a count of exactly 1 takes the
    // singular; an empty project reads "0 valves".
    const std::string pattern =
        t.valves == 1
            ? QX_TR("document", "%1 valve: %2 within, %3 low, %4 high, %5 not measured, %6 not set")
            : QX_TR("document",
                    "%1 valves: %2 within, %3 low, %4 high, %5 not measured, %6 not set");
    std::string text = core::FillPlaceholders(
        pattern, {std::to_string(t.valves), std::to_string(t.within), std::to_string(t.low),
                  std::to_string(t.high), std::to_string(t.notMeasured), std::to_string(t.notSet)});
    // Appended only when there are such valves, as in ", 3 no design". It is a pattern of its own,
    // so its numbering starts again at %1.
    if (t.noDesign > 0) {
        text += core::FillPlaceholders(QX_TR("document", ", %1 no design"),
                                       {std::to_string(t.noDesign)});
    }
    return text;
}

std::vector<std::string> CircuitLines(const Project& project, const ProjectCircuits& circuits) {
    std::vector<std::string> lines;
    for (const CircuitResult& circuit : circuits.circuits) {
        // A negative indexRow means the circuit has no index valve, and it must be caught before
        // the row is used to look up a valve. The steps and the unmeasured valves are still listed
        // after this heading.
        if (circuit.indexRow < 0) {
            lines.push_back("Circuit " + circuit.name + ": no terminal valve measured yet");
        } else {
            lines.push_back("Circuit " + circuit.name + ": index " +
                            project.Valve(circuit.indexRow).tag + ", target ratio " +
                            core::FormatFixed(circuit.targetRatio, 3));
        }
        // Counts the steps from 1 again in each circuit, following the order in which the steps
        // are stored.
        int number = 0;
        for (const CircuitStep& step : circuit.steps) {
            const ProjectValve& v = project.Valve(step.row);
            std::string line = "  " + std::to_string(++number) + ". " + v.tag;
            // Being a partner takes precedence, so a valve that also has an order shows only
            // "(partner)". With neither, nothing is added.
            line += v.partner ? " (partner)"
                    : v.order ? " (order " + std::to_string(*v.order) + ")"
                              : std::string();
            // Points into the step, which outlives this pass of the loop; null means the step has
            // no correction.
            const core::Correction* c = step.correction ? &*step.correction : nullptr;
            // Tested first, so the index valve gets this text even if its step carries a
            // correction.
            if (step.row == circuit.indexRow) {
                line += ": the index, left as it is";
            } else if (c == nullptr) {
                line += ": not measured";
            } else if (c->settingCorrected && c->kind != core::CorrectionKind::kUnreachable) {
                // Needs both a corrected setting and a kind other than kUnreachable, so the line
                // tells the reader to set a valve only where the target is not ruled out.
                line += ": set " + core::FormatSetting(*c->settingCorrected) + " for " +
                        core::FormatSignificant(step.targetFlowLh, 4) + " l/h (" +
                        core::CorrectionKindName(c->kind) + ")";
            } else {
                // Names no setting: either there is none, or the target is unreachable and any
                // setting present is left out. The kind and the target flow are still given.
                line += ": " + std::string(core::CorrectionKindName(c->kind)) + " for " +
                        core::FormatSignificant(step.targetFlowLh, 4) + " l/h";
            }
            lines.push_back(line);
        }
        // Without this test a circuit measured in full would end with a bare "not measured:" line.
        if (!circuit.notMeasured.empty()) {
            std::string line = "  not measured:";
            for (const int row : circuit.notMeasured) {
                line += " " + project.Valve(row).tag;
            }
            lines.push_back(line);
        }
    }
    return lines;
}

std::string ToleranceText(const Tolerance& tolerance) {
    // Adds the plus sign that a formatted positive number lacks, while a negative one brings its
    // own minus: 10 gives "+10 %", -10 gives "-10 %", and zero stays unsigned.
    const auto bound = [](double v) {
        std::string out = v > 0 ? "+" : "";
        return out.append(core::FormatShortest(v)).append(" %");
    };
    return core::FillPlaceholders(QX_TR("document", "%1 to %2"),
                                  {bound(tolerance.lowPercent), bound(tolerance.highPercent)});
}

}  // namespace doc
