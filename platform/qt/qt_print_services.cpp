/*
 * Builds printers, either a system device or a PDF writer, and keeps one as the program's own
 * behind the framework's print services. Default printers get the stored paper after creation, and
 * margins are reset to the minimum whenever paper or orientation changes. Each service object
 * remembers the previously installed ones and puts them back when destroyed, so nested objects
 * must end in reverse order of construction.
 */
#include "platform/qt/qt_print_services.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <utility>

#include "platform/qt/paper_setting.h"
#include "platform/qt/pdf_page.h"

namespace qtp {

namespace {
QtPrintServices*& Installed() {
    static QtPrintServices* installed = nullptr;
    return installed;
}

// Puts the stored paper into a printer that writes a PDF file, or one of the system's printers
// that offers it; a printer without it keeps its own.
void UseStoredPaper(QPrinter& printer) {
    const QPageSize paper = StoredPaper();
    if (!IsPdfPrinter(printer)) {
        // A system printer takes the paper only if its driver lists an equivalent size. Otherwise
        // this returns early, and the margins CreatePrinter has already set stay valid for the
        // unchanged paper.
        const QList<QPageSize> offered =
            QPrinterInfo::printerInfo(printer.printerName()).supportedPageSizes();
        const bool found = std::any_of(offered.begin(), offered.end(),
                                       [&](const QPageSize& p) { return p.isEquivalentTo(paper); });
        if (!found) {
            return;
        }
    }
    printer.setPageSize(paper);
    UseWholePrintableArea(printer);
}

}  // namespace

std::unique_ptr<QPrinter> CreatePrinter(const QString& printerName) {
    std::unique_ptr<QPrinter> printer;
    const QPrinterInfo info =
        printerName.isEmpty() ? QPrinterInfo() : QPrinterInfo::printerInfo(printerName);
    // A name the system does not know also gives a null info, so it ends in a PDF printer just as
    // an empty name does.
    if (info.isNull()) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
    } else {
        printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }
    UseWholePrintableArea(*printer);
    return printer;
}

std::unique_ptr<QPrinter> CreateDefaultPrinter() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    std::unique_ptr<QPrinter> printer =
        CreatePrinter(info.isNull() ? QString() : info.printerName());
    UseStoredPaper(*printer);
    return printer;
}

void UseWholePrintableArea(QPrinter& printer) {
    const QPageLayout layout = printer.pageLayout();
    // The minimum margins are in the layout's own units, so those units go along with the numbers.
    printer.setPageMargins(layout.minimumMargins(), layout.units());
}

bool IsPdfPrinter(const QPrinter& printer) {
    return printer.outputFormat() == QPrinter::PdfFormat;
}

QtPrintServices::QtPrintServices() : QtPrintServices(CreateDefaultPrinter()) {}

QtPrintServices::QtPrintServices(std::unique_ptr<QPrinter> printer)
    : m_printer(printer != nullptr ? std::move(printer) : CreateDefaultPrinter()),
      m_previous(fw::SetPrintServices(this)),
      m_previousQt(Installed()) {
    Installed() = this;
}

QtPrintServices::~QtPrintServices() {
    Installed() = m_previousQt;
    fw::SetPrintServices(m_previous);
}

QtPrintServices* QtPrintServices::Current() {
    return Installed();
}

bool QtPrintServices::LocaleUsesInches() {
    return qtp::LocaleUsesInches();
}

bool QtPrintServices::PrinterHasOrientation() {
    return m_printer != nullptr && m_printer->isValid();
}

void QtPrintServices::SetPrinterLandscape(bool landscape) {
    m_printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    UseWholePrintableArea(*m_printer);
}

void QtPrintServices::SelectPrinter(std::unique_ptr<QPrinter> printer) {
    // Null is ignored, so m_printer stays non-null for Printer() and the other methods that
    // dereference it.
    if (printer != nullptr) {
        m_printer = std::move(printer);
    }
}

bool QtPrintServices::CanPrintDirectly() const {
    if (!m_printer->isValid()) {
        return false;
    }
    // A PDF printer without a file name would first need one from the user.
    return IsPdfPrinter(*m_printer) ? !m_printer->outputFileName().isEmpty()
                                    : !m_printer->printerName().isEmpty();
}

}  // namespace qtp
