#pragma once

#include <QCoreApplication>
#include <QPointer>
#include <QString>
#include <QUndoStack>
#include <memory>
#include <optional>
#include <string>

#include "framework/command_target.h"
#include "ui/project/recent_projects.h"

class CMainFrame;
class CProjectModel;
class CProjectPane;
class QDockWidget;
namespace doc {
class CQuentorixDoc;
class Project;
struct ProjectValve;
}  // namespace doc

// The balancing project of the main window: at most one open, shown in a pane docked under
// the chart, which appears with the first project. Carries out the File menu's project
// commands, Add and Remove Valve, and Undo and Redo of project edits; shows the valve of the
// selected row in the tree, the settings table and the chart. With no project it answers only
// the commands that start one, so the window is what it is without projects.
class CProjectController final : public fw::CommandTarget {
    Q_DECLARE_TR_FUNCTIONS(CProjectController)

  public:
    CProjectController(CMainFrame& frame, doc::CQuentorixDoc& doc);
    ~CProjectController() override;
    CProjectController(const CProjectController&) = delete;
    CProjectController& operator=(const CProjectController&) = delete;

    bool OnCmdMsg(unsigned id, fw::CommandCode code, fw::CmdUI* ui) override;

    doc::Project* GetProject() const { return m_pProject.get(); }
    // The project file's path; empty for a project never saved.
    const QString& PathName() const { return m_strPath; }
    // Whether the project holds edits that are not in its file.
    bool IsModified() const;

    // Asks whether unsaved edits may go: Save (true once saved), Discard (true), Cancel.
    bool SaveModified();
    // Each asks about unsaved edits first; a file that cannot be read is reported and changes
    // nothing.
    bool NewProject();
    bool OpenProject(const QString& path);
    const QStringList& RecentProjects() const { return m_recent.List(); }
    // Asks about unsaved edits, then closes the project and its pane; false when cancelled.
    bool CloseProject();
    // Saves to the project's file, asking for a name when it has none.
    bool SaveProject();
    bool SaveProjectAs(const QString& path);
    // The commissioning report as CSV for a name ending in .csv, else as PDF on the program's
    // page set-up. Written atomically; a failure is reported.
    bool ExportReport(const QString& path);
    // Adds the valves of a CSV file of design values to the project (a new one when none is
    // open) as one step of undo; a refused file is reported and changes nothing.
    bool ImportDesignValues(const QString& path);
    // The pre-setting sheet as PDF.
    bool ExportPresettingSheet(const QString& path);
    // Edits the project's header in the properties dialog (through the modal runner); the
    // change is one step of undo. False when cancelled or nothing changed.
    bool EditProperties();
    // Adds a valve of the tree's size after the selected row (or at the end) and selects it.
    bool AddValve();
    // The same with the design the balancing pane shows (l/h, kPa); the focus stays where it is.
    bool AddValve(double flowLh, double dpKpa);
    // Records the selected valve's proposal as its setting made, as one step of undo.
    bool AcceptProposal();
    // The selected valve's corrected setting as a new reading with no Δp yet; the reading it
    // was corrected from joins the earlier ones. One undoable step.
    bool AcceptCorrection();
    void RemoveValve();
    // Makes row the table's current row, which shows the valve in the other panes.
    void SelectValve(int row);
    // Selects the valve's size in the tree and the row nearest its setting (or, without one,
    // the proposal) in the settings table and the chart.
    void ShowValve(int row);

    CProjectPane* Pane() const;
    QDockWidget* Dock() const;
    CProjectModel& Model() const { return *m_pModel; }
    QUndoStack& UndoStack() { return m_undo; }

    // Where the project's valve data is: empty for the built-in catalogue, the library's
    // reserved name, or the data file's absolute path.
    QString CataloguePath() const;
    // Makes the tree, chart and table show the project's catalogue, replacing the one on show
    // (which may ask about unsaved edits first); false when it cannot be shown.
    bool ShowProjectCatalogue();
    // Makes the project's valves evaluated on other valve data (nothing: the built-in
    // catalogue), as one undoable step; refused with the reason shown when the data cannot be
    // read or lacks a valve's size.
    bool ChangeCatalogue(const std::optional<std::string>& path);

  private:
    bool InsertValve(doc::ProjectValve valve, bool focusTable);
    void Install(std::unique_ptr<doc::Project> project, const QString& path);
    void CreatePane();
    void UpdateCaption();
    bool Write(const QString& path);
    // A file name from a file dialog run through the modal runner; empty when cancelled.
    QString ChooseFile(bool save, const QString& caption, const QString& filter,
                       const QString& suggested);
    void ShowMessage(const QString& text);
    void ShowStatus(const QString& text);

    CMainFrame& m_frame;
    doc::CQuentorixDoc& m_doc;
    std::unique_ptr<doc::Project> m_pProject;
    QString m_strPath;
    QUndoStack m_undo;
    std::unique_ptr<CProjectModel> m_pModel;
    QPointer<QDockWidget> m_pDock;
    QPointer<CProjectPane> m_pPane;
    CRecentProjects m_recent;
};
