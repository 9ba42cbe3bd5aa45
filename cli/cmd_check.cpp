/*
 * Judges the valves of one project file and tells the result by exit status, so a script need not
 * parse any text. The handler reads the project, walks its rows once, prints a line on standard
 * error for each valve that is too low or too high, and then writes the totals. The totals come
 * out whether or not a valve failed, but not when the project cannot be read.
 */
#include <cstdio>

#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "cli/text_escape.h"
#include "document/project/project_file.h"
#include "document/project/project_report.h"

namespace cli {
namespace {

// Scripts tell a broken project file from a valve out of tolerance by the status.
constexpr int kExitBrokenProject = 2;

int RunCheck(const Args& args) {
    if (args.positional.size() != 1) {
        throw UsageError("check takes one project file, not " +
                         std::to_string(args.positional.size()));
    }
    std::string error;
    const std::unique_ptr<doc::Project> project =
        doc::ReadProjectFile(args.positional.front(), &error);
    // Failure() would end with status 1, which here means a valve out of tolerance, so the status
    // is given explicitly.
    if (project == nullptr) {
        throw CliError(kExitBrokenProject, error);
    }
    bool failed = false;
    for (int row = 0; row < project->ValveCount(); ++row) {
        const doc::ValveComputation& c = project->Computed(row);
        // A valve with any other status prints nothing and leaves the exit status alone.
        if (c.status != doc::ValveStatus::kLow && c.status != doc::ValveStatus::kHigh) {
            continue;
        }
        // The loop goes on after the first failure, so one run names all the failing valves.
        failed = true;
        const auto cell = [&](doc::ReportColumn column) {
            return doc::ReportCell(*project, row, column);
        };
        const std::string line = project->Valve(row).tag + ": " + doc::StatusName(c.status) + ", " +
                                 cell(doc::ReportColumn::kDeviation) + " (" +
                                 cell(doc::ReportColumn::kMeasuredFlow) + " l/h measured, " +
                                 cell(doc::ReportColumn::kDesignFlow) + " l/h design)" +
                                 "; reading " + cell(doc::ReportColumn::kReading) + ", " +
                                 cell(doc::ReportColumn::kFlowBand) + " l/h; corrected " +
                                 cell(doc::ReportColumn::kSettingCorrected) + " (" +
                                 cell(doc::ReportColumn::kCorrection) + ")";
        // The tag comes from the project file: escaping keeps a line break in it from splitting
        // the message, and passing the line through %s keeps a percent sign from being read as a
        // format.
        std::fprintf(stderr, "quentorix-cli: check: %s\n", EscapeControls(line).c_str());
    }
    WriteOutput("", doc::TotalsText(project->Totals()) + "\n");
    return failed ? kExitFailed : kExitOk;
}

}  // namespace

// Gives the const record below external linkage, which it would not have by default.
extern const Command kCheckCommand;
const Command kCheckCommand{
    "check",
    "whether every measured valve of a balancing project is within tolerance",
    "Usage: quentorix-cli check PROJECT.json\n"
    "\n"
    "Reads a project file, prints its totals, and names each measured valve whose flow lies\n"
    "outside the project's tolerance on standard error, one line each, with how far its\n"
    "reading can be trusted (ok, uncertain, dp too low, dp out of range, and the flow band)\n"
    "and the setting that corrects it. Valves not yet set or measured, or without a design\n"
    "flow, do not fail the check.\n"
    "\n"
    "Exit status: 0 every measured valve is within tolerance, 1 at least one is not, 2 the\n"
    "project file cannot be read or breaks a rule (or a usage error).\n",
    {},
    RunCheck,
    false,
};

}  // namespace cli
