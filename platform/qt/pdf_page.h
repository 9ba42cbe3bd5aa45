#pragma once

#include <QString>

#include "framework/print_services.h"
#include "platform/qt/painter_dc.h"

class QIODevice;
class QPageLayout;
class QPageSize;
class QPainter;

namespace fw {
class View;
}

namespace qtp {

// What a page reports to the drawing at a resolution: the printable area, the paper and the
// unprintable strips at the left and the top, in device pixels.
DeviceCaps PageCaps(const QPageLayout& layout, int dpi);

// Draws the view as a printed page on a painter that is active on a page of these caps.
void DrawPage(fw::View& view, QPainter& painter, const DeviceCaps& caps);

// Prints the view as one PDF page of the paper into a device; false when it cannot.
bool WritePdfPage(fw::View& view, QIODevice& device, bool landscape, const QPageSize& paper,
                  const QString& title);

// Whether the user's measurement system is the U.S. one (inches).
bool LocaleUsesInches();

// The printed page as a PDF file, without a printer and without Qt Widgets: what the program's
// printer writes when no printer is installed. Installed as the print services while it lives.
class PdfPrintServices final : public fw::PrintServices {
  public:
    PdfPrintServices();
    ~PdfPrintServices() override;
    PdfPrintServices(const PdfPrintServices&) = delete;
    PdfPrintServices& operator=(const PdfPrintServices&) = delete;

    bool LocaleUsesInches() override;
    bool PrinterHasOrientation() override { return true; }
    void SetPrinterLandscape(bool landscape) override { m_bLandscape = landscape; }
    bool Landscape() const { return m_bLandscape; }

  private:
    bool m_bLandscape = false;
    fw::PrintServices* m_previous = nullptr;
};

}  // namespace qtp
