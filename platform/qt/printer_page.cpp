#include "platform/qt/printer_page.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include "framework/view.h"

namespace qtp {

DeviceCaps PrinterCaps(const QPrinter& printer) {
    const int dpi = printer.resolution();
    const QPageLayout layout = printer.pageLayout();
    const QRect paper = layout.fullRectPixels(dpi);
    const QRect printable = layout.paintRectPixels(dpi);
    DeviceCaps caps;
    caps.logPixelsX = dpi;
    caps.logPixelsY = dpi;
    caps.horzRes = printable.width();
    caps.vertRes = printable.height();
    caps.physicalWidth = paper.width();
    caps.physicalHeight = paper.height();
    caps.physicalOffsetX = printable.left() - paper.left();
    caps.physicalOffsetY = printable.top() - paper.top();
    return caps;
}

void DrawPrinterPage(fw::View& view, QPainter& painter, const QPrinter& printer) {
    const DeviceCaps caps = PrinterCaps(printer);
    PainterDC dc(painter, fw::Rect{0, 0, caps.horzRes, caps.vertRes}, caps, true);
    view.OnDraw(&dc);
}

bool PrintViewPage(fw::View& view, QPrinter& printer) {
    QPainter painter;
    // Beginning the painter starts the job on its first page; ending it sends the job.
    if (!painter.begin(&printer)) {
        return false;
    }
    DrawPrinterPage(view, painter, printer);
    return painter.end();
}

}  // namespace qtp
