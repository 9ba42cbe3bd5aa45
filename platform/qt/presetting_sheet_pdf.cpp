/*
 * Lays out a table of valves with a box to tick in each row and writes it as a PDF of one or more
 * pages. WritePresettingSheetPdf fixes the page layout first, turns the project's lines into text
 * cells, lets ColumnWidths fit the columns and splits the rows into pages. Drawing comes last,
 * because each footer names the page count. Text is measured on the writer itself, so widths and
 * heights are in the PDF's own coordinates. A failure sets the error text and returns 0.
 */
#include "platform/qt/presetting_sheet_pdf.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <array>
#include <vector>

#include "core/number_format.h"
#include "document/project/presetting_sheet.h"
#include "document/project/project.h"

namespace qtp {
namespace {

constexpr int kResolution = 600;  // dots per inch of the PDF's coordinates
constexpr int kColumnCount = 6;   // tag, location, valve, setting, Δp, tick
// Indexed by column number, like kFlexible, the headings and each row of cells, so a new column
// needs its place in all of them. True sets a column's heading and values flush right.
constexpr std::array<bool, kColumnCount> kNumeric = {false, false, false, true, true, false};
constexpr std::array<bool, kColumnCount> kFlexible = {true, true, true, false, false, false};

// Metrics taken on the writer turn the points into its coordinates: 10 points are 10 / 72 * 600,
// about 83 dots.
QFont SheetFont(double points, bool bold = false) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Natural widths; when they are too wide for the page the text columns give up width in
// proportion, their text elided. False when the fixed columns alone leave no room.
bool ColumnWidths(const std::vector<std::array<QString, kColumnCount>>& cells,
                  const std::array<QString, kColumnCount>& headings, const QFontMetricsF& cell,
                  const QFontMetricsF& bold, double tickWidth, double padding, double width,
                  std::array<double, kColumnCount>* widths) {
    double flexible = 0;
    double fixed = 0;
    for (int c = 0; c < kColumnCount; ++c) {
        // Heading and cells share one width, so the widest of them counts, each measured in the
        // weight it is drawn in.
        double w = bold.horizontalAdvance(headings[c]);
        for (const auto& row : cells) {
            w = std::max(w, cell.horizontalAdvance(row[c]));
        }
        // The cells of the last column are empty strings, so the box to tick sets its least width.
        if (c == kColumnCount - 1) {
            w = std::max(w, tickWidth);
        }
        (*widths)[c] = w + 2 * padding;
        (kFlexible[c] ? flexible : fixed) += (*widths)[c];
    }
    // With a page of 1000 dots, 400 fixed and 450 flexible, the spare 150 go to the location.
    if (fixed + flexible <= width) {
        (*widths)[1] += width - fixed - flexible;  // the location takes what is left
        return true;
    }
    // The three text columns must have more than four paddings each on average, two of which are
    // their own side gaps.
    if (fixed >= width - 3 * 4 * padding) {
        return false;
    }
    // With a page of 1000 dots, 400 fixed and 900 flexible, the scale is 600 / 900, so a text
    // column of 300 shrinks to 200 and the sum is 1000 again. The padding inside the column is not
    // scaled when the text is drawn, so the text gives up the difference.
    const double scale = (width - fixed) / flexible;
    for (int c = 0; c < kColumnCount; ++c) {
        if (kFlexible[c]) {
            (*widths)[c] *= scale;
        }
    }
    return true;
}

}  // namespace

// The error pointer must not be null, as each failure writes through it; on success the string is
// left as it was. The device stays the caller's.
int WritePresettingSheetPdf(const doc::Project& project, const ReportPage& page, QIODevice* device,
                            QString* error, char decimalSeparator) {
    QPdfWriter writer(device);
    writer.setResolution(kResolution);
    writer.setCreator(QStringLiteral("Quentorix"));
    const doc::ProjectHeader& header = project.Header();
    const QString title = QCoreApplication::translate("PresettingSheet", "Pre-setting sheet: %1")
                              .arg(PrintableText(header.name));
    writer.setTitle(title);
    const QPageLayout layout(page.paper,
                             page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                             page.marginsMm, QPageLayout::Millimeter);
    const QRectF paper = layout.fullRect(QPageLayout::Millimeter);
    const QMarginsF& m = page.marginsMm;
    // The full rectangle is already turned for landscape, so the 40 mm hold for the page as
    // printed. Upright A4 with 15 and 5 mm at the sides leaves 190 mm across.
    if (paper.width() - m.left() - m.right() < 40 || paper.height() - m.top() - m.bottom() < 40 ||
        !writer.setPageLayout(layout)) {
        *error = QCoreApplication::translate(
            "PresettingSheet", "the page set-up's margins leave no room for the pre-setting sheet");
        return 0;
    }

    const std::array<QString, kColumnCount> headings = {
        QCoreApplication::translate("PresettingSheet", "Tag"),
        QCoreApplication::translate("PresettingSheet", "Location"),
        QCoreApplication::translate("PresettingSheet", "Valve"),
        QCoreApplication::translate("PresettingSheet", "Setting"),
        QCoreApplication::translate("PresettingSheet", "\u0394p at design flow kPa"),
        QCoreApplication::translate("PresettingSheet", "Set")};
    const std::vector<doc::PresettingLine> lines = doc::PresettingLines(project);
    std::vector<std::array<QString, kColumnCount>> cells;
    cells.reserve(lines.size());
    for (const doc::PresettingLine& line : lines) {
        // Same order as the headings. The last entry stays empty because that column is drawn as a
        // box, not as text.
        cells.push_back(
            {PrintableText(line.tag), PrintableText(line.location), PrintableText(line.valve),
             QString::fromStdString(core::LocalizeDecimal(line.setting, decimalSeparator)),
             QString::fromStdString(core::LocalizeDecimal(line.dpKpa, decimalSeparator)),
             QString()});
    }

    QPainter painter;
    if (!painter.begin(&writer)) {
        *error = QCoreApplication::translate("PresettingSheet", "cannot start the PDF file");
        return 0;
    }
    // The size inside the margins; the painter's origin is their top left corner, so drawing runs
    // from 0 to these values.
    const double width = writer.width();
    const double height = writer.height();
    const QFont titleFont = SheetFont(14, true);
    const QFont infoFont = SheetFont(9);
    const QFont cellFont = SheetFont(10);
    const QFont headingFont = SheetFont(10, true);
    const QFontMetricsF titleMetrics(titleFont, &writer);
    const QFontMetricsF info(infoFont, &writer);
    const QFontMetricsF cell(cellFont, &writer);
    const QFontMetricsF heading(headingFont, &writer);
    // Rows tall enough to tick and write in by hand.
    const double rowHeight = cell.lineSpacing() * 2;
    // The box takes 1.1 of the row's 2 text lines, which leaves 0.45 of a line above and below it.
    const double box = cell.lineSpacing() * 1.1;
    const double padding = cell.horizontalAdvance(QStringLiteral("0")) * 0.8;
    std::array<double, kColumnCount> widths{};
    if (!ColumnWidths(cells, headings, cell, heading, box, padding, width, &widths)) {
        painter.end();
        *error = QCoreApplication::translate("PresettingSheet",
                                             "the page is too narrow for the pre-setting sheet");
        return 0;
    }

    const QStringList infoLines = {
        QCoreApplication::translate("PresettingSheet", "Site: %1").arg(PrintableText(header.site)),
        QCoreApplication::translate("PresettingSheet", "Date: %1").arg(PrintableText(header.date)),
        QCoreApplication::translate(
            "PresettingSheet",
            "Set each valve's handwheel to the setting shown, then tick its box."),
    };
    const PdfPageHead head{titleFont, titleMetrics, infoFont, info};
    // Has to match what Draw uses up on the first page, or the rows there would run into the
    // footer.
    const double headerHeight = head.Height(infoLines.size());
    const double headingHeight = rowHeight;
    // The footer text uses the lower of these two lines; the upper one keeps it apart from the
    // table.
    const double footerHeight = info.lineSpacing() * 2;

    std::vector<std::pair<int, int>> pages;  // first line and line count of each page
    const int count = static_cast<int>(cells.size());
    int next = 0;
    // The body runs once even without lines, so an empty project still gets a page with the head
    // and the headings.
    do {
        const double room =
            height - footerHeight - (pages.empty() ? headerHeight : 0) - headingHeight;
        const int fits = static_cast<int>(room / rowHeight);
        // A page that takes no line would leave next unchanged, and the loop would not end.
        if (fits < 1 && next < count) {
            painter.end();
            *error = QCoreApplication::translate(
                "PresettingSheet",
                "the page set-up's margins leave no room for the pre-setting sheet");
            return 0;
        }
        // With 30 lines, room for 10 under the head and for 14 on later pages, the pages become
        // (0, 10), (10, 14) and (24, 6).
        const int take = std::min(fits, count - next);
        pages.emplace_back(next, take);
        next += take;
    } while (next < count);

    const int pageCount = static_cast<int>(pages.size());
    for (int p = 0; p < pageCount; ++p) {
        // The writer starts on its first page, so only the later ones are asked for.
        if (p > 0) {
            writer.newPage();
        }
        double y = 0;
        if (p == 0) {
            y = head.Draw(painter, title, infoLines, width);
        }
        painter.setFont(headingFont);
        double x = 0;
        for (int c = 0; c < kColumnCount; ++c) {
            const double w = widths[c] - 2 * padding;
            painter.drawText(QRectF(x + padding, y, w, headingHeight),
                             (kNumeric[c] ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignBottom,
                             heading.elidedText(headings[c], Qt::ElideRight, w));
            x += widths[c];
        }
        // The page split does not count this tenth of a row; the footer's free line absorbs it.
        y += headingHeight + rowHeight * 0.1;
        painter.setPen(QPen(Qt::black, kResolution / 200.0));
        painter.drawLine(QPointF(0, y), QPointF(width, y));
        const auto [first, rows] = pages[static_cast<std::size_t>(p)];
        painter.setFont(cellFont);
        for (int r = first; r < first + rows; ++r) {
            const auto& row = cells[static_cast<std::size_t>(r)];
            // The rule under the row before has left a grey pen.
            painter.setPen(Qt::black);
            x = 0;
            for (int c = 0; c < kColumnCount; ++c) {
                const double w = widths[c] - 2 * padding;
                if (c == kColumnCount - 1) {
                    // This pen may change in mid-row because the box column is the last one and no
                    // text of the row follows.
                    painter.setPen(QPen(Qt::black, kResolution / 300.0));
                    painter.drawRect(QRectF(x + padding, y + (rowHeight - box) / 2, box, box));
                } else {
                    painter.drawText(
                        QRectF(x + padding, y, w, rowHeight),
                        (kNumeric[c] ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                        cell.elidedText(row[c], Qt::ElideRight, w));
                }
                x += widths[c];
            }
            y += rowHeight;
            painter.setPen(QPen(QColor(160, 160, 160), kResolution / 300.0));
            painter.drawLine(QPointF(0, y), QPointF(width, y));
        }
        painter.setPen(Qt::black);
        painter.setFont(infoFont);
        const QRectF footer(0, height - info.lineSpacing(), width, info.lineSpacing());
        painter.drawText(footer, Qt::AlignLeft | Qt::AlignBottom,
                         info.elidedText(PrintableText(header.name), Qt::ElideRight, width * 0.75));
        painter.drawText(footer, Qt::AlignRight | Qt::AlignBottom,
                         QCoreApplication::translate("PresettingSheet", "Page %1 of %2")
                             .arg(p + 1)
                             .arg(pageCount));
    }
    // Ending the painter completes the file, so a failure to write can show up as late as here.
    if (!painter.end()) {
        *error = QCoreApplication::translate("PresettingSheet", "cannot write the PDF file");
        return 0;
    }
    return pageCount;
}

}  // namespace qtp
