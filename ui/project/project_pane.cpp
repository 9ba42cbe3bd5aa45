/*
 * Builds the pane that shows the project model: a toolbar with the valve actions and a summary
 * label above a table for typing values. The table opens an editor, the delegate adds size
 * suggestions in the Valve column, and after Enter the view moves one row down. Changed data,
 * inserted rows and vertical scrolling all lead to FitColumns, which measures the rows on screen
 * and widens columns where needed. The model is used by reference and not owned, so it must
 * outlive the pane.
 */
#include "ui/project/project_pane.h"

#include <algorithm>

#include <QAction>
#include <QCompleter>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include "ui/project/project_model.h"

namespace {

// Enter that ends an edit goes on to the same cell of the next row, as in a spreadsheet, so
// that a column of readings is typed value after value.
class ProjectTableView final : public QTableView {
  public:
    using QTableView::QTableView;

  protected:
    // The base class closes the editor first, and only then is the current cell read and moved.
    // Enter arrives with the SubmitModelCache hint, while Tab has hints of its own that the base
    // class handles. On the last of 4 rows, 3 + 1 < 4 fails and the selection stays.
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
        // The default factory chooses the editor by the type of the value; one that is not a line
        // edit is returned without suggestions.
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            // The names are fetched for each editor, so they follow a change of project. The line
            // edit is the completer's parent and deletes it on closing.
            auto* completer = new QCompleter(m_model.SizeNames(), line);
            completer->setCaseSensitivity(Qt::CaseInsensitive);
            // Matches anywhere in the name, so typing "dn15" offers "TA STAD DN15".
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
    // A view does not own its delegate, so the table is made its parent to delete it. The enum
    // value serves as the column number, as in the model's Column().
    m_pTable->setItemDelegateForColumn(static_cast<int>(doc::ReportColumn::kValve),
                                       new SizeDelegate(model, m_pTable));
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->setSelectionMode(QAbstractItemView::SingleSelection);
    // Any key starts an edit, so values can be typed down a column without opening each cell
    // first.
    m_pTable->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
    m_pTable->setAlternatingRowColors(true);
    m_pTable->verticalHeader()->setVisible(false);
    m_pTable->verticalHeader()->setDefaultSectionSize(m_pTable->fontMetrics().height() + 6);
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    m_pTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    layout->addWidget(m_pTable, 1);
    // What comes into view widens its column; a column is never narrowed under the user's hand.
    const auto grow = [this] { FitColumns(false); };
    connect(&model, &QAbstractItemModel::dataChanged, this, grow);
    connect(&model, &QAbstractItemModel::rowsInserted, this, grow);
    // Rows scrolled into view have not been measured yet, and their texts may be wider than those
    // seen so far.
    connect(m_pTable->verticalScrollBar(), &QScrollBar::valueChanged, this, grow);
}

// With shrink set, each column takes the width it needs now, even if narrower; without it a column
// only grows. One 80 pixels wide that needs 60 becomes 60 in the first case and stays 80 in the
// second.
void CProjectPane::FitColumns(bool shrink) {
    // Only the rows on screen are asked for, so that a large building is fitted at once.
    const QAbstractItemModel* model = m_pTable->model();
    const int rows = model->rowCount();
    int first = m_pTable->rowAt(0);
    int last = m_pTable->rowAt(m_pTable->viewport()->height() - 1);
    // rowAt gives -1 where there is no row. At the top this means there are none to show, and last
    // = -1 skips the row loop so that the headers alone set the widths. At the bottom only, the
    // rows end above the edge, and the last row of the model is taken.
    if (first < 0) {
        first = 0;
        last = -1;
    } else if (last < 0) {
        last = rows - 1;
    }
    QHeaderView* header = m_pTable->horizontalHeader();
    const int grid = m_pTable->showGrid() ? 1 : 0;
    // The last column stretches to the pane's edge and is left to it.
    for (int column = 0; column + 1 < header->count(); ++column) {
        if (header->isSectionHidden(column)) {
            continue;
        }
        // The heading's own width is the lower bound, so a column of short values does not cut off
        // its title.
        int width = header->sectionSizeHint(column);
        for (int row = first; row <= last && row < rows; ++row) {
            width = std::max(width,
                             m_pTable->sizeHintForIndex(model->index(row, column)).width() + grid);
        }
        if (shrink || width > header->sectionSize(column)) {
            header->resizeSection(column, width);
        }
    }
}

int CProjectPane::CurrentRow() const {
    const QModelIndex current = m_pTable->currentIndex();
    // -1 means no current row; the model's EditValve and DeleteValve turn a negative row away.
    return current.isValid() ? current.row() : -1;
}
