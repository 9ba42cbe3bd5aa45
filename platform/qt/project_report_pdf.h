#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <string>

class QIODevice;
class QPainter;

namespace doc {
class Project;
}

// The commissioning report of a balancing project as a PDF file: the project's data, the valve
// table with each status in words, the totals and page numbers, on the page of the program's
// page set-up. Drawn with Qt Gui alone (QPdfWriter and QPainter), so the desktop program and the
// command-line tool write the same file.

namespace qtp {

// The page a report is printed on.
struct ReportPage {
    QPageSize paper = QPageSize(QPageSize::A4);
    bool landscape = false;
    QMarginsF marginsMm;  // left, top, right, bottom as the page is printed
};

// The page of the program's stored page set-up, as the chart's printed page has it: the stored
// paper (or the locale's, A4 or Letter), the orientation (landscape unless stored otherwise)
// and the margins stored for the portrait page in the locale's unit, turned for a landscape
// page. A margin out of range, or one stored in the other unit, reads as its default.
ReportPage StoredReportPage();

// Text from the project for a page: control characters as spaces, a text longer than any row
// ends in an ellipsis.
QString PrintableText(const std::string& utf8);

// The head of a project PDF's first page, the report's and the pre-setting sheet's alike: the
// title, then each information line, each shortened to the width, then a blank line.
struct PdfPageHead {
    const QFont& titleFont;
    const QFontMetricsF& title;
    const QFont& infoFont;
    const QFontMetricsF& info;

    double Height(qsizetype lines) const;
    // Draws at the top of the page; returns the height it took.
    double Draw(QPainter& painter, const QString& text, const QStringList& lines,
                double width) const;
};

// Writes the report to an open device; returns the number of pages, or 0 with error set when
// the margins leave no room for it. Needs a QGuiApplication. Its words are in the language of
// the installed translators (the command-line tool installs none), its numbers with the given
// decimal separator.
int WriteProjectReportPdf(const doc::Project& project, const ReportPage& page, QIODevice* device,
                          QString* error, char decimalSeparator = '.');

}  // namespace qtp
