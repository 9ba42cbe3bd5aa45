#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <functional>

class QPrinter;
class QPrintPreviewWidget;

namespace fw {
class View;
}

// The print preview of the chart: the printed page as the program's printer would print it,
// under a bar of four buttons. The chart is always one page, so there is no page turning.
class PrintPreviewWindow final : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(PrintPreviewWindow)

  public:
    // Shows the view's printed page on the printer. onPrint runs after the window has closed
    // when its Print button was chosen.
    PrintPreviewWindow(fw::View& view, QPrinter& printer, std::function<void()> onPrint,
                       QWidget* parent = nullptr);
    ~PrintPreviewWindow() override;

    QPrintPreviewWidget* Preview() const { return m_pPreview; }
    // Shows the window modally; when Print was chosen, then prints. Returns the dialog's result.
    int DoModal();

  private:
    fw::View& m_view;
    QPrintPreviewWidget* m_pPreview = nullptr;
    std::function<void()> m_fnPrint;
    bool m_bPrintChosen = false;
};
