#pragma once

#include <QString>
#include <memory>

#include "framework/print_services.h"

class QPrinter;

namespace qtp {

// A printer of the system by name, or a PDF file when the name is empty, with its page laid
// out so that the painter may use the whole printable area of the paper: the chart's own
// margins decide where it stands.
std::unique_ptr<QPrinter> CreatePrinter(const QString& printerName);
// The system's default printer, or a PDF file when no printer is installed, on the paper kept
// with the page set-up.
std::unique_ptr<QPrinter> CreateDefaultPrinter();
// Makes the page margins of a printer its unprintable strips, after a change of paper or
// orientation.
void UseWholePrintableArea(QPrinter& printer);
// Whether a printer writes a PDF file rather than going to a printer of the system.
bool IsPdfPrinter(const QPrinter& printer);

// The locale and the program's printer on Qt, installed while the object lives. The program's
// printer starts as the system's default printer; with no printer installed it is a PDF file,
// which, like any printer here, lets its orientation be chosen.
class QtPrintServices final : public fw::PrintServices {
  public:
    QtPrintServices();
    // With a printer of the caller's choice in place of the system's default.
    explicit QtPrintServices(std::unique_ptr<QPrinter> printer);
    ~QtPrintServices() override;
    QtPrintServices(const QtPrintServices&) = delete;
    QtPrintServices& operator=(const QtPrintServices&) = delete;

    // The installed instance, or null when none lives.
    static QtPrintServices* Current();

    bool LocaleUsesInches() override;
    bool PrinterHasOrientation() override;
    void SetPrinterLandscape(bool landscape) override;

    QPrinter& Printer() { return *m_printer; }
    // Makes the printer the program's, replacing the previous one.
    void SelectPrinter(std::unique_ptr<QPrinter> printer);
    // Whether a job can go to the printer without asking the user anything: a printer of the
    // system, or a PDF file that already has its name.
    bool CanPrintDirectly() const;

  private:
    std::unique_ptr<QPrinter> m_printer;
    fw::PrintServices* m_previous = nullptr;
    QtPrintServices* m_previousQt = nullptr;
};

}  // namespace qtp
