#include "ui/print/print_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>
#include <memory>
#include <utility>

#include "framework/services.h"
#include "framework/view.h"
#include "platform/qt/paper_setting.h"
#include "platform/qt/printer_page.h"
#include "platform/qt/qt_print_services.h"
#include "ui/modal_runner.h"
#include "ui/print/page_setup_dialog.h"
#include "ui/print/print_preview_window.h"

namespace {

// The main window the view lives in: the owner of the view's dialogs.
QWidget* OwnerWindow(fw::ViewHost* host) {
    if (auto* widget = dynamic_cast<QWidget*>(host)) {
        return widget->window();
    }
    return QApplication::activeWindow();
}

}  // namespace

QtPrintDialogs::QtPrintDialogs() : m_previous(fw::SetPrintDialogs(this)) {}

QtPrintDialogs::~QtPrintDialogs() {
    fw::SetPrintDialogs(m_previous);
}

bool QtPrintDialogs::PageSetup(fw::View& view, fw::PageSetupChoice& choice) {
    qtp::QtPrintServices* services = qtp::QtPrintServices::Current();
    if (services == nullptr) {
        return false;
    }
    // The dialog always opens on the system's default printer, not on the one chosen last, but
    // on the paper chosen last: OK would otherwise quietly switch the paper back.
    std::unique_ptr<QPrinter> printer = qtp::CreateDefaultPrinter();
    if (!printer->isValid()) {
        return false;
    }
    printer->setPageOrientation(choice.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    qtp::UseWholePrintableArea(*printer);

    CChartPageSetupDlg dlg(OwnerWindow(view.GetHost()));
    dlg.SetPrinter(*printer);
    dlg.SetMargins(choice.margins, choice.inches);
    if (dlg.DoModal() != QDialog::Accepted) {
        return false;
    }
    services->SelectPrinter(dlg.CreateChosenPrinter());
    choice.margins = dlg.GetMargins();
    choice.landscape = dlg.IsLandscape();
    choice.inches = dlg.IsInches();
    qtp::StorePaper(dlg.GetPageSize());
    return true;
}

fw::PrintOutcome QtPrintDialogs::Print(fw::View& view) {
    qtp::QtPrintServices* services = qtp::QtPrintServices::Current();
    if (services == nullptr) {
        return fw::PrintOutcome::kUnavailable;
    }
    QPrinter& printer = services->Printer();
    printer.setDocName(QStringLiteral("Quentorix"));
    printer.setFromTo(1, 1);
    const QString fileBefore = printer.outputFileName();
    const bool asked = !services->CanPrintDirectly();
    if (asked) {
        // Without a printer that can take the job as it is, the user says where it goes: with
        // no printer installed, that is a PDF file.
        QPrintDialog dialog(&printer, OwnerWindow(view.GetHost()));
        dialog.setMinMax(1, 1);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        if (RunModal(dialog) != QDialog::Accepted) {
            return fw::PrintOutcome::kCancelled;
        }
    }
    bool printed = false;
    {
        fw::ScopedWaitCursor wait;
        printed = qtp::PrintViewPage(view, printer);
    }
    if (asked && qtp::IsPdfPrinter(printer)) {
        // A file named in the dialog is for this job only: the next one asks again rather than
        // overwriting it.
        printer.setOutputFileName(fileBefore);
    }
    return printed ? fw::PrintOutcome::kPrinted : fw::PrintOutcome::kFailed;
}

bool QtPrintDialogs::Preview(fw::View& view, std::function<void()> print) {
    qtp::QtPrintServices* services = qtp::QtPrintServices::Current();
    if (services == nullptr || !services->Printer().isValid()) {
        return false;
    }
    PrintPreviewWindow window(view, services->Printer(), std::move(print),
                              OwnerWindow(view.GetHost()));
    window.DoModal();
    return true;
}
