#pragma once

#include <QCoreApplication>
#include <QDialog>

class QTableWidget;

// Help > Keyboard Shortcuts: every key of the main window with the command it gives, as the
// accelerator table holds them, in the language on show.
class CShortcutsDlg final : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(CShortcutsDlg)

  public:
    explicit CShortcutsDlg(QWidget* parent = nullptr);

    QTableWidget* Table() const { return m_pTable; }

  private:
    QTableWidget* m_pTable = nullptr;
};
