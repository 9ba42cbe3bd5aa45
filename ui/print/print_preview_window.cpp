/*
 * Shows a view's page in a modal window: a QPrintPreviewWidget under a fixed bar of four buttons.
 * The widget asks for its page through paintRequested, and the constructor answers that with
 * PrintViewPage on the view it was given, so view and printer must outlive the window. The Print
 * button prints nothing itself: it sets a flag and closes the window, and DoModal runs the print
 * callback once the modal loop has ended.
 */
#include "ui/print/print_preview_window.h"

#include <QFontMetrics>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "framework/view.h"
#include "platform/qt/printer_page.h"
#include "ui/modal_runner.h"

namespace {

// The button bar's measures in dialog units of its font.
constexpr int kBarWidth = 188;
constexpr int kBarHeight = 16;
constexpr int kButtonWidth = 44;
constexpr int kButtonHeight = 12;
constexpr int kButtonTop = 2;

// Multiplies before dividing, so that rounding down happens once: 44 units at an average width of
// 7 give 308 / 4 = 77 pixels, where 7 / 4 first would give 44.
int UnitsAcross(const QFontMetrics& metrics, int units) {
    return units * metrics.averageCharWidth() / 4;
}
int UnitsDown(const QFontMetrics& metrics, int units) {
    return units * metrics.height() / 8;
}

}  // namespace

PrintPreviewWindow::PrintPreviewWindow(fw::View& view, QPrinter& printer,
                                       std::function<void()> onPrint, QWidget* parent)
    : QDialog(parent), m_view(view), m_fnPrint(std::move(onPrint)) {
    setWindowTitle(tr("Print Preview"));
    setModal(true);

    const QFontMetrics metrics(font());
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("previewBar"));
    bar->setFixedSize(UnitsAcross(metrics, kBarWidth), UnitsDown(metrics, kBarHeight));

    m_pPreview = new QPrintPreviewWidget(&printer, this);
    m_pPreview->setObjectName(QStringLiteral("preview"));
    connect(m_pPreview, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* target) { qtp::PrintViewPage(m_view, *target); });

    // The buttons are placed by hand, 46 units apart: 44 of width and a gap of 2. The last one
    // ends at 184 of the bar's 188 units.
    const struct {
        const char* text;
        const char* name;
        int x;
    } buttons[] = {{QT_TR_NOOP("&Print"), "print", 2},
                   {QT_TR_NOOP("Zoom &In"), "zoomIn", 48},
                   {QT_TR_NOOP("Zoom &Out"), "zoomOut", 94},
                   {QT_TR_NOOP("&Close"), "close", 140}};
    for (const auto& b : buttons) {
        QPushButton* button = new QPushButton(tr(b.text), bar);
        button->setObjectName(QString::fromLatin1(b.name));
        // Push buttons in a QDialog are auto-default, so without this Enter could press one of
        // them, Print included.
        button->setAutoDefault(false);
        button->setGeometry(UnitsAcross(metrics, b.x), UnitsDown(metrics, kButtonTop),
                            UnitsAcross(metrics, kButtonWidth), UnitsDown(metrics, kButtonHeight));
        const QString name = button->objectName();
        if (name == QLatin1String("print")) {
            connect(button, &QPushButton::clicked, this, [this] {
                m_bPrintChosen = true;
                accept();
            });
        } else if (name == QLatin1String("zoomIn")) {
            connect(button, &QPushButton::clicked, m_pPreview, [this] { m_pPreview->zoomIn(); });
        } else if (name == QLatin1String("zoomOut")) {
            connect(button, &QPushButton::clicked, m_pPreview, [this] { m_pPreview->zoomOut(); });
        } else {
            connect(button, &QPushButton::clicked, this, &QDialog::reject);
        }
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_pPreview, 1);
    // The preview stands where the main window is, as large as it, so it fits the screen.
    if (parent != nullptr) {
        setGeometry(parent->window()->geometry());
    } else {
        resize(700, 800);
    }
}

PrintPreviewWindow::~PrintPreviewWindow() = default;

int PrintPreviewWindow::DoModal() {
    // Cleared for each run, or a window shown again and closed with Close would print because of
    // the earlier choice.
    m_bPrintChosen = false;
    m_pPreview->updatePreview();
    const int result = RunModal(*this);
    // The callback may be empty, and calling an empty std::function throws.
    if (m_bPrintChosen && m_fnPrint) {
        m_fnPrint();
    }
    return result;
}
