#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <memory>

#include "framework/device_context.h"
#include "framework/geometry.h"

class QButtonGroup;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPrinter;
class QPushButton;
class QRadioButton;

// The page set-up of the chart: printer (an installed one or a PDF file), paper, orientation and
// the four margins of the page in the user's unit, with a sample page that shows the chart's
// place on the paper.
class CChartPageSetupDlg final : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(CChartPageSetupDlg)

  public:
    // The parts of the sample page, in the order they are drawn.
    enum class PagePart { FullPage, Margins, GreekText };

    // The name the printer list gives to writing a PDF file.
    static const QString& PdfFileName();

    explicit CChartPageSetupDlg(QWidget* parent = nullptr);
    ~CChartPageSetupDlg() override;

    // Opens on this printer with its paper and orientation.
    void SetPrinter(const QPrinter& printer);
    // Margins of the page as oriented, in thousandths of an inch or hundredths of a millimetre.
    void SetMargins(const fw::Rect& margins, bool inches);

    fw::Rect GetMargins() const;
    bool IsInches() const { return m_bInches; }
    bool IsLandscape() const;
    // The installed printer chosen, empty for a PDF file.
    QString GetPrinterName() const;
    QPageSize GetPageSize() const;
    // A printer as chosen: the printer with its paper and orientation.
    std::unique_ptr<QPrinter> CreateChosenPrinter() const;

    // Whether the paper less the margins leaves the chart any room. The dialog says so beside
    // the sample page while it does not, and refuses OK.
    bool HasRoomForChart() const;
    void accept() override;

    // Runs the dialog modally; returns QDialog::Accepted for OK.
    int DoModal();

    // Draws a part of the sample page inside rect; returns 1 when it drew the part itself, 0 to
    // have the dialog draw it as usual.
    static int OnDrawPage(fw::DeviceContext* pDC, PagePart part, const fw::Rect& rect);
    // The lengths the whole page's sample gives the chart's axes: a from the left edge of the
    // area inside the margins, b from its bottom; both kept from one sample to the next.
    static int AxisInset();
    static int AxisLift();

    // The sample page laid out in a box: the paper and the area inside the margins.
    struct SampleLayout {
        fw::Rect page;
        fw::Rect inside;
    };
    SampleLayout LayOutSample(const fw::Rect& box) const;

  private:
    void FillPapers(const QPageSize& keep);
    void OnOrientationChanged(bool landscape);
    void UpdateSample();

    bool m_bInches = false;
    QList<QPageSize> m_papers;
    bool m_bShownLandscape = false;
    QComboBox* m_pPrinter = nullptr;
    QComboBox* m_pPaper = nullptr;
    QRadioButton* m_pPortrait = nullptr;
    QRadioButton* m_pLandscape = nullptr;
    QButtonGroup* m_pOrientation = nullptr;
    QGroupBox* m_pMarginBox = nullptr;
    QDoubleSpinBox* m_pLeft = nullptr;
    QDoubleSpinBox* m_pTop = nullptr;
    QDoubleSpinBox* m_pRight = nullptr;
    QDoubleSpinBox* m_pBottom = nullptr;
    QWidget* m_pSample = nullptr;
    QLabel* m_pNoRoom = nullptr;
    QPushButton* m_pOk = nullptr;
};
