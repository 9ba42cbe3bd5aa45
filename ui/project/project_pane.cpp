#include "ui/project/project_pane.h"

#include <QAction>
#include <QCompleter>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include "ui/project/project_model.h"

namespace {

// Rows a column's width is fitted to when a project opens.
constexpr int kFittedRows = 100;

// Enter that ends an edit goes on to the same cell of the next row, as in a spreadsheet, so
// that a column of readings is typed value after value.
class ProjectTableView final : public QTableView {
  public:
    using QTableView::QTableView;

  protected:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
        QTableView::closeEditor(editor, hint);
        const QModelIndex current = currentIndex();
        if (hint == QAbstractItemDelegate::SubmitModelCache && current.isValid() &&
            current.row() + 1 < model()->rowCount()) {
            setCurrentIndex(current.sibling(current.row() + 1, current.column()));
        }
    }
};

// The Valve column is edited with the sizes of the project's catalogue offered as one types.
class SizeDelegate final : public QStyledItemDelegate {
  public:
    SizeDelegate(CProjectModel& model, QObject* parent)
        : QStyledItemDelegate(parent), m_model(model) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            auto* completer = new QCompleter(m_model.SizeNames(), line);
            completer->setCaseSensitivity(Qt::CaseInsensitive);
            completer->setFilterMode(Qt::MatchContains);
            line->setCompleter(completer);
        }
        return editor;
    }

  private:
    CProjectModel& m_model;
};

}  // namespace

CProjectPane::CProjectPane(CProjectModel& model, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ProjectPane"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);

    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_pAdd = bar->addAction(tr("Add Valve"));
    m_pAdd->setToolTip(tr("Add a valve of the size selected in the tree"));
    m_pRemove = bar->addAction(tr("Remove Valve"));
    m_pRemove->setToolTip(tr("Remove the selected valve"));
    m_pAccept = bar->addAction(tr("Set as Proposed"));
    m_pAccept->setToolTip(
        tr("Record the proposal as the setting made on the selected valve (Ctrl+Enter)"));
    m_pAcceptCorrection = bar->addAction(tr("Set as Corrected"));
    m_pAcceptCorrection->setToolTip(
        tr("Record the corrected setting as a new reading of the selected valve, to be measured; "
           "its earlier readings stay"));
    m_pSummary = new QLabel(this);
    m_pSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    bar->addSeparator();
    bar->addWidget(m_pSummary);
    layout->addWidget(bar);

    m_pTable = new ProjectTableView(this);
    m_pTable->setObjectName(QStringLiteral("ProjectTable"));
    m_pTable->setModel(&model);
    m_pTable->setItemDelegateForColumn(static_cast<int>(doc::ReportColumn::kValve),
                                       new SizeDelegate(model, m_pTable));
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTable->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
    m_pTable->setAlternatingRowColors(true);
    m_pTable->verticalHeader()->setVisible(false);
    m_pTable->verticalHeader()->setDefaultSectionSize(m_pTable->fontMetrics().height() + 6);
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    m_pTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Columns are fitted to the rows on screen and a sample beyond them, not to every row, so
    // that the model is asked for the cells of those rows alone and a large building opens at
    // once.
    m_pTable->horizontalHeader()->setResizeContentsPrecision(kFittedRows);
    layout->addWidget(m_pTable, 1);
}

int CProjectPane::CurrentRow() const {
    const QModelIndex current = m_pTable->currentIndex();
    return current.isValid() ? current.row() : -1;
}
