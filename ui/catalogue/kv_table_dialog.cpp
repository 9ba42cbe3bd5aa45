/*
 * Edits one Kv table and shows its chart while it is typed. The widgets hold the only copy of the
 * table: Draft reads them into a draft with decimal points, and Check has that draft read into a
 * catalogue, which decides the OK button, the message and the preview. Typing reaches Check
 * through signals, while code that changes rows itself has to call it afterwards. The preview is a
 * private document with its own chart, so the program's document is not touched before the
 * dialog's caller takes the draft.
 */
#include "ui/catalogue/kv_table_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "document/quentorix_doc.h"
#include "platform/qt/image_view_host.h"
#include "platform/qt/view_render.h"
#include "views/chart_view.h"

namespace {

constexpr int kPreviewWidth = 320;
constexpr int kPreviewHeight = 240;

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A cell as the locale writes it, and back with a point.
QString Localized(const std::string& text) {
    QString shown = FromUtf8(text);
    // In a locale with a decimal comma "2.5" shows as "2,5".
    return shown.replace('.', QLocale().decimalPoint());
}
// The reverse of Localized: "2,5" becomes "2.5" where the comma is the decimal separator. A point
// typed in such a locale stays a point, so both spellings give the same number.
std::string Pointed(const QString& text) {
    QString plain = text.trimmed();
    const QString separator = QLocale().decimalPoint();
    if (separator != QStringLiteral(".")) {
        plain.replace(separator, QStringLiteral("."));
    }
    return plain.toStdString();
}

}  // namespace

CKvTableDialog::CKvTableDialog(const doc::KvTableDraft& draft, QWidget* parent)
    : QDialog(parent),
      m_pPreviewDoc(std::make_unique<doc::CQuentorixDoc>()),
      m_pPreviewHost(std::make_unique<qtp::ImageViewHost>(kPreviewWidth, kPreviewHeight)),
      m_pPreviewChart(std::make_unique<CQuentorixView>()) {
    setWindowTitle(tr("Kv Table"));
    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* form = new QFormLayout;
    m_pManufacturer = new QLineEdit(FromUtf8(draft.manufacturer), this);
    m_pType = new QLineEdit(FromUtf8(draft.type), this);
    m_pSize = new QLineEdit(FromUtf8(draft.size), this);
    m_pSource = new QLineEdit(FromUtf8(draft.source), this);
    m_pSize->setPlaceholderText(tr("without DN, such as 15"));
    m_pSource->setPlaceholderText(tr("data sheet, edition, page"));
    form->addRow(tr("&Manufacturer:"), m_pManufacturer);
    form->addRow(tr("&Type:"), m_pType);
    form->addRow(tr("&Size:"), m_pSize);
    form->addRow(tr("S&ource:"), m_pSource);
    left->addLayout(form);
    m_pTable = new QTableWidget(0, 2, this);
    m_pTable->setHorizontalHeaderLabels({tr("Position"), tr("Kv")});
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    // The filter sees the table's key presses before the table does, which lets eventFilter take
    // over Paste.
    m_pTable->installEventFilter(this);
    left->addWidget(m_pTable, 1);
    auto* rowButtons = new QHBoxLayout;
    auto* add = new QPushButton(tr("&Add Row"), this);
    auto* remove = new QPushButton(tr("&Remove Row"), this);
    auto* paste = new QPushButton(tr("&Paste Rows"), this);
    paste->setToolTip(
        tr("Rows copied from a spreadsheet: position and Kv, separated by a tab "
           "or a semicolon"));
    rowButtons->addWidget(add);
    rowButtons->addWidget(remove);
    rowButtons->addWidget(paste);
    left->addLayout(rowButtons);
    m_pMessage = new QLabel(this);
    m_pMessage->setWordWrap(true);
    m_pMessage->setStyleSheet(QStringLiteral("color: #b00000"));
    left->addWidget(m_pMessage);
    outer->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    m_pPreview = new QLabel(this);
    m_pPreview->setFixedSize(kPreviewWidth, kPreviewHeight);
    right->addWidget(m_pPreview);
    right->addStretch(1);
    m_pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    right->addWidget(m_pButtons);
    outer->addLayout(right);

    // The preview document is set up first, then the chart is attached to it and to its host, and
    // only then created and sized. All of this must come before the first Check, which renders the
    // chart.
    m_pPreviewDoc->OnNewDocument();
    m_pPreviewChart->Attach(m_pPreviewDoc.get(), m_pPreviewHost.get());
    m_pPreviewChart->OnCreate();
    m_pPreviewChart->OnSize(kPreviewWidth, kPreviewHeight);

    // Filled before the signals are connected; the single Check at the end of the constructor
    // judges the complete table.
    SetRows(draft.rows, 0);
    for (QLineEdit* field : {m_pManufacturer, m_pType, m_pSize, m_pSource}) {
        connect(field, &QLineEdit::textChanged, this, [this] { Check(); });
    }
    connect(m_pTable, &QTableWidget::itemChanged, this, [this] { Check(); });
    connect(add, &QPushButton::clicked, this, [this] {
        // The new row goes below the current one, or to the end when there is none: with row 2
        // current it becomes row 3.
        const int row =
            m_pTable->currentRow() >= 0 ? m_pTable->currentRow() + 1 : m_pTable->rowCount();
        m_pTable->insertRow(row);
        m_pTable->setCurrentCell(row, 0);
        // Inserting or removing a row does not emit itemChanged, so the check is called by hand.
        Check();
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        if (m_pTable->currentRow() >= 0) {
            m_pTable->removeRow(m_pTable->currentRow());
            Check();
        }
    });
    connect(paste, &QPushButton::clicked, this,
            [this] { PasteRows(QApplication::clipboard()->text()); });
    connect(m_pButtons, &QDialogButtonBox::accepted, this, [this] {
        if (CanAccept()) {
            accept();
        }
    });
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    Check();
}

// Detaches the chart while document and host still exist. Defined here because the header only
// forward-declares the types its unique_ptr members have to delete.
CKvTableDialog::~CKvTableDialog() {
    m_pPreviewChart->Attach(nullptr, nullptr);
}

doc::KvTableDraft CKvTableDialog::Draft() const {
    doc::KvTableDraft draft;
    draft.manufacturer = m_pManufacturer->text().trimmed().toStdString();
    draft.type = m_pType->text().trimmed().toStdString();
    draft.size = m_pSize->text().trimmed().toStdString();
    draft.source = m_pSource->text().trimmed().toStdString();
    for (int row = 0; row < m_pTable->rowCount(); ++row) {
        // A cell never filled has no item, as in a row just added, and reads as empty text. Blank
        // rows stay in the draft, so the check gets to judge them too.
        const QTableWidgetItem* position = m_pTable->item(row, 0);
        const QTableWidgetItem* kv = m_pTable->item(row, 1);
        draft.rows.emplace_back(Pointed(position != nullptr ? position->text() : QString()),
                                Pointed(kv != nullptr ? kv->text() : QString()));
    }
    return draft;
}

// The button's state is the only record of the last check's result.
bool CKvTableDialog::CanAccept() const {
    return m_pButtons->button(QDialogButtonBox::Ok)->isEnabled();
}

// The table changes only after the whole text has been parsed; on failure it stays as it was and
// the reason replaces the message.
bool CKvTableDialog::PasteRows(const QString& text) {
    std::vector<std::pair<std::string, std::string>> rows;
    std::string error;
    const QString separator = QLocale().decimalPoint();
    // The parser takes the decimal separator as a single character; a locale whose separator is
    // longer falls back to the point.
    if (!doc::ParsePastedRows(text.toStdString(),
                              separator.size() == 1 ? separator[0].toLatin1() : '.', &rows,
                              &error)) {
        m_pMessage->setText(tr("Not pasted: %1").arg(FromUtf8(error)));
        return false;
    }
    // Rows go in before the current row, or at the end without one. Three rows pasted at row 1
    // become rows 1 to 3, and the old row 1 moves to 4.
    SetRows(rows, m_pTable->rowCount() == 0 || m_pTable->currentRow() < 0 ? m_pTable->rowCount()
                                                                          : m_pTable->currentRow());
    Check();
    return true;
}

void CKvTableDialog::SetRows(const std::vector<std::pair<std::string, std::string>>& rows, int at) {
    // Without the blocker each setItem would run Check on a half-filled table. Callers therefore
    // check once themselves when the rows are in.
    const QSignalBlocker block(m_pTable);
    for (const auto& [position, kv] : rows) {
        m_pTable->insertRow(at);
        m_pTable->setItem(at, 0, new QTableWidgetItem(Localized(position)));
        m_pTable->setItem(at, 1, new QTableWidgetItem(Localized(kv)));
        ++at;
    }
}

bool CKvTableDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pTable && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
        PasteRows(QApplication::clipboard()->text());
        // The event ends here, so the table does not handle the same key press again.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// An invalid table turns OK off and leaves the last valid chart standing. The message is set
// either way, so an earlier one, such as a failed paste, goes with the next change.
void CKvTableDialog::Check() {
    std::string error;
    std::unique_ptr<doc::OwnedCatalogue> read = doc::ReadKvTableDraft(Draft(), &error);
    m_pButtons->button(QDialogButtonBox::Ok)->setEnabled(read != nullptr);
    m_pMessage->setText(FromUtf8(error));
    if (read == nullptr) {
        return;
    }
    m_pPreviewDoc->SwapCatalogue(std::move(read), doc::CatalogueSource::UserCatalogue);
    // The chart has to be told of the new catalogue before it is rendered, or the picture would
    // lag behind the table.
    m_pPreviewDoc->SendInitialUpdate();
    // At the screen's pixel ratio, so that the preview is as sharp as the main chart.
    m_pPreview->setPixmap(QPixmap::fromImage(qtp::RenderView(
        *m_pPreviewChart, kPreviewWidth, kPreviewHeight, nullptr, devicePixelRatioF())));
}
