/*
 * Fills a read-only table once, in the constructor, with one row per accelerator: the key at the
 * left and its command's tooltip at the right. The widgets are children of the dialog, which
 * deletes them with itself.
 */
#include "ui/shortcuts_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/qt/cp1252.h"
#include "res/resources.h"

CShortcutsDlg::CShortcutsDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Keyboard Shortcuts"));
    const std::vector<res::Accelerator>& keys = res::Accelerators();
    m_pTable = new QTableWidget(static_cast<int>(keys.size()), 2, this);
    m_pTable->setHorizontalHeaderLabels({tr("Keys"), tr("Command")});
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->verticalHeader()->hide();
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    for (int row = 0; row < static_cast<int>(keys.size()); ++row) {
        const res::Accelerator& key = keys[static_cast<std::size_t>(row)];
        // Parsing the key text first lets NativeText write it as the platform does, so "Ctrl+S"
        // appears with the Command symbol on macOS.
        const QKeySequence sequence(QString::fromLatin1(key.keys));
        m_pTable->setItem(row, 0,
                          new QTableWidgetItem(sequence.toString(QKeySequence::NativeText)));
        m_pTable->setItem(row, 1,
                          new QTableWidgetItem(qtp::FromCp1252(res::CommandTooltip(key.command))));
    }
    m_pTable->resizeColumnsToContents();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // A Close button has the reject role, so it emits rejected and never accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTable, 1);
    layout->addWidget(buttons);
    resize(420, 480);
}
