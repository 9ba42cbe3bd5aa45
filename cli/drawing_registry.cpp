#include "cli/chart_drawing.h"
#include "cli/cmd_report_pdf.h"
#include "cli/cmd_report_presetting.h"
#include "cli/drawing_part.h"

// Compiled into both programs: the drawing program defines QX_CLI_DRAWING_PART and gets the
// functions, the tool gets the names only and links no Qt.
#ifdef QX_CLI_DRAWING_PART
#define QX_DRAWING(function) &(function)
#else
#define QX_DRAWING(function) nullptr
#endif

namespace cli {
namespace {

// One line per command that always draws. Its Command (help, options) is Qt-free and runs
// RunDrawingCommand with its name, and sets Command::draws.
// clang-format off
const DrawingCommand kDrawingCommands[] = {
    {"chart", QX_DRAWING(DrawChart)},
};

// One line per report format that draws; `report` accepts and lists it after its own.
const DrawingReportFormat kDrawingReportFormats[] = {
    {"pdf", QX_DRAWING(ProjectReportPdf)},
    {"presetting", QX_DRAWING(ProjectPresettingPdf)},
};
// clang-format on

}  // namespace

std::span<const DrawingCommand> DrawingCommands() {
    return kDrawingCommands;
}

std::span<const DrawingReportFormat> DrawingReportFormats() {
    return kDrawingReportFormats;
}

bool HoldsDrawingPart() {
#ifdef QX_CLI_DRAWING_PART
    return true;
#else
    return false;
#endif
}

}  // namespace cli
