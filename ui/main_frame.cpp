#include "ui/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSessionManager>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QUrl>
#include <algorithm>

#include "core/catalogue.h"
#include "document/quentorix_doc.h"
#include "platform/qt/cp1252.h"
#include "platform/qt/popup_menu.h"
#include "platform/qt/settings_profile.h"
#include "platform/qt/view_host.h"
#include "res/command_ids.h"
#include "res/resources.h"
#include "ui/balancing/balancing_pane.h"
#include "ui/bitmaps.h"
#include "ui/catalogue/catalogue_files.h"
#include "ui/catalogue/tree_filter.h"
#include "ui/catalogue/valve_tree.h"
#include "ui/modal_runner.h"
#include "ui/print/chart_export.h"
#include "ui/project/project_controller.h"
#include "ui/quentorix_app.h"
#include "ui/shortcuts_dialog.h"
#include "ui/user_guide_dialog.h"
#include "views/chart_view.h"
#include "views/valve_text_view.h"

using doc::CQuentorixDoc;

namespace {

constexpr int kTreeWidth = 122;
constexpr int kChartWidth = 256;
constexpr int kTableWidth = 128;

const QString kBarStateSection = QStringLiteral("BarState");
const QString kLastSizeSection = QStringLiteral("Settings");
const QString kLastSizeEntry = QStringLiteral("LastSize");

// A size's place in the tree by its names, "maker/type/size", as kept for the next start.
QString SizePath(const QTreeWidgetItem* size) {
    return size->parent()->parent()->text(0) + '/' + size->parent()->text(0) + '/' + size->text(0);
}
const QString kGeometryEntry = QStringLiteral("Geometry");

// The balancing pane scrolls up and down only, and asks for no more width than it needs.
class PaneScrollArea final : public QScrollArea {
  public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override {
        const int width = widget() != nullptr ? widget()->minimumSizeHint().width() : 0;
        return {width + verticalScrollBar()->sizeHint().width(), QScrollArea::sizeHint().height()};
    }
    QSize minimumSizeHint() const override { return {sizeHint().width(), 0}; }
};

// The splitter tells the frame when its width changed, after it has laid out its panes.
class FrameSplitter final : public QSplitter {
  public:
    FrameSplitter(CMainFrame& frame, QWidget* parent)
        : QSplitter(Qt::Horizontal, parent), m_frame(frame) {}

  protected:
    void resizeEvent(QResizeEvent* event) override {
        QSplitter::resizeEvent(event);
        m_frame.OnSize();
    }

  private:
    CMainFrame& m_frame;
};

}  // namespace

CMainFrame::CMainFrame(CQuentorixApp& app, CQuentorixDoc& doc) : m_app(app), m_doc(doc) {
    setObjectName(QStringLiteral("MainFrame"));
    resize(FirstWindowSize());
}

QSize CMainFrame::FirstWindowSize() const {
    // 800 x 600, or less on a screen that has not that much room left by its panels.
    QSize size(800, 600);
    if (const QScreen* s = screen()) {
        size = size.boundedTo(s->availableGeometry().size());
    }
    return size;
}

CMainFrame::~CMainFrame() {
    // The panes go first, while the views they show still exist.
    m_pProject.reset();
    m_pActiveView = nullptr;
    m_bPanesCreated = false;
    // The balancing pane leaves the document before the chart it draws on goes.
    QDockWidget* dock = m_pBalancingDock;
    m_pBalancing = nullptr;
    m_pBalancingDock = nullptr;
    delete dock;
    if (m_pChartHost != nullptr) {
        m_pChartHost->SetFocusHandler({});
        m_pChartHost->SetHoverHandler({});
        m_pTableHost->SetFocusHandler({});
        m_pTableHost->SetScrollBarHandler({});
    }
    delete m_pSplitter;
}

bool CMainFrame::Create() {
    return OnCreate() && OnCreateClient();
}

bool CMainFrame::OnCreate() {
    setWindowIcon(bitmaps::AppIcon());
    CreateMenuBar();

    m_pToolBar = new QToolBar(tr("Standard"), this);
    m_pToolBar->setObjectName(QStringLiteral("ToolBar"));
    m_pToolBar->setIconSize(QSize(bitmaps::kImageWidth, bitmaps::kImageHeight));
    m_pToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    m_pToolBar->setMovable(true);
    m_pToolBar->setFloatable(true);
    const QImage strip = bitmaps::ToolbarStrip();
    for (const res::ToolbarButton& button : res::ToolbarButtons()) {
        if (button.command == res::ID_SEPARATOR) {
            m_pToolBar->addSeparator();
            continue;
        }
        const unsigned id = button.command;
        QAction* action = m_pToolBar->addAction(bitmaps::StripImage(strip, button.image),
                                                qtp::FromCp1252(res::CommandTooltip(id)));
        action->setData(id);
        action->setToolTip(qtp::FromCp1252(res::CommandTooltip(id)));
        action->setStatusTip(qtp::FromCp1252(res::CommandPrompt(id)));
        connect(action, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
        m_toolbarActions[id] = action;
    }
    addToolBar(Qt::TopToolBarArea, m_pToolBar);
    m_pToolBar->installEventFilter(this);

    // One pane: the message pane. Prompts are temporary messages over it.
    m_pMessagePane = new QLabel(qtp::FromCp1252(res::String(res::IDS_IDLE_MESSAGE)));
    // Prompts are drawn a few pixels further in than a label sits; the idle text lines up with
    // them so that it does not jump when a prompt comes and goes.
    m_pMessagePane->setIndent(4);
    statusBar()->addWidget(m_pMessagePane, 1);
    statusBar()->setSizeGripEnabled(true);

    for (const res::Accelerator& accelerator : res::Accelerators()) {
        auto* action = new QAction(this);
        action->setShortcut(QKeySequence(QString::fromLatin1(accelerator.keys)));
        action->setShortcutContext(Qt::WindowShortcut);
        const unsigned id = accelerator.command;
        connect(action, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
        addAction(action);
        m_accelerators.push_back(action);
    }

    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager&) { OnEndSession(); });
    CreateBalancingDock();
    LoadBarState();
    return true;
}

void CMainFrame::CreateBalancingDock() {
    m_pBalancingDock = new QDockWidget(tr("Balancing"), this);
    // The name under which the bar state keeps its visibility and place.
    m_pBalancingDock->setObjectName(QStringLiteral("BalancingDock"));
    m_pBalancing = new CBalancingPane;
    auto* scroll = new PaneScrollArea(m_pBalancingDock);
    scroll->setWidget(m_pBalancing);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    m_pBalancingDock->setWidget(scroll);
    addDockWidget(Qt::RightDockWidgetArea, m_pBalancingDock);
    // Hidden on the first start; the bar state shows it again where the user left it.
    m_pBalancingDock->hide();
}

void CMainFrame::MakeRoomForBalancingDock() {
    // The docked pane would take its width from the chart; a window that is not maximised
    // grows by it instead, as far as the screen allows.
    if (isMaximized() || isFullScreen() || m_pBalancingDock->isFloating()) {
        return;
    }
    int width = this->width() + m_pBalancingDock->sizeHint().width();
    if (const QScreen* s = screen()) {
        width = std::min(width, s->availableGeometry().width());
    }
    if (width > this->width()) {
        resize(width, height());
    }
}

void CMainFrame::SelectSizeInTree(int nManufacturer, int nType, int nSize) {
    if (m_pTree == nullptr || nManufacturer < 0 || nManufacturer >= m_pTree->topLevelItemCount()) {
        return;
    }
    QTreeWidgetItem* maker = m_pTree->topLevelItem(nManufacturer);
    QTreeWidgetItem* type =
        nType >= 0 && nType < maker->childCount() ? maker->child(nType) : nullptr;
    if (type == nullptr || nSize < 0 || nSize >= type->childCount()) {
        return;
    }
    QTreeWidgetItem* size = type->child(nSize);
    m_pTree->setCurrentItem(size);
    m_pTree->scrollToItem(size);
}

void CMainFrame::CreateMenuBar() {
    const fw::Menu menu = res::MainMenu();
    for (const fw::MenuItem& popup : menu.items) {
        QMenu* qmenu = menuBar()->addMenu(qtp::MenuItemText(popup.text));
        for (const fw::MenuItem& item : popup.children) {
            AddMenuItems(qmenu, item);
        }
        connect(qmenu, &QMenu::aboutToShow, this, [this, qmenu] { OnInitMenuPopup(qmenu); });
        qmenu->installEventFilter(this);
    }
}

void CMainFrame::AddMenuItems(QMenu* menu, const fw::MenuItem& item) {
    if (item.IsSeparator()) {
        menu->addSeparator();
        return;
    }
    if (!item.children.empty()) {
        QMenu* sub = menu->addMenu(qtp::MenuItemText(item.text));
        for (const fw::MenuItem& child : item.children) {
            AddMenuItems(sub, child);
        }
        connect(sub, &QMenu::aboutToShow, this, [this, sub] { OnInitMenuPopup(sub); });
        sub->installEventFilter(this);
        return;
    }
    QAction* action = menu->addAction(qtp::MenuItemText(item.text));
    const unsigned id = item.id;
    action->setData(id);
    action->setEnabled(!item.grayed);
    action->setStatusTip(qtp::FromCp1252(res::CommandPrompt(id)));
    connect(action, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
    m_menuActions.emplace(id, action);
}

bool CMainFrame::OnCreateClient() {
    m_pSplitter = new FrameSplitter(*this, this);
    m_pSplitter->setObjectName(QStringLiteral("Splitter"));
    m_pSplitter->setChildrenCollapsible(true);

    m_pTreePane = new CTreePane(m_pSplitter);
    m_pTree = m_pTreePane->Tree();
    m_pChartHost = new qtp::ViewHostWidget(m_pSplitter);
    m_pTableHost = new qtp::ViewHostWidget(m_pSplitter);
    m_pChart = std::make_unique<CQuentorixView>();
    m_pTable = std::make_unique<CValveTextView>();

    // The document lists its views in creation order: tree, chart, table.
    m_pTree->Attach(&m_doc, &m_pTree->Host());
    m_pChartHost->SetView(m_pChart.get());
    m_pChart->Attach(&m_doc, m_pChartHost);
    m_pTableHost->SetView(m_pTable.get());
    m_pTable->Attach(&m_doc, m_pTableHost);
    if (m_pTree->OnCreate() == -1 || m_pChart->OnCreate() == -1 || m_pTable->OnCreate() == -1) {
        return false;
    }
    m_pTree->SetFocusHandler([this] { SetActiveView(m_pTree); });
    connect(m_pTree, &QTreeWidget::currentItemChanged, this, [](QTreeWidgetItem* current) {
        if (current != nullptr && current->parent() != nullptr &&
            current->parent()->parent() != nullptr) {
            qtp::SettingsProfile().WriteString(kLastSizeSection, kLastSizeEntry, SizePath(current));
        }
    });
    m_pChartHost->SetFocusHandler([this] { SetActiveView(m_pChart.get()); });
    m_pTableHost->SetFocusHandler([this] { SetActiveView(m_pTable.get()); });
    m_pTable->SetResizePaneHandler([this] { ResizePane(); });
    ConnectChartReadout(*m_pChartHost, *m_pChart, *statusBar());
    // A table that gains or loses its scroll bar would otherwise be clipped or leave a gap
    // until the next resize of the frame.
    m_pTableHost->SetScrollBarHandler([this] { OnSize(); });

    m_pSplitter->addWidget(m_pTreePane);
    m_pSplitter->addWidget(m_pChartHost);
    m_pSplitter->addWidget(m_pTableHost);
    // The last column takes whatever the first two leave.
    m_pSplitter->setStretchFactor(0, 0);
    m_pSplitter->setStretchFactor(1, 0);
    m_pSplitter->setStretchFactor(2, 1);
    // Wide enough for every name of the built-in catalogue, never narrower than it used to be.
    m_cxTree = std::max(kTreeWidth, m_pTreePane->WidthToShow(core::BuiltInCatalogue));
    m_pSplitter->setSizes({m_cxTree, kChartWidth, kTableWidth});
    // Only the user's drag of the first bar changes the tree's width.
    connect(m_pSplitter, &QSplitter::splitterMoved, this, [this](int, int index) {
        if (index == 1) {
            m_cxTree = m_pSplitter->sizes().at(0);
        }
    });
    setCentralWidget(m_pSplitter);

    m_pActiveView = m_pTree;
    m_pProject = std::make_unique<CProjectController>(*this, m_doc);
    m_bPanesCreated = true;

    // The pane joins the document's views only while it shows, after the three panes.
    m_pBalancing->Connect(&m_doc, m_pChart.get(),
                          [this](int m, int t, int s) { SelectSizeInTree(m, t, s); });
    m_pBalancing->SetAddToProject([this](double flowLh, double dpKpa) {
        // The next valve starts with its size: the filter waits for it, its text selected.
        if (m_pProject != nullptr && m_pProject->AddValve(flowLh, dpKpa)) {
            m_pTreePane->FocusFilter();
            OnIdleUpdateCmdUI();
        }
    });
    connect(m_pBalancingDock, &QDockWidget::visibilityChanged, this, [this] {
        if (m_pBalancing != nullptr) {
            m_pBalancing->SetActive(!m_pBalancingDock->isHidden());
        }
    });
    m_pBalancing->SetActive(!m_pBalancingDock->isHidden());
    return true;
}

void CMainFrame::OnSize() {
    if (!m_bPanesCreated || m_pTableHost == nullptr) {
        return;
    }
    const QList<int> sizes = m_pSplitter->sizes();
    if (sizes.size() != 3) {
        return;
    }
    // Laid out as the last column takes what the first two leave: the tree keeps its width, the
    // chart its current one, and w is then the table pane's client width, without the pane's
    // border and scroll bar.
    const int room = std::max(0, m_pSplitter->width() - 2 * m_pSplitter->handleWidth());
    const int tree = std::min(m_cxTree, room);
    const int cur = std::min(sizes[1], room - tree);
    const int nonClient = m_pTableHost->NonClientWidth();
    const int w = room - tree - cur - nonClient;
    const int ideal = std::max(0, cur + w - m_pTable->m_cxTable);
    const int chart = std::min(ideal, room - tree);
    const QList<int> fitted = {tree, chart, room - tree - chart};
    if (fitted != sizes) {
        m_pSplitter->setSizes(fitted);
    }
}

void CMainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Panes laid out while the frame was hidden learn their client sizes only now.
    OnSize();
}

void CMainFrame::ResizePane() {
    if (isMaximized()) {
        showNormal();
        showMaximized();
        return;
    }
    const QSize size = this->size();
    resize(size.width() - 1, size.height());
    resize(size);
}

void CMainFrame::RevealSize(bool restoreLast) {
    if (m_pTree == nullptr || m_doc.m_nManufacturers == 0 || m_doc.m_pSize == nullptr) {
        return;
    }
    int m = m_doc.m_nManufacturer;
    int t = m_doc.m_nType;
    int s = m_doc.m_nSize;
    if (restoreLast) {
        qtp::SettingsProfile profile;
        const QString last =
            profile.GetString(kLastSizeSection, kLastSizeEntry).value_or(QString());
        for (int im = 0; im < m_pTree->topLevelItemCount(); ++im) {
            QTreeWidgetItem* maker = m_pTree->topLevelItem(im);
            for (int it = 0; it < maker->childCount(); ++it) {
                QTreeWidgetItem* type = maker->child(it);
                for (int is = 0; is < type->childCount(); ++is) {
                    if (SizePath(type->child(is)) == last) {
                        m = im;
                        t = it;
                        s = is;
                    }
                }
            }
        }
    }
    SelectSizeInTree(m, t, s);
}

bool CMainFrame::OpenProjectFile(const QString& path) {
    return m_pProject != nullptr && m_pProject->OpenProject(path);
}

void CMainFrame::SetActiveView(fw::View* view) {
    if (m_pActiveView == view) {
        return;
    }
    m_pActiveView = view;
    OnIdleUpdateCmdUI();
}

std::vector<QWidget*> CMainFrame::Panes() const {
    return {m_pTree, m_pChartHost, m_pTableHost};
}

void CMainFrame::ActivatePane(int step) {
    const std::vector<QWidget*> panes = Panes();
    const std::vector<fw::View*> views = {m_pTree, m_pChart.get(), m_pTable.get()};
    const auto it = std::find(views.begin(), views.end(), m_pActiveView);
    const int current = it == views.end() ? 0 : static_cast<int>(it - views.begin());
    const int next = (current + step + 3) % 3;
    panes[static_cast<std::size_t>(next)]->setFocus(Qt::OtherFocusReason);
    SetActiveView(views[static_cast<std::size_t>(next)]);
}

bool CMainFrame::OnFrameCmdMsg(unsigned id, fw::CommandCode code, fw::CmdUI* ui) {
    const bool execute = code == fw::CommandCode::Execute;
    switch (id) {
        case res::ID_VIEW_TOOLBAR:
        case res::ID_VIEW_STATUS_BAR: {
            QWidget* bar = id == res::ID_VIEW_TOOLBAR ? static_cast<QWidget*>(m_pToolBar)
                                                      : static_cast<QWidget*>(statusBar());
            if (execute) {
                bar->setVisible(bar->isHidden());
            } else if (ui != nullptr) {
                ui->Enable(true);
                ui->SetCheck(bar->isHidden() ? 0 : 1);
            }
            return true;
        }
        case res::ID_EXPORT_CHART:
            if (execute) {
                ExportChart(this, *m_pChart);
            } else if (ui != nullptr) {
                ui->Enable(m_doc.m_nManufacturers > 0 && m_doc.m_pSize != nullptr);
            }
            return true;
        case res::ID_VIEW_BALANCING:
            if (m_pBalancingDock == nullptr) {
                return false;
            }
            if (execute) {
                const bool show = m_pBalancingDock->isHidden();
                if (show) {
                    MakeRoomForBalancingDock();
                }
                m_pBalancingDock->setVisible(show);
            } else if (ui != nullptr) {
                ui->Enable(true);
                ui->SetCheck(m_pBalancingDock->isHidden() ? 0 : 1);
            }
            return true;
        case res::ID_HELP_USER_GUIDE:
            return fw::HandleCommand(code, ui, [this] {
                CUserGuideDlg dialog(this);
                RunModal(dialog);
            });
        case res::ID_HELP_SHORTCUTS:
            return fw::HandleCommand(code, ui, [this] {
                CShortcutsDlg dialog(this);
                RunModal(dialog);
            });
        case res::ID_FIND_VALVE:
            return m_pTreePane != nullptr &&
                   fw::HandleCommand(code, ui, [this] { m_pTreePane->FocusFilter(); });
        case res::ID_NEXT_PANE:
        case res::ID_PREV_PANE:
            return fw::HandleCommand(code, ui,
                                     [&] { ActivatePane(id == res::ID_NEXT_PANE ? 1 : -1); });
        default:
            return m_pProject != nullptr && m_pProject->OnCmdMsg(id, code, ui);
    }
}

bool CMainFrame::OnCmdMsg(unsigned id, fw::CommandCode code, fw::CmdUI* ui) {
    // Copy in the balancing pane copies its results, whatever view was active before it.
    if (m_pBalancing != nullptr && m_pBalancing->OnCmdMsg(id, code, ui)) {
        return true;
    }
    // The usual route: the active view, its document, the frame, the application.
    if (m_pActiveView != nullptr && m_pActiveView->OnCmdMsg(id, code, ui)) {
        return true;
    }
    if (m_doc.OnCmdMsg(id, code, ui) || OnFrameCmdMsg(id, code, ui) ||
        m_app.OnCmdMsg(id, code, ui)) {
        return true;
    }
    // Then the other panes, so the table's and the chart's commands work from any of them.
    return m_doc.RouteCmdToViews(m_pActiveView, id, code, ui);
}

fw::CmdUI CMainFrame::QueryCommand(unsigned id) {
    fw::CmdUI ui(id);
    OnCmdMsg(id, fw::CommandCode::Update, &ui);
    return ui;
}

bool CMainFrame::ExecuteCommand(unsigned id) {
    // A command that has become disabled since its item or button was drawn does nothing.
    if (!QueryCommand(id).m_bEnabled) {
        return false;
    }
    const bool handled = OnCmdMsg(id, fw::CommandCode::Execute, nullptr);
    OnIdleUpdateCmdUI();
    return handled;
}

void CMainFrame::OnIdleUpdateCmdUI() {
    for (const auto& [id, action] : m_toolbarActions) {
        action->setEnabled(QueryCommand(id).m_bEnabled);
    }
}

void CMainFrame::OnInitMenuPopup(QMenu* menu) {
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || action->menu() != nullptr) {
            continue;
        }
        const unsigned id = action->data().toUInt();
        if (id == res::ID_FILE_MRU_FILE1) {
            const QStringList& recent = m_app.RecentFiles();
            action->setText(recent.isEmpty()
                                ? qtp::MenuItemText("Recent File")
                                : QStringLiteral("&1 ") +
                                      RecentEntryText(recent.front()).replace('&', "&&"));
        }
        if (id == res::ID_PROJECT_RECENT && m_pProject != nullptr) {
            const QStringList& recent = m_pProject->RecentProjects();
            action->setText(recent.isEmpty()
                                ? qtp::MenuItemText("Recent Project")
                                : QStringLiteral("&2 ") +
                                      QDir::toNativeSeparators(recent.front()).replace('&', "&&"));
        }
        const fw::CmdUI ui = QueryCommand(id);
        action->setEnabled(ui.m_bEnabled);
        action->setCheckable(ui.m_nCheck != 0);
        action->setChecked(ui.m_nCheck != 0);
    }
}

QList<QAction*> CMainFrame::MenuActions(unsigned id) const {
    QList<QAction*> actions;
    const auto [first, last] = m_menuActions.equal_range(id);
    for (auto it = first; it != last; ++it) {
        actions.append(it->second);
    }
    return actions;
}

QAction* CMainFrame::ToolbarAction(unsigned id) const {
    const auto it = m_toolbarActions.find(id);
    return it == m_toolbarActions.end() ? nullptr : it->second;
}

void CMainFrame::UpdateTitle() {
    // A document without a file is "Untitled" in the user's language.
    const QString title = m_doc.GetCatalogueSource() == doc::CatalogueSource::Library
                              ? tr("Published data")
                          : m_doc.GetPathName().empty() ? tr("Untitled")
                                                        : QString::fromStdString(m_doc.GetTitle());
    setWindowTitle(title + QStringLiteral(" - ") + m_app.AppTitle());
    if (m_pTreePane != nullptr) {
        m_pTreePane->SetSource(CatalogueSourceText(m_doc), CatalogueSourceToolTip(m_doc));
    }
}

void CMainFrame::SaveBarState() {
    qtp::SettingsProfile profile;
    profile.WriteBinary(kBarStateSection, QStringLiteral("State"), saveState());
    profile.WriteBinary(kBarStateSection, kGeometryEntry, saveGeometry());
    profile.WriteInt("BarState", "StatusBar", statusBar()->isHidden() ? 0 : 1);
}

void CMainFrame::LoadBarState() {
    qtp::SettingsProfile profile;
    const QByteArray state = profile.GetBinary(kBarStateSection, QStringLiteral("State"));
    // A state that does not parse is refused by restoreState and the bars stay where they are.
    if (!state.isEmpty()) {
        restoreState(state);
    }
    // The same for the window's size, place and maximised state: the default size stays.
    const QByteArray geometry = profile.GetBinary(kBarStateSection, kGeometryEntry);
    if (!geometry.isEmpty() && !restoreGeometry(geometry)) {
        resize(FirstWindowSize());
    }
    const int statusBarShown = profile.GetInt("BarState", "StatusBar", 1);
    statusBar()->setVisible(statusBarShown != 0);
}

void CMainFrame::OnEndSession() {
    SaveBarState();
}

void CMainFrame::ShowGreyedPrompt(QAction* action) {
    if (action != nullptr && (action->isEnabled() || action->isSeparator() ||
                              action->menu() != nullptr || action->statusTip().isEmpty())) {
        action = nullptr;
    }
    if (action == m_pGreyedItem) {
        return;
    }
    const bool shown = !m_pGreyedItem.isNull();
    m_pGreyedItem = action;
    if (action != nullptr) {
        statusBar()->showMessage(action->statusTip());
    } else if (shown) {
        statusBar()->clearMessage();
    }
}

bool CMainFrame::event(QEvent* event) {
    // The menu takes the prompt away as the pointer reaches a greyed item; that item's prompt
    // stays instead.
    if (event->type() == QEvent::StatusTip && !m_pGreyedItem.isNull() &&
        static_cast<QStatusTipEvent*>(event)->tip().isEmpty()) {
        statusBar()->showMessage(m_pGreyedItem->statusTip());
        return true;
    }
    return QMainWindow::event(event);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pToolBar) {
        // A floating toolbar is a window of its own, and prompts go no further than the window
        // they start in.
        if (event->type() == QEvent::StatusTip && m_pToolBar->isWindow()) {
            QStatusTipEvent tip(static_cast<QStatusTipEvent*>(event)->tip());
            QApplication::sendEvent(this, &tip);
            return true;
        }
    } else if (auto* menu = qobject_cast<QMenu*>(watched)) {
        switch (event->type()) {
            case QEvent::MouseMove: {
                const auto* move = static_cast<QMouseEvent*>(event);
                ShowGreyedPrompt(menu->actionAt(move->position().toPoint()));
                break;
            }
            case QEvent::Leave:
            case QEvent::Hide:
                ShowGreyedPrompt(nullptr);
                break;
            default:
                break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // The bar state is stored before anyone is asked whether the close may happen.
    SaveBarState();
    if ((m_pProject != nullptr && !m_pProject->SaveModified()) || !m_app.SaveModified()) {
        event->ignore();
        return;
    }
    event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        for (const QUrl& url : event->mimeData()->urls()) {
            if (url.isLocalFile()) {
                event->acceptProposedAction();
                return;
            }
        }
    }
}

void CMainFrame::dropEvent(QDropEvent* event) {
    activateWindow();
    raise();
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            m_app.OpenDocumentFile(url.toLocalFile());
        }
    }
    event->acceptProposedAction();
}
