/*
 * Builds the commissioning report as a PDF and supplies the page set-up, page head and text
 * clean-up that other PDF sheets can share. WriteProjectReportPdf collects all cells as text, has
 * LayOutTable pick a font size and column widths, gathers the header and commissioning lines, and
 * then splits the rows into pages before it draws anything. Heights used for the split must agree
 * with those used in drawing, which is why PdfPageHead offers both Height and Draw. The order of
 * kColumns ties headings, cells and widths together by index. Failures set the error text and
 * return 0.
 */
#include "platform/qt/project_report_pdf.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "core/number_format.h"
#include "document/json.h"
#include "document/project/project.h"
#include "document/project/project_circuits.h"
#include "document/project/project_provenance.h"
#include "document/project/project_report.h"
#include "platform/qt/paper_setting.h"
#include "platform/qt/settings_profile.h"
#include "platform/qt/translation.h"

namespace qtp {
namespace {

constexpr int kResolution = 600;  // dots per inch of the PDF's coordinates
// Font sizes of the table, in half points: tried from the largest down to the smallest.
constexpr int kTableFontHalfPoints = 16;
// With the size above this gives 8 points down to 5.5, six sizes to try.
constexpr int kSmallestFontHalfPoints = 11;

// The columns of the printed table, in order; the note closes each row. The commissioning
// columns would crowd the page: they follow the totals as lines of their own.
constexpr std::array<doc::ReportColumn, 14> kColumns = {
    doc::ReportColumn::kTag,          doc::ReportColumn::kLocation,
    doc::ReportColumn::kValve,        doc::ReportColumn::kDesignFlow,
    doc::ReportColumn::kDesignDp,     doc::ReportColumn::kKvRequired,
    doc::ReportColumn::kProposal,     doc::ReportColumn::kSetting,
    doc::ReportColumn::kKvAtSetting,  doc::ReportColumn::kMeasuredDp,
    doc::ReportColumn::kMeasuredFlow, doc::ReportColumn::kDeviation,
    doc::ReportColumn::kStatus,       doc::ReportColumn::kNote,
};

// Columns that give up width, their text elided, when the page is too narrow for all.
bool IsFlexible(doc::ReportColumn column) {
    // The other columns, such as flows, pressures, settings and the status, keep their natural
    // width; LayOutTable gives up when those alone fill the page.
    return column == doc::ReportColumn::kTag || column == doc::ReportColumn::kLocation ||
           column == doc::ReportColumn::kValve || column == doc::ReportColumn::kNote;
}

// No page holds more characters in a row than this, even at the smallest font on the widest
// paper; a longer text is cut before it is measured, so that its length costs no time.
constexpr int kLongestCellCharacters = 400;

// Text from the project for the page: a control character would print as nothing useful, and
// a text longer than any row ends in an ellipsis.
QString Printable(const std::string& utf8) {
    // Four bytes at most per character: the cut never reaches into what is kept.
    const std::size_t bytes = std::min<std::size_t>(utf8.size(), 4 * kLongestCellCharacters + 4);
    // The byte cut can split the last character, but 1604 bytes of UTF-8 decode to well over 400
    // UTF-16 units, so the damaged end is dropped by the cut below.
    QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(bytes));
    // Both tests are needed: 1000 bytes of plain ASCII pass the byte limit whole and are still
    // longer than 400 characters. A cut text ends up 401 long with its ellipsis.
    if (bytes < utf8.size() || text.size() > kLongestCellCharacters) {
        text = text.left(kLongestCellCharacters) + QChar(0x2026);
    }
    for (QChar& c : text) {
        // This takes in line breaks and tabs, so a project text cannot break a cell or header line
        // in two.
        if (c.category() == QChar::Other_Control) {
            c = QLatin1Char(' ');
        }
    }
    return text;
}

QFont ReportFont(double points, bool bold = false) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// A heading on two lines, broken at the space that makes the wider line narrowest.
QString TwoLineHeading(const QFontMetricsF& metrics, const QString& heading) {
    QString best = heading;
    double bestWidth = metrics.horizontalAdvance(heading);
    for (int at = heading.indexOf(QLatin1Char(' ')); at >= 0;
         at = heading.indexOf(QLatin1Char(' '), at + 1)) {
        const double w = std::max(metrics.horizontalAdvance(heading.left(at)),
                                  metrics.horizontalAdvance(heading.mid(at + 1)));
        if (w < bestWidth) {
            bestWidth = w;
            best = heading.left(at) + QLatin1Char('\n') + heading.mid(at + 1);
        }
    }
    return best;
}

// Finds the same break as the drawing does, as long as both use the bold metrics of the same size;
// otherwise a heading could outgrow its column.
double HeadingWidth(const QFontMetricsF& metrics, const QString& heading) {
    double widest = 0;
    for (const QString& line : TwoLineHeading(metrics, heading).split(QLatin1Char('\n'))) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    return widest;
}

// Shares the room among the flexible columns: a column narrower than an equal share keeps its
// width, the others split what is left evenly, so one long text cannot squeeze the rest.
void ShareFlexibleWidth(double room, std::vector<double>* widths) {
    std::vector<std::size_t> open;
    for (std::size_t c = 0; c < kColumns.size(); ++c) {
        if (IsFlexible(kColumns[c])) {
            open.push_back(c);
        }
    }
    while (!open.empty()) {
        // With room 300 and widths 50, 200, 200 and 30, the share is 75. The 50 and the 30 stay
        // and leave 220, so the next share is 110 and both wide columns get it: 50 + 110 + 110 +
        // 30 = 300.
        const double share = room / static_cast<double>(open.size());
        std::vector<std::size_t> wide;
        for (const std::size_t c : open) {
            if ((*widths)[c] <= share) {
                room -= (*widths)[c];
            } else {
                wide.push_back(c);
            }
        }
        // No open column fitted into the share, so nothing more can be freed and the share is
        // final.
        if (wide.size() == open.size()) {
            for (const std::size_t c : wide) {
                (*widths)[c] = share;
            }
            return;
        }
        // At least one column was settled in this pass, so the list gets shorter each time and the
        // loop ends.
        open = std::move(wide);
    }
}

// The result of LayOutTable, in the device's coordinates. Each width includes the padding on both
// sides, so text has the width less two paddings; the padding and the widths hold only for this
// font size.
struct TableLayout {
    double fontPoints = kTableFontHalfPoints / 2.0;
    std::vector<double> widths;
    double padding = 0;
};

// Column widths that fit the page: the natural widths at the largest font that fits, the
// flexible columns narrowed (their text elided) when even the smallest font is too wide, and
// what is left over given to the note.
bool LayOutTable(const std::vector<std::vector<QString>>& cells, const QStringList& headings,
                 QPaintDevice* device, double width, TableLayout* layout) {
    // Largest size first, so the first one that fits is the most readable. Each pass overwrites
    // the whole layout, which leaves the values of the last size tried.
    for (int halves = kTableFontHalfPoints; halves >= kSmallestFontHalfPoints; --halves) {
        const double points = halves / 2.0;
        const QFontMetricsF metrics(ReportFont(points), device);
        const QFontMetricsF bold(ReportFont(points, true), device);
        layout->fontPoints = points;
        layout->padding = metrics.horizontalAdvance(QStringLiteral("0")) * 0.8;
        layout->widths.assign(kColumns.size(), 0);
        for (std::size_t c = 0; c < kColumns.size(); ++c) {
            // The index c runs through kColumns, the headings and each row of cells alike, so all
            // three must have the same length and order.
            double w = HeadingWidth(bold, headings[static_cast<int>(c)]);
            for (const auto& row : cells) {
                w = std::max(w, metrics.horizontalAdvance(row[c]));
            }
            layout->widths[c] = w + 2 * layout->padding;
        }
        double total = 0;
        for (const double w : layout->widths) {
            total += w;
        }
        if (total <= width) {
            // The note is the last column, so the table's right edge meets the page's.
            layout->widths.back() += width - total;
            return true;
        }
        // Texts are elided only at the smallest size; before that a smaller font is tried.
        if (halves > kSmallestFontHalfPoints) {
            continue;
        }
        double fixed = 0;
        for (std::size_t c = 0; c < kColumns.size(); ++c) {
            fixed += IsFlexible(kColumns[c]) ? 0 : layout->widths[c];
        }
        // Nothing would be left for the tag, location, valve and note.
        if (fixed >= width) {
            return false;
        }
        // The table was wider than the page, so the flexible columns together exceed this room and
        // at least one of them is narrowed.
        ShareFlexibleWidth(width - fixed, &layout->widths);
        return true;
    }
    return false;
}

}  // namespace

// Gives the clean-up to other files, as Printable itself is local to this one.
QString PrintableText(const std::string& utf8) {
    return Printable(utf8);
}

// One and a half title lines, the info lines and one blank line: the same sum that Draw returns,
// so a change in one needs the same change in the other.
double PdfPageHead::Height(qsizetype lines) const {
    return title.lineSpacing() * 1.5 + info.lineSpacing() * static_cast<double>(lines + 1);
}

double PdfPageHead::Draw(QPainter& painter, const QString& text, const QStringList& lines,
                         double width) const {
    double y = 0;
    painter.setFont(titleFont);
    // drawText at a point takes the baseline, so the ascent is added to the top of the line.
    painter.drawText(QPointF(0, y + title.ascent()), title.elidedText(text, Qt::ElideRight, width));
    y += title.lineSpacing() * 1.5;
    painter.setFont(infoFont);
    for (const QString& line : lines) {
        painter.drawText(QPointF(0, y + info.ascent()),
                         info.elidedText(line, Qt::ElideRight, width));
        y += info.lineSpacing();
    }
    // The position below the blank line, where the table can start.
    return y + info.lineSpacing();
}

ReportPage StoredReportPage() {
    // The same entries and defaults as the chart's page set-up, so both print on one page.
    SettingsProfile profile;
    // The locale decides the unit the stored margins are read in, not only the defaults.
    const bool localeInches = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
    const int inches = localeInches ? 1 : 0;
    // Portrait margins: left, top, right, bottom in thousandths of an inch or hundredths of a mm.
    std::array<int, 4> stored = localeInches ? std::array<int, 4>{600, 800, 200, 800}
                                             : std::array<int, 4>{1500, 2000, 500, 2000};
    const int max = localeInches ? 40000 : 100000;
    // Margins stored in the other unit are passed over and the defaults stay. Read as thousandths
    // of an inch, 1500 hundredths of a millimetre would turn from 15 mm into 38.1 mm.
    if (profile.GetInt("PageSetup", "InInches", inches) == inches) {
        const char* entries[] = {"left", "top", "right", "bottom"};
        for (int i = 0; i < 4; ++i) {
            const int value = profile.GetInt("PageSetup", entries[i], stored[i]);
            // Each margin is checked by itself, so one value out of range falls back to its
            // default without losing the other three.
            stored[i] = value >= 0 && value <= max ? value : stored[i];
        }
    }
    // Both units end in millimetres: 600 thousandths of an inch are 15.24 mm, 1500 hundredths of a
    // millimetre are 15 mm.
    const double mm = localeInches ? 25.4 / 1000.0 : 1.0 / 100.0;
    ReportPage page;
    page.paper = StoredPaper();
    page.landscape = profile.GetInt("PageSetup", "Landscape", 1) != 0;
    // The metric defaults are 15, 20, 5 and 20 mm for left, top, right and bottom; on a landscape
    // page they become 20, 15, 20 and 5.
    const QMarginsF portrait(stored[0] * mm, stored[1] * mm, stored[2] * mm, stored[3] * mm);
    // The stored margins belong to the portrait page; turned, its bottom edge becomes the left.
    page.marginsMm = page.landscape ? QMarginsF(portrait.bottom(), portrait.left(), portrait.top(),
                                                portrait.right())
                                    : portrait;
    return page;
}

// The error pointer must not be null, since each failure writes through it. The device remains the
// caller's, and a page count above 0 is the sign of success.
int WriteProjectReportPdf(const doc::Project& project, const ReportPage& page, QIODevice* device,
                          QString* error, char decimalSeparator) {
    QPdfWriter writer(device);
    writer.setResolution(kResolution);
    writer.setCreator(QStringLiteral("Quentorix"));
    const doc::ProjectHeader& header = project.Header();
    const QString reportTitle =
        QCoreApplication::translate("ProjectReport", "Commissioning report: %1")
            .arg(Printable(header.name));
    writer.setTitle(reportTitle);
    const QPageLayout layout(page.paper,
                             page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                             page.marginsMm, QPageLayout::Millimeter);
    // The whole paper, with its sides already swapped for landscape, so the margins are taken from
    // the sides they apply to.
    const QRectF paper = layout.fullRect(QPageLayout::Millimeter);
    const QMarginsF& m = page.marginsMm;
    // Less than a few centimetres between the margins holds no table at all.
    if (paper.width() - m.left() - m.right() < 40 || paper.height() - m.top() - m.bottom() < 40 ||
        !writer.setPageLayout(layout)) {
        *error = QCoreApplication::translate(
            "ProjectReport", "the page set-up's margins leave no room for the report");
        return 0;
    }

    QStringList headings;
    for (const doc::ReportColumn column : kColumns) {
        headings << TranslatedUtf8(kDocumentContext, doc::ReportHeading(column));
    }
    std::vector<std::vector<QString>> cells(static_cast<std::size_t>(project.ValveCount()));
    for (int row = 0; row < project.ValveCount(); ++row) {
        for (const doc::ReportColumn column : kColumns) {
            std::string text = doc::ReportCell(project, row, column);
            // Only numeric columns get the separator, so a dot in a tag, a location or a note
            // stays as it was typed.
            if (doc::IsNumericColumn(column)) {
                text = core::LocalizeDecimal(std::move(text), decimalSeparator);
            }
            // The status is one of the program's own words and is translated; the other cells go
            // through the clean-up for project text.
            cells[static_cast<std::size_t>(row)].push_back(
                column == doc::ReportColumn::kStatus ? TranslatedUtf8(kDocumentContext, text)
                                                     : Printable(text));
        }
    }

    QPainter painter;
    if (!painter.begin(&writer)) {
        *error = QCoreApplication::translate("ProjectReport", "cannot start the PDF file");
        return 0;
    }
    // The space between the margins, known only after the layout was set; the table and the page
    // split both work from it.
    const double width = writer.width();
    const double height = writer.height();
    TableLayout table;
    if (!LayOutTable(cells, headings, &writer, width, &table)) {
        // The painter has begun by now, so the device may already hold part of a PDF; the 0 tells
        // the caller not to use it.
        painter.end();
        *error = QCoreApplication::translate("ProjectReport",
                                             "the page is too narrow for the report's table");
        return 0;
    }

    const QFont titleFont = ReportFont(14, true);
    const QFont infoFont = ReportFont(9);
    const QFont cellFont = ReportFont(table.fontPoints);
    const QFont headingFont = ReportFont(table.fontPoints, true);
    const QFontMetricsF title(titleFont, &writer);
    const QFontMetricsF info(infoFont, &writer);
    const QFontMetricsF cell(cellFont, &writer);
    const QFontMetricsF heading(headingFont, &writer);
    const double rowHeight = cell.lineSpacing() * 1.35;
    // Two heading lines plus the spare space of a row: with a line spacing of 100, a row is 135
    // high and the headings 235.
    const double headingHeight = cell.lineSpacing() * 2 + rowHeight - cell.lineSpacing();
    const double footerHeight = info.lineSpacing() * 2;

    const auto localized = [decimalSeparator](const std::string& text) {
        return QString::fromStdString(core::LocalizeDecimal(text, decimalSeparator));
    };
    QStringList infoLines = {
        QCoreApplication::translate("ProjectReport", "Site: %1").arg(Printable(header.site)),
        QCoreApplication::translate("ProjectReport", "Engineer: %1")
            .arg(Printable(header.engineer)),
        QCoreApplication::translate("ProjectReport", "Date: %1").arg(Printable(header.date)),
        QCoreApplication::translate("ProjectReport", "Valve data: %1")
            .arg(header.cataloguePath
                     ? Printable(*header.cataloguePath)
                     : QCoreApplication::translate("ProjectReport", "built-in catalogue")),
        QCoreApplication::translate("ProjectReport",
                                    "Density: %1 kg/m\u00B3    Tolerance of the flow: %2")
            .arg(localized(doc::JsonDouble(header.density)),
                 localized(doc::ToleranceText(header.tolerance))),
    };
    // What the valves' values are: the warning before everything, each valve's data after
    // the header's lines.
    for (const std::string& line : doc::ReportDataLines(project)) {
        // Found by comparing with the constant itself, so the untranslated line is needed here and
        // the translation comes after.
        if (line == doc::kCheckValveDataWarning) {
            infoLines.prepend(TranslatedUtf8(kDocumentContext, line));
        } else {
            infoLines.append(Printable(line));
        }
    }
    const PdfPageHead head{titleFont, title, infoFont, info};
    // Taken after the last info line was added, because each line makes the first page's head
    // taller.
    const double headerHeight = head.Height(infoLines.size());
    // After the totals: each valve that needs another turn or whose reading is in doubt, with
    // the reading and the corrected setting, then the circuits' steps; as many lines as an
    // empty page holds, the rest left to the text report.
    QStringList commissioning;
    for (int row = 0; row < project.ValveCount(); ++row) {
        const doc::ValveComputation& c = project.Computed(row);
        // A valve needs a line when its flow is too low or too high, or when its reading is in
        // doubt. Without a correction there is nothing to set, and it is left out.
        const bool off = c.status == doc::ValveStatus::kLow || c.status == doc::ValveStatus::kHigh;
        const bool doubtful = c.reading && c.reading->state != core::ReadingState::kOk;
        if (!c.correction || !(off || doubtful)) {
            continue;
        }
        const auto cellOf = [&](doc::ReportColumn column) {
            return core::LocalizeDecimal(doc::ReportCell(project, row, column), decimalSeparator);
        };
        commissioning << Printable(project.Valve(row).tag + ": reading " +
                                   cellOf(doc::ReportColumn::kReading) + ", " +
                                   cellOf(doc::ReportColumn::kFlowBand) + " l/h; set " +
                                   cellOf(doc::ReportColumn::kSettingCorrected) + " (" +
                                   cellOf(doc::ReportColumn::kCorrection) + ", " +
                                   cellOf(doc::ReportColumn::kFlowPredicted) + " l/h)");
    }
    for (const std::string& line : doc::CircuitLines(project, doc::ComputeCircuits(project))) {
        commissioning << Printable(line);
    }
    // The totals block needs 3.5 lines besides the commissioning lines, rounded up to 4 here. If
    // 20.7 lines fit under the head, 16 commissioning lines are allowed, and 16 + 3.5 still fits.
    const int roomLines =
        static_cast<int>((height - footerHeight - headerHeight) / info.lineSpacing()) - 4;
    if (commissioning.size() > std::max(roomLines, 0)) {
        // One line is given up for the remark. With room for 10 and 15 lines to print, 9 are kept
        // and the remark counts the other 6.
        const qsizetype left = commissioning.size() - std::max(roomLines - 1, 0);
        commissioning = commissioning.mid(0, std::max(roomLines - 1, 0));
        commissioning << QCoreApplication::translate("ProjectReport",
                                                     "... %1 more lines in the text report")
                             .arg(left);
    }
    // A blank line, the totals line and half a line to spare; commissioning lines add their own
    // number and one blank line before them. The drawing below must not use more than this.
    const double totalsHeight =
        info.lineSpacing() * (2.5 + (commissioning.isEmpty() ? 0 : commissioning.size() + 1));

    // Pagination first, so that every page can say how many there are.
    std::vector<std::pair<int, int>> pages;  // first row and row count of each page
    const int valves = project.ValveCount();
    int next = 0;
    bool totalsPlaced = false;
    // Ends only when all rows are placed and the totals fit below them. If the last rows fill
    // their page, one more page with no rows is added for the totals.
    while (!totalsPlaced) {
        const bool first = pages.empty();
        // The headings take space only while rows are left, because a page without rows is drawn
        // without them.
        const double room = height - footerHeight - (first ? headerHeight : 0) -
                            (next < valves ? headingHeight : 0);
        const int fits = static_cast<int>(room / rowHeight);
        // A page without a row would leave next where it is, and the loop would go on adding
        // pages.
        if (fits < 1 && next < valves) {
            painter.end();
            *error = QCoreApplication::translate(
                "ProjectReport", "the page set-up's margins leave no room for the report");
            return 0;
        }
        // Once the rows are used up, fits may be 0 or less, so it is held at 0 to keep the count
        // from going negative. With 50 valves, 20 rows on the first page and 28 on later ones, the
        // pages are (0, 20), (20, 28) and (48, 2).
        const int count = std::min(std::max(fits, 0), valves - next);
        const double left = room - count * rowHeight;
        pages.emplace_back(next, count);
        next += count;
        totalsPlaced = next == valves && left >= totalsHeight;
    }

    const int pageCount = static_cast<int>(pages.size());
    for (int p = 0; p < pageCount; ++p) {
        // Beginning the painter has already opened the first page.
        if (p > 0) {
            writer.newPage();
        }
        double y = 0;
        if (p == 0) {
            y = head.Draw(painter, reportTitle, infoLines, width);
        }
        const auto [firstRow, rows] = pages[static_cast<std::size_t>(p)];
        // Skipped on a page that holds only the totals, and on the single page of a project
        // without valves if they fit there.
        if (rows > 0) {
            painter.setFont(headingFont);
            double x = 0;
            for (std::size_t c = 0; c < kColumns.size(); ++c) {
                const QRectF box(x + table.padding, y, table.widths[c] - 2 * table.padding,
                                 headingHeight);
                const int align =
                    (doc::IsNumericColumn(kColumns[c]) ? Qt::AlignRight : Qt::AlignLeft) |
                    Qt::AlignBottom;
                // Broken again with the bold metrics of the chosen size, which gives the lines the
                // column was measured for. Bottom alignment sets a one-line heading just above the
                // rule.
                painter.drawText(box, align,
                                 TwoLineHeading(heading, headings[static_cast<int>(c)]));
                x += table.widths[c];
            }
            // The page split does not count this small gap; it is about a fifth of a text line,
            // and the free line of the footer takes it up.
            y += headingHeight + rowHeight * 0.15;
            painter.setPen(QPen(Qt::black, kResolution / 200.0));
            painter.drawLine(QPointF(0, y), QPointF(width, y));
            painter.setFont(cellFont);
            for (int r = firstRow; r < firstRow + rows; ++r) {
                const std::vector<QString>& row = cells[static_cast<std::size_t>(r)];
                const doc::ValveStatus status = project.Computed(r).status;
                // Set anew for each row, as the rule below the row before was drawn in grey.
                painter.setPen(Qt::black);
                const bool fault =
                    status == doc::ValveStatus::kLow || status == doc::ValveStatus::kHigh;
                x = 0;
                for (std::size_t c = 0; c < kColumns.size(); ++c) {
                    const double w = table.widths[c] - 2 * table.padding;
                    const bool numeric = doc::IsNumericColumn(kColumns[c]);
                    const bool statusCell = kColumns[c] == doc::ReportColumn::kStatus;
                    // A flow that is too low or too high shows its status in bold. The font is set
                    // for each cell, so the next column returns to the normal weight.
                    painter.setFont(statusCell && fault ? headingFont : cellFont);
                    const QString text = cell.elidedText(row[c], Qt::ElideRight, w);
                    painter.drawText(QRectF(x + table.padding, y, w, rowHeight),
                                     (numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                                     text);
                    x += table.widths[c];
                }
                y += rowHeight;
                painter.setPen(QPen(QColor(160, 160, 160), kResolution / 300.0));
                painter.drawLine(QPointF(0, y), QPointF(width, y));
            }
            // Otherwise the totals and the footer would come out in the grey of the last rule.
            painter.setPen(Qt::black);
        }
        if (p == pageCount - 1) {
            const doc::ProjectTotals t = project.Totals();
            painter.setFont(headingFont);
            // A blank line between the table, or the head, and the totals; it is part of
            // totalsHeight.
            y += info.lineSpacing();
            painter.setFont(infoFont);
            painter.drawText(QPointF(0, y + info.ascent()),
                             QCoreApplication::translate("ProjectReport", "Totals: %1")
                                 .arg(QString::fromUtf8(doc::TotalsText(t))));
            if (!commissioning.isEmpty()) {
                // Together with the step at the start of the loop this moves past the totals line
                // and leaves one line blank.
                y += info.lineSpacing();
                for (const QString& line : commissioning) {
                    y += info.lineSpacing();
                    painter.drawText(QPointF(0, y + info.ascent()),
                                     info.elidedText(line, Qt::ElideRight, width));
                }
            }
        }
        painter.setFont(infoFont);
        // The lowest of the two lines kept free at the bottom of each page.
        const QRectF footer(0, height - info.lineSpacing(), width, info.lineSpacing());
        // The name leaves room for the page number beside it.
        painter.drawText(footer, Qt::AlignLeft | Qt::AlignBottom,
                         info.elidedText(Printable(header.name), Qt::ElideRight, width * 0.75));
        painter.drawText(footer, Qt::AlignRight | Qt::AlignBottom,
                         QCoreApplication::translate("ProjectReport", "Page %1 of %2")
                             .arg(p + 1)
                             .arg(pageCount));
    }
    // Ending the painter finishes the file, so trouble with the device may be reported only at
    // this point, after all pages were drawn.
    if (!painter.end()) {
        *error = QCoreApplication::translate("ProjectReport", "cannot write the PDF file");
        return 0;
    }
    return pageCount;
}

}  // namespace qtp
