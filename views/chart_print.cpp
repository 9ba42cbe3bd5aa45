/*
 * Runs the chart's page set-up, print and preview commands through the framework's dialogs and
 * shows a message box when one cannot be carried out.
 */
#include <string>

#include "framework/print_services.h"
#include "framework/services.h"
#include "framework/translate.h"
#include "res/resources.h"
#include "views/chart_view.h"

namespace {

void ShowFailure(const std::string& text) {
    fw::GetServices().messageBoxes->Show(text, fw::MB_OK | fw::MB_ICONEXCLAMATION);
}

}  // namespace

void CQuentorixView::OnPagePrinterSetup() {
    // The dialog works on a copy, so a refused set-up leaves the view's values alone. All three
    // are taken over before SavePageSetup, which needs the orientation to store landscape margins
    // as portrait ones.
    fw::PageSetupChoice choice{m_rectMargins, m_bLandscape, m_bInches};
    if (!fw::GetPrintDialogs().PageSetup(*this, choice)) {
        return;
    }
    m_rectMargins = choice.margins;
    m_bLandscape = choice.landscape;
    m_bInches = choice.inches;
    SavePageSetup();
}

void CQuentorixView::OnFilePrint() {
    switch (fw::GetPrintDialogs().Print(*this)) {
        case fw::PrintOutcome::kUnavailable:
            ShowFailure(res::String(res::IDS_COMMAND_FAILED));
            break;
        case fw::PrintOutcome::kFailed:
            ShowFailure(QX_TR_CP1252("views", "Could not start the print job."));
            break;
        case fw::PrintOutcome::kPrinted:
        case fw::PrintOutcome::kCancelled:
            break;
    }
}

void CQuentorixView::OnFilePrintPreview() {
    // Printing from the preview runs OnFilePrint, so its failures are reported alike.
    if (!fw::GetPrintDialogs().Preview(*this, [this] { OnFilePrint(); })) {
        ShowFailure(res::String(res::IDS_COMMAND_FAILED));
    }
}
