#pragma once

#include "platform/qt/painter_dc.h"

class QPainter;
class QPrinter;

namespace fw {
class View;
}

namespace qtp {

// What a printer reports about its page: its resolution, the printable area, the paper and
// the unprintable strips at the left and the top, in printer pixels.
DeviceCaps PrinterCaps(const QPrinter& printer);

// Draws the view as a printed page on a painter that is active on the printer (a print job or
// the print preview's page).
void DrawPrinterPage(fw::View& view, QPainter& painter, const QPrinter& printer);

// Prints the view as a job of exactly one page; false when the job cannot start.
bool PrintViewPage(fw::View& view, QPrinter& printer);

}  // namespace qtp
