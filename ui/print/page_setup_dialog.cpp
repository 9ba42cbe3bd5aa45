/*
 * Lets the user choose printer, paper, orientation and margins, and checks the combination as it
 * changes. Changes in the controls end in UpdateSample, which repaints the sample page and enables
 * OK only while the margins leave room for the chart. SetPrinter and SetMargins load values with
 * the controls' signals blocked, so loading does not count as a user's change; a switch of
 * orientation by the user goes through OnOrientationChanged, which turns the margins.
 * CreateChosenPrinter then builds a printer from the choices.
 */
#include "ui/print/page_setup_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/qt/painter_dc.h"
#include "platform/qt/qt_print_services.h"
#include "ui/modal_runner.h"
#include "views/page_margins.h"

namespace {

constexpr fw::Color kBlack = fw::Rgb(0, 0, 0);
constexpr fw::Color kWhite = fw::Rgb(255, 255, 255);
constexpr fw::Color kShadow = fw::Rgb(128, 128, 128);
constexpr fw::Color kMarginLine = fw::Rgb(192, 192, 192);

// The a and b of the last whole-page sample; one pair for the whole program.
int g_nAxisInset = 0;
int g_nAxisLift = 0;

// Papers a PDF file offers, the usual office sizes first.
const QPageSize::PageSizeId kPdfPapers[] = {
    QPageSize::A4, QPageSize::Letter, QPageSize::Legal,     QPageSize::A3,
    QPageSize::A5, QPageSize::B5,     QPageSize::Executive, QPageSize::Tabloid,
};

// The right and bottom of the rectangle lie one past its last pixel, so the lines run one pixel
// further in: a rectangle from 0 to 10 gets its edges at 0 and 9.
void DrawFrame(fw::DeviceContext& dc, const fw::Rect& r, fw::Color color) {
    fw::ScopedPen pen(dc, fw::Pen{color, 0});
    dc.MoveTo(r.left, r.top);
    dc.LineTo(r.right - 1, r.top);
    dc.LineTo(r.right - 1, r.bottom - 1);
    dc.LineTo(r.left, r.bottom - 1);
    dc.LineTo(r.left, r.top);
}

// What the dialog draws for a part the hook leaves to it: the paper with its shadow and the
// margin lines. Sample text is never drawn: the hook always draws that area itself.
void DrawDefaultPart(fw::DeviceContext& dc, CChartPageSetupDlg::PagePart part, const fw::Rect& r) {
    switch (part) {
        case CChartPageSetupDlg::PagePart::FullPage:
            // The shadow goes first, shifted by 3 pixels; the white page then covers all of it but
            // a strip along the right and bottom edges.
            dc.FillSolidRect({r.left + 3, r.top + 3, r.right + 3, r.bottom + 3}, kShadow);
            dc.FillSolidRect(r, kWhite);
            DrawFrame(dc, r, kBlack);
            break;
        case CChartPageSetupDlg::PagePart::Margins:
            DrawFrame(dc, r, kMarginLine);
            break;
        case CChartPageSetupDlg::PagePart::GreekText:
            break;
    }
}

// The small picture of the page, drawn through the program's device context.
class SamplePage final : public QWidget {
  public:
    explicit SamplePage(CChartPageSetupDlg& dialog, QWidget* parent)
        : QWidget(parent), m_dialog(dialog) {
        setObjectName(QStringLiteral("samplePage"));
        setFixedSize(150, 150);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const fw::Rect box{0, 0, width(), height()};
        qtp::PainterDC dc(painter, box);
        // Worked out anew at each painting from the controls' present values, so the widget keeps
        // no copy that could go stale.
        const CChartPageSetupDlg::SampleLayout layout = m_dialog.LayOutSample(box);
        // The whole page must come first: its white fill would cover the other parts, and its hook
        // call stores the axis insets that the sample text part reads.
        const std::pair<CChartPageSetupDlg::PagePart, fw::Rect> parts[] = {
            {CChartPageSetupDlg::PagePart::FullPage, layout.page},
            {CChartPageSetupDlg::PagePart::Margins, layout.inside},
            {CChartPageSetupDlg::PagePart::GreekText, layout.inside},
        };
        for (const auto& [part, rect] : parts) {
            // An empty rectangle means there is nothing to draw for this part. Margins that meet
            // or cross empty only the inside, so the bare paper still shows.
            if (rect.IsEmpty()) {
                continue;
            }
            if (CChartPageSetupDlg::OnDrawPage(&dc, part, rect) == 0) {
                DrawDefaultPart(dc, part, rect);
            }
        }
    }

  private:
    CChartPageSetupDlg& m_dialog;
};

// Leaves range, decimals and step to SetMargins, because they depend on the unit.
QDoubleSpinBox* MarginSpin(QWidget* parent, const char* name) {
    auto* spin = new QDoubleSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    return spin;
}

}  // namespace

const QString& CChartPageSetupDlg::PdfFileName() {
    // Translated on the first call and kept from then on, so a translator installed later does not
    // change it.
    static const QString name = tr("PDF file");
    return name;
}

CChartPageSetupDlg::CChartPageSetupDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Page Setup"));
    setModal(true);

    m_pPrinter = new QComboBox(this);
    m_pPrinter->setObjectName(QStringLiteral("printer"));
    for (const QString& name : QPrinterInfo::availablePrinterNames()) {
        m_pPrinter->addItem(name, name);
    }
    // Must stay the last entry, because SetPrinter takes the last index for a PDF file. It carries
    // an empty name as its data, and that is how FillPapers and CreateChosenPrinter are told that
    // no real printer is chosen.
    m_pPrinter->addItem(PdfFileName(), QString());

    m_pPaper = new QComboBox(this);
    m_pPaper->setObjectName(QStringLiteral("paper"));

    m_pPortrait = new QRadioButton(tr("P&ortrait"), this);
    m_pPortrait->setObjectName(QStringLiteral("portrait"));
    m_pLandscape = new QRadioButton(tr("L&andscape"), this);
    m_pLandscape->setObjectName(QStringLiteral("landscape"));
    m_pOrientation = new QButtonGroup(this);
    m_pOrientation->addButton(m_pPortrait);
    m_pOrientation->addButton(m_pLandscape);
    m_pPortrait->setChecked(true);

    m_pLeft = MarginSpin(this, "left");
    m_pTop = MarginSpin(this, "top");
    m_pRight = MarginSpin(this, "right");
    m_pBottom = MarginSpin(this, "bottom");

    m_pSample = new SamplePage(*this, this);
    m_pNoRoom = new QLabel(tr("The margins leave no room for the chart: the page "
                              "would print blank."),
                           this);
    m_pNoRoom->setObjectName(QStringLiteral("noRoom"));
    m_pNoRoom->setWordWrap(true);
    m_pNoRoom->setMaximumWidth(180);
    m_pNoRoom->setVisible(false);

    auto* printerBox = new QGroupBox(tr("Printer"), this);
    auto* printerForm = new QFormLayout(printerBox);
    printerForm->addRow(tr("&Name:"), m_pPrinter);
    printerForm->addRow(tr("Si&ze:"), m_pPaper);

    auto* orientationBox = new QGroupBox(tr("Orientation"), this);
    auto* orientationLayout = new QVBoxLayout(orientationBox);
    orientationLayout->addWidget(m_pPortrait);
    orientationLayout->addWidget(m_pLandscape);

    m_pMarginBox = new QGroupBox(this);
    auto* marginGrid = new QGridLayout(m_pMarginBox);
    const std::pair<const char*, QDoubleSpinBox*> margins[] = {{QT_TR_NOOP("&Left:"), m_pLeft},
                                                               {QT_TR_NOOP("&Right:"), m_pRight},
                                                               {QT_TR_NOOP("&Top:"), m_pTop},
                                                               {QT_TR_NOOP("&Bottom:"), m_pBottom}};
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(tr(margins[i].first), m_pMarginBox);
        label->setBuddy(margins[i].second);
        // Two pairs of label and field share a row: Top, with i = 2, lands in row 1 at columns 0
        // and 1, and Bottom beside it at columns 2 and 3.
        marginGrid->addWidget(label, i / 2, (i % 2) * 2);
        marginGrid->addWidget(margins[i].second, i / 2, (i % 2) * 2 + 1);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_pOk = buttons->button(QDialogButtonBox::Ok);
    // The slot is virtual, so the OK button arrives in this class's accept(), which checks the
    // room once more.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* lower = new QHBoxLayout;
    lower->addWidget(orientationBox);
    lower->addWidget(m_pMarginBox, 1);
    auto* layout = new QVBoxLayout(this);
    auto* upper = new QHBoxLayout;
    upper->addStretch(1);
    upper->addWidget(m_pSample);
    upper->addWidget(m_pNoRoom);
    upper->addStretch(1);
    layout->addLayout(upper);
    layout->addWidget(printerBox);
    layout->addLayout(lower);
    layout->addWidget(buttons);

    // Both calls end in UpdateSample, so the controls, the notice and the OK button must exist by
    // now. The paper list is still empty during the first call, and GetPageSize answers A4 until
    // the second one fills it.
    SetMargins(fw::Rect{}, false);
    FillPapers(QPageSize(QPageSize::A4));

    // GetPageSize returns a copy from the old list, so the paper to keep survives while FillPapers
    // replaces that list.
    connect(m_pPrinter, &QComboBox::currentIndexChanged, this,
            [this] { FillPapers(GetPageSize()); });
    connect(m_pPaper, &QComboBox::currentIndexChanged, this, [this] { UpdateSample(); });
    // Listening to one button is enough: the two exclude each other, so a switch either way
    // toggles Landscape.
    connect(m_pLandscape, &QRadioButton::toggled, this,
            [this](bool landscape) { OnOrientationChanged(landscape); });
    for (QDoubleSpinBox* spin : {m_pLeft, m_pTop, m_pRight, m_pBottom}) {
        connect(spin, &QDoubleSpinBox::valueChanged, this, [this] { UpdateSample(); });
    }
}

CChartPageSetupDlg::~CChartPageSetupDlg() = default;

void CChartPageSetupDlg::FillPapers(const QPageSize& keep) {
    const QString name = GetPrinterName();
    m_papers =
        name.isEmpty() ? QList<QPageSize>() : QPrinterInfo::printerInfo(name).supportedPageSizes();
    // A PDF file and a printer that reports no sizes both get the fixed list, so the box is not
    // left empty.
    if (m_papers.isEmpty()) {
        for (QPageSize::PageSizeId id : kPdfPapers) {
            m_papers.append(QPageSize(id));
        }
    }
    // Compares the dimensions and not the names, so the same paper is found again under another
    // printer's name for it.
    const auto same = [&keep](const QPageSize& paper) { return paper.isEquivalentTo(keep); };
    // A PDF file takes any paper, so the one it had stays on offer.
    if (name.isEmpty() && keep.isValid() && std::none_of(m_papers.begin(), m_papers.end(), same)) {
        m_papers.append(keep);
    }
    // Clearing and filling move the current index, and each move would run UpdateSample on a
    // half-filled box. The one call at the end stands for them all.
    const QSignalBlocker block(m_pPaper);
    m_pPaper->clear();
    int current = 0;
    for (int i = 0; i < m_papers.size(); ++i) {
        m_pPaper->addItem(m_papers[i].name());
        // Of several papers with the same dimensions the last one wins; with no match the first
        // paper in the list is chosen.
        if (same(m_papers[i])) {
            current = i;
        }
    }
    m_pPaper->setCurrentIndex(current);
    UpdateSample();
}

void CChartPageSetupDlg::SetPrinter(const QPrinter& printer) {
    // Starts at the PDF entry and stays there when the printer's name is not in the list, for
    // instance because it is no longer installed.
    int index = m_pPrinter->count() - 1;
    if (!qtp::IsPdfPrinter(printer)) {
        const int found = m_pPrinter->findData(printer.printerName());
        if (found >= 0) {
            index = found;
        }
    }
    {
        // Unblocked, the change would refill the papers around the old choice before the printer's
        // own paper is known.
        const QSignalBlocker block(m_pPrinter);
        m_pPrinter->setCurrentIndex(index);
    }
    // Needs the printer box to be set already, since FillPapers reads the name from it.
    FillPapers(printer.pageLayout().pageSize());
    // The margins describe the page as it stands now; showing the printer's orientation does
    // not turn them.
    const bool landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    {
        const QSignalBlocker block(m_pLandscape);
        // An exclusive group does not let its checked button be unchecked directly. Going back to
        // portrait therefore takes effect through the second call, which checks the other button.
        m_pLandscape->setChecked(landscape);
        m_pPortrait->setChecked(!landscape);
    }
    // Set by hand because the blocked signal did not reach OnOrientationChanged. With a stale
    // value the user's next switch would look like no change, and the margins would not turn.
    m_bShownLandscape = landscape;
    UpdateSample();
}

void CChartPageSetupDlg::SetMargins(const fw::Rect& margins, bool inches) {
    m_bInches = inches;
    m_pMarginBox->setTitle(inches ? tr("Margins (inches)") : tr("Margins (millimeters)"));
    const std::pair<QDoubleSpinBox*, int> values[] = {{m_pLeft, margins.left},
                                                      {m_pTop, margins.top},
                                                      {m_pRight, margins.right},
                                                      {m_pBottom, margins.bottom}};
    for (const auto& [spin, value] : values) {
        // Otherwise the first field's change would run the room check while the other fields still
        // hold values in the old unit.
        const QSignalBlocker block(spin);
        // Thousandths of an inch and hundredths of a millimetre both keep every stored digit.
        spin->setDecimals(inches ? 3 : 2);
        spin->setSingleStep(inches ? 0.1 : 1.0);
        // The value is rounded to the decimals and clamped to the range in force, so both are set
        // before it. With the two decimals of millimetres still in place, 1.128 inches would
        // become 1.13.
        spin->setRange(0.0, inches ? 20.0 : 500.0);
        spin->setValue(MarginInUnits(value, inches));
    }
    UpdateSample();
}

// The result holds four distances from the paper's edges, not the corners of a rectangle. It is in
// the same whole units that SetMargins takes, converted by the unit the fields show now.
fw::Rect CChartPageSetupDlg::GetMargins() const {
    const bool inches = m_bInches;
    const auto stored = [inches](const QDoubleSpinBox* spin) {
        return StoredMargin(spin->value(), inches);
    };
    return {stored(m_pLeft), stored(m_pTop), stored(m_pRight), stored(m_pBottom)};
}

bool CChartPageSetupDlg::IsLandscape() const {
    return m_pLandscape->isChecked();
}

QString CChartPageSetupDlg::GetPrinterName() const {
    return m_pPrinter->currentData().toString();
}

QPageSize CChartPageSetupDlg::GetPageSize() const {
    const int index = m_pPaper->currentIndex();
    // The fallback covers a box with no current entry and the time before the paper list is
    // filled.
    return index >= 0 && index < m_papers.size() ? m_papers[index] : QPageSize(QPageSize::A4);
}

std::unique_ptr<QPrinter> CChartPageSetupDlg::CreateChosenPrinter() const {
    std::unique_ptr<QPrinter> printer = qtp::CreatePrinter(GetPrinterName());
    // Paper and orientation are set before the printable area is asked for, because that area
    // depends on them. Each call makes a new printer, which the caller owns.
    printer->setPageSize(GetPageSize());
    printer->setPageOrientation(IsLandscape() ? QPageLayout::Landscape : QPageLayout::Portrait);
    qtp::UseWholePrintableArea(*printer);
    return printer;
}

int CChartPageSetupDlg::DoModal() {
    return RunModal(*this);
}

void CChartPageSetupDlg::OnOrientationChanged(bool landscape) {
    // Turns the margins only when the orientation differs from the one they are stated for, so a
    // repeated signal cannot turn them twice.
    if (landscape != m_bShownLandscape) {
        const fw::Rect now = GetMargins();
        m_bShownLandscape = landscape;
        SetMargins(landscape ? TurnMarginsToLandscape(now) : TurnMarginsToPortrait(now), m_bInches);
    }
    UpdateSample();
}

void CChartPageSetupDlg::UpdateSample() {
    if (m_pSample != nullptr) {
        // Only schedules a painting, so several changes in a row can end in a single one.
        m_pSample->update();
    }
    const bool room = HasRoomForChart();
    if (m_pNoRoom != nullptr) {
        m_pNoRoom->setVisible(!room);
    }
    // Margins that leave no room would make every page blank: they are not taken.
    if (m_pOk != nullptr) {
        m_pOk->setEnabled(room);
    }
}

void CChartPageSetupDlg::accept() {
    // A modal runner can call accept() without the OK button, so its disabled state alone is not
    // enough. With no room the call does nothing and the dialog stays open.
    if (HasRoomForChart()) {
        QDialog::accept();
    }
}

bool CChartPageSetupDlg::HasRoomForChart() const {
    QSizeF paper = GetPageSize().size(QPageSize::Millimeter);
    // The paper's size does not know the chosen orientation, so landscape swaps its sides: A4 goes
    // from 210 by 297 to 297 by 210 millimetres.
    if (IsLandscape()) {
        paper.transpose();
    }
    return MarginsLeaveChartRoom(paper.width(), paper.height(), GetMargins(), m_bInches);
}

CChartPageSetupDlg::SampleLayout CChartPageSetupDlg::LayOutSample(const fw::Rect& box) const {
    QSizeF paper = GetPageSize().size(QPageSize::Millimeter);
    if (IsLandscape()) {
        paper.transpose();
    }
    SampleLayout layout;
    // Spares 4 pixels at each end of the paper's longer side, enough for the 3-pixel shadow.
    const int room = std::min(box.Width(), box.Height()) - 8;
    if (room <= 0 || paper.width() <= 0 || paper.height() <= 0) {
        return layout;
    }
    // Pixels per millimetre, chosen so that the longer side fills the room. For upright A4 in a
    // box of 150 pixels the room is 142 and the scale about 0.478; the page becomes 100 pixels
    // wide and its left edge lies at 25.
    const double scale = room / std::max(paper.width(), paper.height());
    const int w = static_cast<int>(paper.width() * scale);
    const int h = static_cast<int>(paper.height() * scale);
    const int left = box.left + (box.Width() - w) / 2;
    const int top = box.top + (box.Height() - h) / 2;
    layout.page = {left, top, left + w, top + h};

    const double perUnit = MillimetresPerMarginUnit(m_bInches) * scale;
    const fw::Rect m = GetMargins();
    // Adding a half rounds to the nearest pixel, which holds because the fields allow no negative
    // margin. At 0.478 pixels per millimetre a margin of 20 millimetres gives 9.56 and is drawn 10
    // pixels in.
    const auto px = [perUnit](int margin) { return static_cast<int>(margin * perUnit + 0.5); };
    fw::Rect inside{left + px(m.left), top + px(m.top), left + w - px(m.right),
                    top + h - px(m.bottom)};
    // Margins that meet or cross leave the inside empty while the page stays. This governs only
    // the drawing; whether OK is enabled is decided by HasRoomForChart from the real measures.
    if (inside.Width() > 0 && inside.Height() > 0) {
        layout.inside = inside;
    }
    return layout;
}

int CChartPageSetupDlg::AxisInset() {
    return g_nAxisInset;
}

int CChartPageSetupDlg::AxisLift() {
    return g_nAxisLift;
}

// Returns 1 when it has drawn the part itself and 0 when the caller should draw the default.
int CChartPageSetupDlg::OnDrawPage(fw::DeviceContext* pDC, PagePart part, const fw::Rect& rect) {
    switch (part) {
        case PagePart::FullPage: {
            const int m = std::min(rect.Width(), rect.Height());
            // Takes 4.8 and 2.4 percent of the page's shorter side, rounded up by adding 999
            // before the division. A side of 100 pixels gives 5799 / 1000 = 5 and 3399 / 1000 = 3.
            // The page itself is left to the caller.
            g_nAxisInset = (48 * m + 999) / 1000;
            g_nAxisLift = (24 * m + 999) / 1000;
            return 0;
        }
        case PagePart::GreekText: {
            // These come from the latest whole-page call, so that call has to precede this one for
            // the same page.
            const int a = g_nAxisInset;
            const int b = g_nAxisLift;
            const int l = rect.left;
            const int t = rect.top;
            const int r = rect.right;
            const int btm = rect.bottom;
            fw::ScopedPen pen(*pDC, fw::Pen{kBlack, 0});
            // One stroke makes both axes: down the left, then along the bottom to the right. In a
            // rectangle from (35, 14) to (115, 136) with insets 5 and 3 they run at x = 40 and y =
            // 133.
            pDC->MoveTo(l + a, t);
            pDC->LineTo(l + a, btm - b);
            pDC->LineTo(r + 1, btm - b);
            const int mx = l + (r - l) / 2;
            // The curve starts two lifts above the horizontal axis, at y = 127 in that example.
            // Both control points lie at the middle, level with the start and the end, so the
            // curve leaves and arrives flat and rises in an S shape to the top right.
            pDC->MoveTo(l + a, btm - 3 * b);
            pDC->PolyBezierTo({mx, btm - 3 * b}, {mx, t}, {r + 1, t});
            return 1;
        }
        case PagePart::Margins:
            return 0;
    }
    return 0;
}
