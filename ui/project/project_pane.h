#pragma once

#include <QCoreApplication>
#include <QWidget>

class QAction;
class QLabel;
class QTableView;
class CProjectModel;

// The balancing project's pane: a line with the project's data and totals, the Add and Remove
// Valve buttons, and the table of valves. It shows what the controller gives it and sends the
// buttons' commands back; it holds no project state of its own.
class CProjectPane final : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(CProjectPane)

  public:
    CProjectPane(CProjectModel& model, QWidget* parent = nullptr);

    QTableView* Table() const { return m_pTable; }
    QLabel* Summary() const { return m_pSummary; }
    QAction* AddAction() const { return m_pAdd; }
    QAction* RemoveAction() const { return m_pRemove; }
    QAction* AcceptAction() const { return m_pAccept; }
    QAction* AcceptCorrectionAction() const { return m_pAcceptCorrection; }
    // Sizes the columns to the content of the rows in view; shrink also narrows them.
    void FitColumns(bool shrink);
    // The row of the table's current cell, -1 when there is none.
    int CurrentRow() const;

  private:
    QTableView* m_pTable = nullptr;
    QLabel* m_pSummary = nullptr;
    QAction* m_pAdd = nullptr;
    QAction* m_pRemove = nullptr;
    QAction* m_pAccept = nullptr;
    QAction* m_pAcceptCorrection = nullptr;
};
