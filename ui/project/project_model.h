#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "document/project/project.h"
#include "document/project/project_report.h"

class QUndoStack;

// The valves of a balancing project as a table: one row per valve, the report's columns with
// the report's cell texts, the status in words and in colour. The valve's own fields are
// edited in place; an edit is checked by the project, recomputes its row at once and goes on
// the undo stack, and a refused one changes nothing and says why.
class CProjectModel final : public QAbstractTableModel {
  public:
    explicit CProjectModel(QObject* parent = nullptr);
    ~CProjectModel() override;

    // Shows a project (null: none) whose edits go on undo; neither is owned.
    void SetProject(doc::Project* project, QUndoStack* undo);
    doc::Project* GetProject() const { return m_pProject; }

    static doc::ReportColumn Column(int column) { return static_cast<doc::ReportColumn>(column); }
    static bool IsEditable(doc::ReportColumn column);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Takes the text typed into a cell. Refused (false, nothing changed, the refusal handler
    // told why) when it is not a number where one is needed or the project refuses the valve.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Edits that can be undone; each returns false with why (nothing changed) when refused.
    bool EditValve(int row, const doc::ProjectValve& valve, const QString& what, QString* why);
    bool AddValve(int row, const doc::ProjectValve& valve, QString* why);
    // Appends valves as one step of undo, all or none (what names the step).
    bool AddValves(const std::vector<doc::ProjectValve>& valves, const QString& what, QString* why);
    void DeleteValve(int row);

    // Takes the name, site, engineer, date, density and tolerance of header (the rest of the
    // project's header stays), recomputing every row; one step of undo. Unchanged values add no
    // step. Refused: false with why, nothing changed.
    bool EditHeader(const doc::ProjectHeader& header, QString* why);

    // The same edits without an undo record, for the undo stack's commands.
    bool ApplyHeader(const doc::ProjectHeader& header, doc::ProjectFault* fault);
    bool ReplaceRow(int row, const doc::ProjectValve& valve, doc::ProjectFault* fault);
    bool InsertRow(int row, const doc::ProjectValve& valve, doc::ProjectFault* fault);
    void RemoveRow(int row);

    // Told the reason of every refused edit.
    void SetRefusalHandler(std::function<void(const QString&)> handler) {
        m_fnRefused = std::move(handler);
    }
    // Told the row of every change, done, undone or redone (-1 when rows went away).
    void SetChangeHandler(std::function<void(int)> handler) { m_fnChanged = std::move(handler); }

    // Every size of the project's catalogue as the Valve column names it ("TA STAD DN15"), in
    // catalogue order: what a valve's size may be changed to.
    QStringList SizeNames() const;

  private:
    struct SizeChoice {
        QString shown;
        std::string manufacturer;
        std::string type;
        std::string size;
    };
    std::vector<SizeChoice> SizeChoices() const;
    void Changed(int row);

    doc::Project* m_pProject = nullptr;
    QUndoStack* m_pUndo = nullptr;
    std::function<void(const QString&)> m_fnRefused;
    std::function<void(int)> m_fnChanged;
};

// "the tag "V-02" is already that of valves[1]": a refusal for people.
QString ProjectFaultText(const doc::ProjectFault& fault);
