#pragma once

#include <QString>

#include "platform/qt/project_report_pdf.h"

class QIODevice;

namespace doc {
class Project;
}

namespace qtp {

// The pre-setting sheet as a PDF file on the report's page: per valve, sorted by location, the
// tag, location, size, the setting to make, the Δp to expect at design flow and a box to tick.
// Returns the number of pages, or 0 with error set when the page leaves no room for it. Needs a
// QGuiApplication; numbers with the given decimal separator.
int WritePresettingSheetPdf(const doc::Project& project, const ReportPage& page, QIODevice* device,
                            QString* error, char decimalSeparator = '.');

}  // namespace qtp
