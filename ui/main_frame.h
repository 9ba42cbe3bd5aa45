#pragma once

#include <QCoreApplication>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <map>
#include <memory>
#include <vector>

#include "framework/command_target.h"
#include "framework/menu.h"

class CQuentorixApp;
class CProjectController;
namespace doc {
class CQuentorixDoc;
}
class CQuentorixView;
class CValveTextView;
class CTreePane;
class CValveTree;
class CBalancingPane;
class QAction;
class QDockWidget;
class QLabel;
class QMenu;
class QSplitter;
class QToolBar;

namespace fw {
class View;
}
namespace qtp {
class ViewHostWidget;
}

// The main window: menu bar, toolbar, a status bar with one pane, and a splitter of three panes
// side by side (tree, chart, table) as its client area. On every resize the table pane is made
// exactly as wide as the table and the chart gets the rest. Commands that the usual route
// (active view, document, frame, application) leaves unhandled go to the other views in turn.
class CMainFrame final : public QMainWindow, public fw::CommandTarget {
    Q_DECLARE_TR_FUNCTIONS(CMainFrame)

  public:
    CMainFrame(CQuentorixApp& app, doc::CQuentorixDoc& doc);
    ~CMainFrame() override;

    // Creates bars and panes and attaches the three views; false when any of them fails.
    bool Create();

    bool OnCmdMsg(unsigned id, fw::CommandCode code, fw::CmdUI* ui) override;
    // The enabled state and check mark of a command as the route answers its update query.
    fw::CmdUI QueryCommand(unsigned id);
    // Carries a command out when its update query enables it, as a menu item or an
    // accelerator does; returns whether it ran.
    bool ExecuteCommand(unsigned id);

    fw::View* GetActiveView() const { return m_pActiveView; }
    void SetActiveView(fw::View* view);
    doc::CQuentorixDoc* GetActiveDocument() const { return &m_doc; }

    // The frame's caption from the document's title and the program's title, and the tree
    // pane's line naming the catalogue on show.
    void UpdateTitle();
    // Fits the table pane to the table's width and gives the chart the rest.
    void OnSize();
    void SaveBarState();
    void LoadBarState();
    void OnEndSession();
    // Refreshes the enabled states of the toolbar buttons, as an idle pass would.
    void OnIdleUpdateCmdUI();
    // The update queries of a menu's items, run before the menu shows.
    void OnInitMenuPopup(QMenu* menu);
    // Refits the panes as the frame's resize does, for the table's Resize Pane command.
    void ResizePane();
    // Opens a balancing project file in the project pane; a refused file is reported.
    bool OpenProjectFile(const QString& path);
    // Selects the document's size in the tree and brings it into sight; with restoreLast the
    // size viewed last in an earlier run, when the catalogue has it.
    void RevealSize(bool restoreLast);

    CValveTree* Tree() const { return m_pTree; }
    // The tree with the filter field above it: the first column of the splitter.
    CTreePane* TreePane() const { return m_pTreePane; }
    CQuentorixView* Chart() const { return m_pChart.get(); }
    CValveTextView* Table() const { return m_pTable.get(); }
    qtp::ViewHostWidget* ChartHost() const { return m_pChartHost; }
    qtp::ViewHostWidget* TableHost() const { return m_pTableHost; }
    QSplitter* Splitter() const { return m_pSplitter; }
    // The balancing project and its pane, which shows only once a project is open.
    CProjectController* Project() const { return m_pProject.get(); }
    CQuentorixApp& App() const { return m_app; }
    QToolBar* ToolBar() const { return m_pToolBar; }
    QLabel* MessagePane() const { return m_pMessagePane; }
    // The balancing pane and the dock that shows it (View > Balancing).
    QDockWidget* BalancingDock() const { return m_pBalancingDock; }
    CBalancingPane* BalancingPane() const { return m_pBalancing; }
    // The menu bar's and the toolbar's actions of a command, and the accelerators.
    QList<QAction*> MenuActions(unsigned id) const;
    QAction* ToolbarAction(unsigned id) const;
    const std::vector<QAction*>& Accelerators() const { return m_accelerators; }

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QMenu* createPopupMenu() override { return nullptr; }

  private:
    bool OnCreate();
    bool OnCreateClient();
    void CreateMenuBar();
    void CreateBalancingDock();
    void MakeRoomForBalancingDock();
    QSize FirstWindowSize() const;
    // Selects a size as a click on its tree item does.
    void SelectSizeInTree(int nManufacturer, int nType, int nSize);
    void AddMenuItems(QMenu* menu, const fw::MenuItem& item);
    bool OnFrameCmdMsg(unsigned id, fw::CommandCode code, fw::CmdUI* ui);
    void ActivatePane(int step);
    std::vector<QWidget*> Panes() const;
    // Shows the prompt of a greyed menu item under the pointer, or takes it away (null).
    void ShowGreyedPrompt(QAction* action);

    CQuentorixApp& m_app;
    doc::CQuentorixDoc& m_doc;
    QSplitter* m_pSplitter = nullptr;
    bool m_bPanesCreated = false;
    int m_cxTree = 122;  // the tree column's width, kept until the user drags its bar
    QLabel* m_pMessagePane = nullptr;
    QToolBar* m_pToolBar = nullptr;
    QDockWidget* m_pBalancingDock = nullptr;
    CBalancingPane* m_pBalancing = nullptr;

    CTreePane* m_pTreePane = nullptr;
    CValveTree* m_pTree = nullptr;
    qtp::ViewHostWidget* m_pChartHost = nullptr;
    qtp::ViewHostWidget* m_pTableHost = nullptr;
    std::unique_ptr<CQuentorixView> m_pChart;
    std::unique_ptr<CValveTextView> m_pTable;
    fw::View* m_pActiveView = nullptr;
    std::unique_ptr<CProjectController> m_pProject;

    std::multimap<unsigned, QAction*> m_menuActions;
    std::map<unsigned, QAction*> m_toolbarActions;
    std::vector<QAction*> m_accelerators;
    // The greyed menu item whose prompt shows: menus clear the prompt when the pointer moves
    // onto an item they do not activate.
    QPointer<QAction> m_pGreyedItem;
};
