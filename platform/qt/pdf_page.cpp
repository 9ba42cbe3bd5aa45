/*
 * Draws a view as one printed page, either into a PDF or on a painter already active on a page.
 * WritePdfPage sets the page layout before the painter begins, PageCaps turns the writer's layout
 * into device pixels, and DrawPage hands the view a printing PainterDC with those caps.
 * PdfPrintServices takes the place of the current print services from its construction to its
 * destruction.
 */
#include "platform/qt/pdf_page.h"

#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include "framework/view.h"

namespace qtp {

namespace {
// The resolution of the program's printer when it writes a PDF file.
constexpr int kPdfResolution = 1200;
}  // namespace

DeviceCaps PageCaps(const QPageLayout& layout, int dpi) {
    const QRect paper = layout.fullRectPixels(dpi);
    const QRect printable = layout.paintRectPixels(dpi);
    DeviceCaps caps;
    caps.logPixelsX = dpi;
    caps.logPixelsY = dpi;
    caps.horzRes = printable.width();
    caps.vertRes = printable.height();
    caps.physicalWidth = paper.width();
    caps.physicalHeight = paper.height();
    // The unprintable strip at the left: a 5 mm margin at 600 dpi gives about 118 pixels, empty
    // margins give 0.
    caps.physicalOffsetX = printable.left() - paper.left();
    caps.physicalOffsetY = printable.top() - paper.top();
    return caps;
}

void DrawPage(fw::View& view, QPainter& painter, const DeviceCaps& caps) {
    PainterDC dc(painter, fw::Rect{0, 0, caps.horzRes, caps.vertRes}, caps, true);
    view.OnDraw(&dc);
}

bool LocaleUsesInches() {
    return QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
}

// The replaced services come back in the destructor, so nested objects must be destroyed in
// reverse order.
PdfPrintServices::PdfPrintServices() : m_previous(fw::SetPrintServices(this)) {}

PdfPrintServices::~PdfPrintServices() {
    fw::SetPrintServices(m_previous);
}

bool PdfPrintServices::LocaleUsesInches() {
    // Qualified, because the plain name would find this member and call itself without end.
    return qtp::LocaleUsesInches();
}

bool WritePdfPage(fw::View& view, QIODevice& device, bool landscape, const QPageSize& paper,
                  const QString& title) {
    QPdfWriter writer(&device);
    writer.setResolution(kPdfResolution);
    writer.setTitle(title);
    writer.setCreator(QString());
    // A PDF page has no unprintable strips: the chart's own margins decide where it stands.
    QPageLayout layout(paper, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF());
    if (!writer.setPageLayout(layout)) {
        return false;
    }
    QPainter painter;
    if (!painter.begin(&writer)) {
        return false;
    }
    DrawPage(view, painter, PageCaps(writer.pageLayout(), writer.resolution()));
    return painter.end();
}

}  // namespace qtp
