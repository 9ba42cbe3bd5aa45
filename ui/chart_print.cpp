#include <QApplication>
#include <QDialog>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>
#include <memory>
#include <string>

#include "framework/services.h"
#include "platform/qt/paper_setting.h"
#include "platform/qt/printer_page.h"
#include "platform/qt/qt_print_services.h"
#include "res/resources.h"
#include "ui/chart_view.h"
#include "ui/modal_runner.h"
#include "ui/page_setup_dialog.h"
#include "ui/print_preview_window.h"

namespace {

// The main window the view lives in: the owner of the view's dialogs.
QWidget* OwnerWindow(fw::ViewHost* host) {
    if (auto* widget = dynamic_cast<QWidget*>(host)) {
        return widget->window();
    }
    return QApplication::activeWindow();
}

void ShowFailure(const std::string& text) {
    fw::GetServices().messageBoxes->Show(text, fw::MB_OK | fw::MB_ICONEXCLAMATION);
}

}  // namespace

void CQuentorixView::OnPagePrinterSetup() {
    qtp::QtPrintServices* services = qtp::QtPrintServices::Current();
    if (services == nullptr) {
        return;
    }
    // The dialog always opens on the system's default printer, not on the one chosen last, but
    // on the paper chosen last: OK would otherwise quietly switch the paper back.
    std::unique_ptr<QPrinter> printer = qtp::CreateDefaultPrinter();
    if (!printer->isValid()) {
        return;
    }
    printer->setPageOrientation(m_bLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    qtp::UseWholePrintableArea(*printer);

    CChartPageSetupDlg dlg(OwnerWindow(GetHost()));
    dlg.SetPrinter(*printer);
    dlg.SetMargins(m_rectMargins, m_bInches);
    if (dlg.DoModal() != QDialog::Accepted) {
        return;
    }
    services->SelectPrinter(dlg.CreateChosenPrinter());
    m_rectMargins = dlg.GetMargins();
    m_bLandscape = dlg.IsLandscape();
    m_bInches = dlg.IsInches();
    SavePageSetup();
    qtp::StorePaper(dlg.GetPageSize());
}

void CQuentorixView::OnFilePrint() {
    qtp::QtPrintServices* services = qtp::QtPrintServices::Current();
    if (services == nullptr) {
        ShowFailure(res::String(res::IDS_COMMAND_FAILED));
        return;
    }
    QPrinter& printer = services->Printer();
    printer.setDocName(QStringLiteral("Quentorix"));
    printer.setFromTo(1, 1);
    const QString fileBefore = printer.outputFileName();
    const bool asked = !services->CanPrintDirectly();
    if (asked) {
        // Without a printer that can take the job as it is, the user says where it goes: with
        // no printer installed, that is a PDF file.
        QPrintDialog dialog(&printer, OwnerWindow(GetHost()));
        dialog.setMinMax(1, 1);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        if (RunModal(dialog) != QDialog::Accepted) {
            return;
        }
    }
    bool printed = false;
    {
        fw::ScopedWaitCursor wait;
        printed = qtp::PrintViewPage(*this, printer);
    }
    if (asked && qtp::IsPdfPrinter(printer)) {
        // A file named in the dialog is for this job only: the next one asks again rather than
        // overwriting it.
        printer.setOutputFileName(fileBefore);
    }
    if (!printed) {
        ShowFailure("Could not start the print job.");
    }
}

void CQuentorixView::OnFilePrintPreview() {
    qtp::QtPrintServices* services = qtp::QtPrintServices::Current();
    if (services == nullptr || !services->Printer().isValid()) {
        ShowFailure(res::String(res::IDS_COMMAND_FAILED));
        return;
    }
    PrintPreviewWindow window(
        *this, services->Printer(), [this] { OnFilePrint(); }, OwnerWindow(GetHost()));
    window.DoModal();
}
