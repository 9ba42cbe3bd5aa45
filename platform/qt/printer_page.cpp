#include "platform/qt/printer_page.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include "framework/view.h"
#include "platform/qt/pdf_page.h"

namespace qtp {

DeviceCaps PrinterCaps(const QPrinter& printer) {
    return PageCaps(printer.pageLayout(), printer.resolution());
}

void DrawPrinterPage(fw::View& view, QPainter& painter, const QPrinter& printer) {
    DrawPage(view, painter, PrinterCaps(printer));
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
