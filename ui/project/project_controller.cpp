/*
 * Keeps the one open balancing project and links it to the rest of the main window. Commands
 * arrive in OnCmdMsg and lead to the methods that create, open, save, import, export or edit.
 * Edits of valves and properties go through the model or a command onto the undo stack, whose
 * clean state decides whether the project counts as modified. A change comes back through the
 * model's handler, which renews the caption and shows the row in the tree, the table and the
 * balancing pane. Installing or closing a project first empties the stack and detaches the model,
 * since the model holds a plain pointer to the project.
 */
#include "ui/project/project_controller.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTableView>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/catalogue.h"
#include "core/kv_eval.h"
#include "document/project/project.h"
#include "document/project/project_csv.h"
#include "document/project/project_design_import.h"
#include "document/project/project_file.h"
#include "document/project/project_report.h"
#include "document/quentorix_doc.h"
#include "document/valve_data/published_library.h"
#include "document/valve_data/valve_data.h"
#include "document/valve_data/valve_names.h"
#include "framework/atomic_file.h"
#include "platform/qt/file_names.h"
#include "platform/qt/presetting_sheet_pdf.h"
#include "platform/qt/project_report_pdf.h"
#include "res/command_ids.h"
#include "ui/balancing/balancing_pane.h"
#include "ui/catalogue/valve_tree.h"
#include "ui/field_numbers.h"
#include "ui/main_frame.h"
#include "ui/modal_runner.h"
#include "ui/project/project_model.h"
#include "ui/project/project_pane.h"
#include "ui/project/project_properties_dialog.h"
#include "ui/quentorix_app.h"

namespace {

// Functions, not constants: the texts are translated, and the translators come after start-up.
QString ProjectFilter() {
    // Projects are saved as .qxproj, JSON inside; JSON files of older projects still open.
    return CProjectController::tr("Balancing projects (*.qxproj *.json);;All files (*)");
}
QString ReportFilter() {
    return CProjectController::tr("PDF report (*.pdf);;CSV table (*.csv)");
}
// Ten seconds, after which the status bar clears the message by itself.
constexpr int kStatusTimeoutMs = 10000;

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The next free tag after the last valve's: "V-09" gives "V-10", "Pump" gives "Pump-2".
std::string NextTag(const doc::Project& project) {
    // A project without valves counts on from "V-00", so its first valve is "V-01".
    const std::string last = project.ValveCount() > 0 ? project.Valve(project.ValveCount() - 1).tag
                                                      : std::string("V-00");
    // Walks back over the digits at the end, so that digits is where the number starts: for "V-09"
    // it stops at 2, leaving the prefix "V-" and a width of 2.
    std::size_t digits = last.size();
    while (digits > 0 && last[digits - 1] >= '0' && last[digits - 1] <= '9') {
        --digits;
    }
    std::string prefix = last.substr(0, digits);
    const std::size_t width = last.size() - digits;
    // Few enough digits to count in, so that a tag of twenty digits cannot overflow.
    long long n = width > 0 && width <= 15 ? std::stoll(last.substr(digits)) + 1 : 2;
    // A tag without a number, or with one too long to count in, is kept whole and gets a number of
    // its own from 2 on.
    if (width == 0 || width > 15) {
        prefix = last + "-";
    }
    // Tries one number after another until the tag is free: with "V-10" taken, "V-09" leads to
    // "V-11". The loop ends because a project has only so many tags.
    for (;; ++n) {
        std::string number = std::to_string(n);
        // Pads to the width of the last tag, so 9 becomes "09". A longer number simply grows:
        // "V-99" is followed by "V-100".
        if (number.size() < width && width <= 15) {
            number.insert(0, width - number.size(), '0');
        }
        if (project.FindTag(prefix + number) < 0) {
            return prefix + number;
        }
    }
}

// The indices of a size in the document's catalogue, found by the names the valve gives.
bool FindInDocument(const doc::CQuentorixDoc& document, const doc::ProjectValve& valve, int* pm,
                    int* pt, int* ps) {
    if (document.m_nManufacturers == 0) {
        return false;
    }
    // Made over the document's own arrays, not the project's catalogue, because the indices are
    // used to choose in the document and its tree.
    const core::Catalogue catalogue{document.m_pManufacturers, document.m_nManufacturers};
    std::string field;
    std::string reason;
    const core::ValveSize* size = doc::FindProjectSize(catalogue, valve, &field, &reason);
    for (int m = 0; size != nullptr && m < catalogue.count; ++m) {
        const core::Manufacturer& maker = catalogue.manufacturers[m];
        for (int t = 0; t < *maker.typeCount; ++t) {
            const core::ValveType& type = maker.types[t];
            // The size found is a pointer into one type's array, so the type is the one whose
            // array holds that address, and the distance from its start is the index: two past the
            // start is size 2. The three results are written only when true is returned.
            if (size >= type.sizes && size < type.sizes + type.sizeCount) {
                *pm = m;
                *pt = t;
                *ps = static_cast<int>(size - type.sizes);
                return true;
            }
        }
    }
    return false;
}

}  // namespace

CProjectController::CProjectController(CMainFrame& frame, doc::CQuentorixDoc& doc)
    : m_frame(frame), m_doc(doc), m_pModel(std::make_unique<CProjectModel>()) {
    // A refused edit is told in the status bar and not in a message box, so typing in the table is
    // not interrupted.
    m_pModel->SetRefusalHandler(
        [this](const QString& why) { ShowStatus(tr("Not changed: ") + why); });
    m_pModel->SetChangeHandler([this](int row) {
        UpdateCaption();
        if (row < 0 || m_pPane == nullptr) {
            return;
        }
        // The row changed is the one worked on: after an undo too, the panes show it.
        if (m_pPane->CurrentRow() != row) {
            // Making the row current reaches ShowValve by way of the selection. When the row is
            // current already no such signal comes, so the other branch calls it directly.
            SelectValve(row);
        } else {
            ShowValve(row);
        }
    });
    // The stack turns clean or unclean on a save, on the first edit after it and on an undo back
    // to the saved state; each time the "modified" in the caption has to follow.
    QObject::connect(&m_undo, &QUndoStack::cleanChanged, &m_frame, [this] { UpdateCaption(); });
    // The history orders this stack's steps in time against the other ones it watches. OnCmdMsg
    // asks it whether the next undo or redo belongs to the project.
    m_frame.App().EditHistory().Watch(&m_undo);
}

CProjectController::~CProjectController() {
    m_frame.App().EditHistory().Forget(&m_undo);
    // The stack tells of its end, when the pane it would update is gone.
    QObject::disconnect(&m_undo, nullptr, nullptr, nullptr);
    // The pane's table shows the model; it goes first.
    delete m_pDock;
}

CProjectPane* CProjectController::Pane() const {
    return m_pPane;
}

QDockWidget* CProjectController::Dock() const {
    return m_pDock;
}

// The undo stack is the only record of changes. What is set on the project directly, such as the
// date of a new project or the catalogue name adjusted by a save, does not make it modified.
bool CProjectController::IsModified() const {
    return m_pProject != nullptr && !m_undo.isClean();
}

// Called on every install, but builds the pane just once: closing a project hides the dock, and
// the next project uses it again.
void CProjectController::CreatePane() {
    if (m_pDock != nullptr) {
        return;
    }
    m_pDock = new QDockWidget(tr("Project"), &m_frame);
    // QMainWindow tells docks apart by their object names when it saves and restores its layout,
    // so this name has to stay the same.
    m_pDock->setObjectName(QStringLiteral("ProjectDock"));
    // Not closable: the pane is the project's only view while one is open.
    m_pDock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    m_pPane = new CProjectPane(*m_pModel, m_pDock);
    m_pDock->setWidget(m_pPane);
    m_frame.addDockWidget(Qt::BottomDockWidgetArea, m_pDock);
    // A third of the frame's height but at least 160 pixels: a frame 900 high gives 300, one 400
    // high gives 160 rather than 133.
    m_frame.resizeDocks({m_pDock.data()}, {std::max(160, m_frame.height() / 3)}, Qt::Vertical);
    // The pane's actions run commands by their identifiers instead of calling the methods here,
    // and OnCmdMsg checks for those identifiers whether they can run.
    QObject::connect(m_pPane->AddAction(), &QAction::triggered, m_pPane,
                     [this] { m_frame.ExecuteCommand(res::ID_PROJECT_ADD_VALVE); });
    QObject::connect(m_pPane->RemoveAction(), &QAction::triggered, m_pPane,
                     [this] { m_frame.ExecuteCommand(res::ID_PROJECT_REMOVE_VALVE); });
    QObject::connect(m_pPane->AcceptAction(), &QAction::triggered, m_pPane,
                     [this] { m_frame.ExecuteCommand(res::ID_PROJECT_ACCEPT_PROPOSAL); });
    QObject::connect(m_pPane->AcceptCorrectionAction(), &QAction::triggered, m_pPane,
                     [this] { m_frame.ExecuteCommand(res::ID_PROJECT_ACCEPT_CORRECTION); });
    // Connected to the table's present selection model. A setModel on the table would replace that
    // and lose the connection, so projects are exchanged inside the one CProjectModel.
    QObject::connect(m_pPane->Table()->selectionModel(), &QItemSelectionModel::currentRowChanged,
                     m_pPane, [this](const QModelIndex& current, const QModelIndex&) {
                         // The current index is invalid when the table has no current row, for
                         // instance after its last valve was removed.
                         if (current.isValid()) {
                             ShowValve(current.row());
                         }
                     });
}

// Replaces the open project without asking; callers must have called SaveModified first. An empty
// path marks a project that has no file yet.
void CProjectController::Install(std::unique_ptr<doc::Project> project, const QString& path) {
    m_undo.clear();
    // Detached before the assignment below destroys the old project, or the model would be left
    // with a pointer to freed memory.
    m_pModel->SetProject(nullptr, nullptr);
    m_pProject = std::move(project);
    m_strPath = path;
    CreatePane();
    m_pModel->SetProject(m_pProject.get(), &m_undo);
    m_pDock->show();
    m_pPane->FitColumns(true);
    if (CBalancingPane* pane = m_frame.BalancingPane()) {
        pane->SetProjectOpen(true);
    }
    UpdateCaption();
    m_frame.OnIdleUpdateCmdUI();
}

// Writes both the dock's title, such as "Project: School (school.qxproj) - modified", and the
// summary line in the pane. It does nothing before the first project has made the pane, or while
// none is open.
void CProjectController::UpdateCaption() {
    if (m_pDock == nullptr || m_pProject == nullptr) {
        return;
    }
    const doc::ProjectHeader& header = m_pProject->Header();
    QString title = tr("Project: ");
    title += header.name.empty() ? tr("untitled") : FromUtf8(header.name);
    if (!m_strPath.isEmpty()) {
        title += QStringLiteral(" (%1)").arg(QFileInfo(m_strPath).fileName());
    }
    if (IsModified()) {
        title += tr(" - modified");
    }
    m_pDock->setWindowTitle(title);
    QStringList parts;
    // Empty fields are left out, so that the joined line has no separators with nothing between
    // them.
    for (const std::string* text : {&header.site, &header.engineer, &header.date}) {
        if (!text->empty()) {
            parts << FromUtf8(*text);
        }
    }
    parts << tr("tolerance ") + FromUtf8(doc::ToleranceText(header.tolerance));
    parts << FromUtf8(doc::TotalsText(m_pProject->Totals()));
    m_pPane->Summary()->setText(parts.join(QStringLiteral("  \u00B7  ")));
}

void CProjectController::ShowMessage(const QString& text) {
    // Through the modal runner, so that tests answer it; the text keeps every character.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Quentorix"), text, QMessageBox::Ok,
                    &m_frame);
    RunModal(box);
}

void CProjectController::ShowStatus(const QString& text) {
    m_frame.statusBar()->showMessage(text, kStatusTimeoutMs);
}

// Returns an empty string when the user cancels; the methods that take a path refuse an empty one,
// so callers can pass the result straight on. The suggestion may be a folder or a file.
QString CProjectController::ChooseFile(bool save, const QString& caption, const QString& filter,
                                       const QString& suggested) {
    QFileDialog dialog(&m_frame, caption, suggested, filter);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // A folder is only the place to start in; a file name is also filled in as the proposed
    // choice.
    if (!suggested.isEmpty() && !QFileInfo(suggested).isDir()) {
        dialog.selectFile(suggested);
    }
    if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    QString path = dialog.selectedFiles().front();
    if (save && QFileInfo(path).suffix().isEmpty()) {
        // A name typed without an extension gets the chosen filter's.
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(dialog.selectedNameFilter());
        // The first pattern of the filter counts: "(*.qxproj *.json)" adds ".qxproj". "All files
        // (*)" has no extension to match, and the name stays as typed.
        if (match.hasMatch()) {
            path += '.' + match.captured(1);
        }
    }
    return path;
}

// True means the caller may drop the project: it was unmodified, has been saved, or its changes
// were given up. Cancel returns false, and so does a save that failed or was cancelled, so that
// nothing is lost by going on.
bool CProjectController::SaveModified() {
    if (!IsModified()) {
        return true;
    }
    const std::string& name = m_pProject->Header().name;
    QMessageBox box(QMessageBox::Question, QStringLiteral("Quentorix"),
                    tr("Save the changes to the project %1?")
                        .arg(name.empty() ? tr("untitled") : FromUtf8(name)),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, &m_frame);
    box.setDefaultButton(QMessageBox::Save);
    const int result = RunModal(box);
    // A runner may press a button or return one; either is the answer.
    QAbstractButton* clicked = box.clickedButton();
    const QMessageBox::StandardButton answer =
        clicked != nullptr ? box.standardButton(clicked)
                           : static_cast<QMessageBox::StandardButton>(result);
    if (answer == QMessageBox::Save) {
        return SaveProject();
    }
    return answer == QMessageBox::Discard;
}

// The question about unsaved changes comes first, then the catalogue is read, and only then is the
// old project replaced. A catalogue that cannot be read therefore leaves the open project in
// place.
bool CProjectController::NewProject() {
    if (!SaveModified()) {
        return false;
    }
    // A new project works on the catalogue on show when it came from a file or the library,
    // read again as its file holds it.
    std::shared_ptr<const doc::OwnedCatalogue> catalogue;
    std::optional<std::string> cataloguePath;
    std::string error;
    // The first two sources leave both path and catalogue unset, and ShowProjectCatalogue takes a
    // project without a path to mean the built-in catalogue.
    switch (m_doc.GetCatalogueSource()) {
        // Valve data typed here and not yet saved has no file a project could name.
        case doc::CatalogueSource::BuiltIn:
        case doc::CatalogueSource::UserCatalogue:
            break;
        case doc::CatalogueSource::Library:
            catalogue = doc::ReadPublishedLibrary(&error);
            cataloguePath = doc::kPublishedLibraryName;
            break;
        case doc::CatalogueSource::PackedFile:
        case doc::CatalogueSource::CsvFile:
        case doc::CatalogueSource::JsonFile:
            catalogue = doc::ReadCatalogueFile(m_doc.GetPathName(), &error);
            // The document keeps its file name encoded for the file system; the project's header
            // holds it as UTF-8 text.
            cataloguePath = qtp::DecodeFileName(m_doc.GetPathName()).toStdString();
            break;
    }
    // A path without a catalogue can only come from a failed read; without a path a null catalogue
    // is the regular case.
    if (cataloguePath && catalogue == nullptr) {
        ShowMessage(tr("The project cannot use the valve data on show.\n") + FromUtf8(error));
        return false;
    }
    auto project = std::make_unique<doc::Project>(doc::ProjectHeader{}, std::move(catalogue));
    doc::ProjectHeader header = project->Header();
    header.date = QDate::currentDate().toString(Qt::ISODate).toStdString();
    header.cataloguePath = cataloguePath;
    doc::ProjectFault fault;
    project->SetHeader(std::move(header), &fault);
    // Without a path the first save asks for a file name.
    Install(std::move(project), QString());
    return true;
}

namespace {

// The project's valve data changed: the project with the new catalogue and the one it replaced
// are swapped each way.
class CatalogueCommand final : public QUndoCommand {
  public:
    // Owns whichever of the two projects is not in use. Pushing the command on the stack runs redo
    // at once, and that first swap is what puts the new catalogue to work.
    CatalogueCommand(std::unique_ptr<doc::Project> other,
                     std::function<void(std::unique_ptr<doc::Project>&)> swap)
        : QUndoCommand(CProjectController::tr("Valve Data")),
          m_other(std::move(other)),
          m_swap(std::move(swap)) {}
    // An exchange is its own inverse, so redo and undo make the same call.
    void redo() override { m_swap(m_other); }
    void undo() override { m_swap(m_other); }

  private:
    std::unique_ptr<doc::Project> m_other;
    std::function<void(std::unique_ptr<doc::Project>&)> m_swap;
};

}  // namespace

// Builds a second project with the new catalogue and all the valves, and touches the open one only
// when that has succeeded; a refusal changes nothing. No path means the built-in catalogue. A
// project must be open.
bool CProjectController::ChangeCatalogue(const std::optional<std::string>& path) {
    std::shared_ptr<const doc::OwnedCatalogue> catalogue;
    std::string error;
    if (path && *path == doc::kPublishedLibraryName) {
        catalogue = doc::ReadPublishedLibrary(&error);
    } else if (path) {
        const QString file = FromUtf8(*path);
        // A relative name counts from the project's folder: "data/v.json" in a project saved in
        // /jobs/a is /jobs/a/data/v.json. A project not saved yet has no folder, so the name
        // counts from the working directory.
        const QString absolute = QDir::isAbsolutePath(file) || m_strPath.isEmpty()
                                     ? QFileInfo(file).absoluteFilePath()
                                     : QFileInfo(m_strPath).absoluteDir().absoluteFilePath(file);
        catalogue = doc::ReadCatalogueFile(qtp::EncodeFileName(absolute), &error);
    }
    if (path && catalogue == nullptr) {
        ShowMessage(tr("The valve data cannot be read.\n") + FromUtf8(error));
        return false;
    }
    doc::ProjectHeader header = m_pProject->Header();
    header.cataloguePath = path;
    auto next = std::make_unique<doc::Project>(header, std::move(catalogue));
    std::vector<doc::ProjectValve> valves;
    valves.reserve(static_cast<std::size_t>(m_pProject->ValveCount()));
    for (int row = 0; row < m_pProject->ValveCount(); ++row) {
        valves.push_back(m_pProject->Valve(row));
    }
    doc::ProjectFault fault;
    // This is where a valve that the new catalogue cannot take is found, while the open project is
    // still as it was.
    if (!next->SetHeader(header, &fault) || !next->SetValves(std::move(valves), &fault)) {
        ShowMessage(tr("The project cannot use that valve data.\n") +
                    FromUtf8(doc::FormatProjectFault("", fault)));
        return false;
    }
    // Notes the current row before the model gets the other project and selects it again
    // afterwards, so the user stays on the same valve. The rows match because both projects hold
    // the same valves in the same order.
    m_undo.push(new CatalogueCommand(std::move(next), [this](std::unique_ptr<doc::Project>& other) {
        const int row = m_pPane != nullptr ? m_pPane->CurrentRow() : -1;
        // Older steps on the stack are reached only after this one is undone, so they meet the
        // project they were made on.
        std::swap(m_pProject, other);
        m_pModel->SetProject(m_pProject.get(), &m_undo);
        UpdateCaption();
        if (row >= 0) {
            SelectValve(row);
        }
    }));
    return true;
}

// Empty when no project is open or the project uses the built-in catalogue. The library's name is
// returned as it stands, because it is not a file; a relative file name is made absolute in the
// same way as in ChangeCatalogue.
QString CProjectController::CataloguePath() const {
    if (m_pProject == nullptr || !m_pProject->Header().cataloguePath) {
        return {};
    }
    QString path = FromUtf8(*m_pProject->Header().cataloguePath);
    if (path == QLatin1String(doc::kPublishedLibraryName) || QDir::isAbsolutePath(path)) {
        return path;
    }
    return m_strPath.isEmpty() ? QFileInfo(path).absoluteFilePath()
                               : QFileInfo(m_strPath).absoluteDir().absoluteFilePath(path);
}

// Brings the project's catalogue into the document and returns whether it is there. It runs for
// each row shown, so every branch first looks whether the catalogue is on show already and opens
// nothing in that case.
bool CProjectController::ShowProjectCatalogue() {
    const QString path = CataloguePath();
    CQuentorixApp& app = m_frame.App();
    if (path.isEmpty()) {
        if (m_doc.GetCatalogueSource() != doc::CatalogueSource::BuiltIn) {
            app.OnFileNew();
        }
        // OnFileNew is not asked for its outcome; the document's source, read again, tells whether
        // the built-in catalogue is now on show.
        return m_doc.GetCatalogueSource() == doc::CatalogueSource::BuiltIn;
    }
    if (path == QLatin1String(doc::kPublishedLibraryName)) {
        return m_doc.GetCatalogueSource() == doc::CatalogueSource::Library ||
               app.OpenPublishedLibrary();
    }
    // Names are compared only once the source is known to be neither the built-in catalogue nor
    // the library, which the branches above deal with.
    const bool onShow = m_doc.GetCatalogueSource() != doc::CatalogueSource::BuiltIn &&
                        m_doc.GetCatalogueSource() != doc::CatalogueSource::Library &&
                        qtp::DecodeFileName(m_doc.GetPathName()) == path;
    return onShow || app.OpenDocumentFile(path);
}

// Reads the file completely before installing it, so one that is refused leaves the present
// project open. The file joins the recent list only once it has been opened.
bool CProjectController::OpenProject(const QString& path) {
    if (!SaveModified()) {
        return false;
    }
    // Made absolute because the path is kept for later saves and for the recent list, when the
    // working directory may be another.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    std::string error;
    std::unique_ptr<doc::Project> project =
        doc::ReadProjectFile(qtp::EncodeFileName(absolute), &error);
    if (project == nullptr) {
        ShowMessage(tr("The project cannot be opened.\n") + FromUtf8(error));
        return false;
    }
    Install(std::move(project), absolute);
    m_recent.Add(absolute);
    return true;
}

// Returns false when there was nothing to close or the user chose to stay. The stack and the model
// let go of the project before it is destroyed, as in Install.
bool CProjectController::CloseProject() {
    if (m_pProject == nullptr || !SaveModified()) {
        return false;
    }
    m_undo.clear();
    m_pModel->SetProject(nullptr, nullptr);
    m_pProject.reset();
    m_strPath.clear();
    if (m_pDock != nullptr) {
        m_pDock->hide();
    }
    if (CBalancingPane* pane = m_frame.BalancingPane()) {
        pane->SetProjectOpen(false);
    }
    m_frame.OnIdleUpdateCmdUI();
    return true;
}

// A cancelled file dialog counts as not saved; SaveModified passes that on, and the project stays
// open.
bool CProjectController::SaveProject() {
    if (m_pProject == nullptr) {
        return false;
    }
    if (m_strPath.isEmpty()) {
        const QString path =
            ChooseFile(true, tr("Save Project As"), ProjectFilter(), QDir::homePath());
        return !path.isEmpty() && SaveProjectAs(path);
    }
    return Write(m_strPath);
}

bool CProjectController::SaveProjectAs(const QString& path) {
    return m_pProject != nullptr && !path.isEmpty() && Write(QFileInfo(path).absoluteFilePath());
}

bool CProjectController::Write(const QString& path) {
    // A valve data file is named relative to the project's folder; saved elsewhere, the name
    // is made relative to the new folder, so that the project still finds its data.
    const doc::ProjectHeader before = m_pProject->Header();
    bool rebased = false;
    // Only a relative name has to change, and only when the folder does. Saved from /jobs/a to
    // /jobs/b, "v.json" becomes "../a/v.json".
    if (before.cataloguePath && !m_strPath.isEmpty() &&
        QFileInfo(m_strPath).absolutePath() != QFileInfo(path).absolutePath() &&
        QDir::isRelativePath(FromUtf8(*before.cataloguePath))) {
        const QString data =
            QFileInfo(m_strPath).absoluteDir().absoluteFilePath(FromUtf8(*before.cataloguePath));
        doc::ProjectHeader header = before;
        header.cataloguePath = QFileInfo(path).absoluteDir().relativeFilePath(data).toStdString();
        doc::ProjectFault fault;
        // Set on the project directly and not through the undo stack, so that saving adds no step
        // the user could undo.
        rebased = m_pProject->SetHeader(std::move(header), &fault);
    }
    std::string error;
    // The new name has to be in the header before the file is written. If writing fails, the old
    // header returns, because the project still belongs to its old folder.
    if (!doc::WriteProjectFile(*m_pProject, qtp::EncodeFileName(path), &error)) {
        if (rebased) {
            doc::ProjectFault fault;
            m_pProject->SetHeader(before, &fault);
        }
        ShowMessage(tr("The project cannot be saved.\n") + FromUtf8(error));
        return false;
    }
    // Changed only after the file is written, so a failed Save As leaves the next save going to
    // the former file.
    m_strPath = path;
    m_recent.Add(path);
    m_undo.setClean();
    // setClean signals only when the state changes. Saving an unmodified project under another
    // name gives no signal, and this call is what brings the new file name into the caption.
    UpdateCaption();
    ShowStatus(tr("Project saved to ") + QDir::toNativeSeparators(path));
    return true;
}

// Adds the valves of a CSV file to the open project, or to a new one made for them. The project
// has to exist before the file is parsed, because ReadDesignCsv takes it as an argument.
bool CProjectController::ImportDesignValues(const QString& path) {
    if (path.isEmpty()) {
        return false;
    }
    // A spreadsheet of design values is some kilobytes; a file far larger is no such sheet, and
    // is refused before it is read.
    constexpr qint64 kMaxImportBytes = qint64{64} << 20;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxImportBytes) {
        ShowMessage(tr("The design values cannot be imported.\n%1: %2")
                        .arg(QDir::toNativeSeparators(path),
                             file.isOpen() ? tr("larger than 64 MiB") : file.errorString()));
        return false;
    }
    // The read has a bound of its own, as the file may have grown since its size was asked.
    const QByteArray bytes = file.read(kMaxImportBytes + 1);
    const bool created = m_pProject == nullptr;
    if (created && !NewProject()) {
        return false;
    }
    std::vector<doc::ProjectValve> valves;
    std::string error;
    const std::string name = QDir::toNativeSeparators(path).toStdString();
    QString why;
    // A file that cannot be parsed and valves that the model refuses both leave their reason in
    // why and end in the same message below.
    if (!doc::ReadDesignCsv(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), name,
            *m_pProject, FieldDecimalSeparator(), &valves, &error)) {
        why = FromUtf8(error);
    } else if (m_pModel->AddValves(valves, tr("Import Design Values"), &why)) {
        // Selects the first valve imported, the new ones being at the end: with 12 valves after an
        // import of 5, that is row 7.
        SelectValve(m_pProject->ValveCount() - static_cast<int>(valves.size()));
        ShowStatus(tr("Valves imported: %1").arg(valves.size()));
        return true;
    }
    // Only a project made for this import is closed again; one that was open before stays open.
    if (created) {
        CloseProject();
    }
    ShowMessage(tr("The design values cannot be imported.\n") + why);
    return false;
}

// Builds the whole report in memory and writes it in one atomic step, so a report that fails
// halfway does not spoil an existing file of that name.
bool CProjectController::ExportReport(const QString& path) {
    if (m_pProject == nullptr || path.isEmpty()) {
        return false;
    }
    QByteArray bytes;
    int pages = 0;
    // The extension decides the format, in upper or lower case; any name that does not end in csv
    // gets a PDF.
    if (QFileInfo(path).suffix().compare(QStringLiteral("csv"), Qt::CaseInsensitive) == 0) {
        const std::string csv = doc::ProjectReportCsv(*m_pProject);
        bytes = QByteArray(csv.data(), static_cast<qsizetype>(csv.size()));
    } else {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QString why;
        // The report for people has the numbers of the user's locale; the CSV keeps points.
        pages = qtp::WriteProjectReportPdf(*m_pProject, qtp::StoredReportPage(), &buffer, &why,
                                           FieldDecimalSeparator());
        // Zero pages means that the PDF failed. For a CSV pages also stays zero, but it is not
        // tested there and only picks the message without a page count.
        if (pages == 0) {
            ShowMessage(tr("The report cannot be written.\n") + why);
            return false;
        }
    }
    std::string error;
    if (!fw::WriteFileAtomically(qtp::EncodeFileName(path), bytes.constData(),
                                 static_cast<std::size_t>(bytes.size()), &error)) {
        ShowMessage(tr("The report cannot be written.\n") + FromUtf8(error));
        return false;
    }
    ShowStatus(
        pages > 0
            ? tr("Report of %1 pages written to %2").arg(pages).arg(QDir::toNativeSeparators(path))
            : tr("Report written to ") + QDir::toNativeSeparators(path));
    return true;
}

bool CProjectController::ExportPresettingSheet(const QString& path) {
    if (m_pProject == nullptr || path.isEmpty()) {
        return false;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QString why;
    const int pages = qtp::WritePresettingSheetPdf(*m_pProject, qtp::StoredReportPage(), &buffer,
                                                   &why, FieldDecimalSeparator());
    std::string error;
    // Without a page the second half is not evaluated, so the file is not touched. The message
    // then takes its reason from whichever of the two steps failed.
    if (pages == 0 || !fw::WriteFileAtomically(qtp::EncodeFileName(path), bytes.constData(),
                                               static_cast<std::size_t>(bytes.size()), &error)) {
        ShowMessage(tr("The pre-setting sheet cannot be written.\n") +
                    (pages == 0 ? why : FromUtf8(error)));
        return false;
    }
    ShowStatus(tr("Pre-setting sheet of %1 pages written to %2")
                   .arg(pages)
                   .arg(QDir::toNativeSeparators(path)));
    return true;
}

// Returns true only when something was changed, not merely when OK was chosen.
bool CProjectController::EditProperties() {
    if (m_pProject == nullptr) {
        return false;
    }
    CProjectPropertiesDialog dialog(m_pProject->Header(), &m_frame);
    if (RunModal(dialog) != QDialog::Accepted) {
        return false;
    }
    // Both kinds of change below push a step on the stack, so comparing its index at the end tells
    // whether there was one.
    const int steps = m_undo.index();
    QString why;
    doc::ProjectHeader header = dialog.Header();
    if (header.cataloguePath != m_pProject->Header().cataloguePath) {
        // Another catalogue: a step of its own, refused whole when a valve is not in it.
        if (!ChangeCatalogue(header.cataloguePath)) {
            return false;
        }
    }
    // Read afresh, because ChangeCatalogue has put another project in place. With the catalogue
    // equal on both sides, the edit below concerns the remaining properties only.
    header.cataloguePath = m_pProject->Header().cataloguePath;
    if (!m_pModel->EditHeader(header, &why)) {
        ShowMessage(tr("The project properties cannot be changed.\n") + why);
        return false;
    }
    return m_undo.index() != steps;
}

bool CProjectController::AddValve() {
    // The valve takes its names from the size chosen in the document, so there has to be one.
    if (m_pProject == nullptr || m_doc.m_pSize == nullptr || m_doc.m_nManufacturers == 0) {
        return false;
    }
    // Its design is typed once known; an invented one would be judged as if it were real.
    doc::ProjectValve valve;
    // The mark also keeps ShowValve from putting this valve's empty design values into the
    // balancing pane.
    valve.noDesign = true;
    return InsertValve(std::move(valve), true);
}

// Adds a valve whose design flow and pressure are known already; the keyboard focus stays where it
// is, as there is nothing left to type.
bool CProjectController::AddValve(double flowLh, double dpKpa) {
    if (m_pProject == nullptr || m_doc.m_pSize == nullptr || m_doc.m_nManufacturers == 0) {
        return false;
    }
    doc::ProjectValve valve;
    valve.designFlowLh = flowLh;
    valve.designDpKpa = dpKpa;
    return InsertValve(std::move(valve), false);
}

// Completes the valve with a free tag and the names of the size chosen in the document, then adds
// it through the model as a step that can be undone. Both callers have made sure that a project
// and a size exist.
bool CProjectController::InsertValve(doc::ProjectValve valve, bool focusTable) {
    const core::Manufacturer& maker = m_doc.m_pManufacturers[m_doc.m_nManufacturer];
    const core::ValveType& type = maker.types[m_doc.m_nType];
    valve.tag = NextTag(*m_pProject);
    valve.manufacturer = doc::DecodeName(maker.name, doc::NameKind::Manufacturer);
    valve.type = doc::DecodeName(type.name, doc::NameKind::Type);
    // The project writes sizes with "DN" in front: a size named "25" becomes "DN25".
    valve.size = "DN" + doc::DecodeName(m_doc.m_pSize->name, doc::NameKind::Size);
    const int current = m_pPane != nullptr ? m_pPane->CurrentRow() : -1;
    // The new valve goes below the current one, so row 3 gives row 4; without a current row it
    // goes to the end.
    const int row = current >= 0 ? current + 1 : m_pProject->ValveCount();
    QString why;
    if (!m_pModel->AddValve(row, valve, &why)) {
        return false;
    }
    if (focusTable) {
        m_pPane->Table()->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

// Works on a copy of the valve and hands it to the model, so that the change becomes one step with
// the valve's tag in its name.
bool CProjectController::AcceptProposal() {
    const int row = m_pPane != nullptr ? m_pPane->CurrentRow() : -1;
    if (m_pProject == nullptr || row < 0 || row >= m_pProject->ValveCount()) {
        return false;
    }
    const std::optional<float> proposal = m_pProject->Computed(row).proposal;
    doc::ProjectValve valve = m_pProject->Valve(row);
    // A valve already at its proposal is left alone, or the stack would gain a step that changes
    // nothing. A valve without a setting differs from every proposal.
    if (!proposal || valve.setting == proposal) {
        return false;
    }
    valve.setting = proposal;
    QString why;
    return m_pModel->EditValve(row, valve, tr("Set %1 as Proposed").arg(FromUtf8(valve.tag)), &why);
}

namespace {

// The corrected setting of a row, when there is one to take.
std::optional<float> CorrectedSetting(const doc::Project& project, int row) {
    // Callers pass the current row as it is, and -1 stands for none.
    if (row < 0 || row >= project.ValveCount()) {
        return std::nullopt;
    }
    const std::optional<doc::ValveCorrection>& c = project.Computed(row).correction;
    // Empty in two cases: the row has no correction, or its correction has no setting to offer.
    return c ? c->settingCorrected : std::nullopt;
}

}  // namespace

bool CProjectController::AcceptCorrection() {
    const int row = m_pPane != nullptr ? m_pPane->CurrentRow() : -1;
    if (m_pProject == nullptr) {
        return false;
    }
    const std::optional<float> corrected = CorrectedSetting(*m_pProject, row);
    if (!corrected) {
        return false;
    }
    doc::ProjectValve valve = m_pProject->Valve(row);
    // Has to come before the resets below, which clear the very fields stored here. Without a
    // setting the readings belong to none, and nothing is stored.
    if (valve.setting) {
        valve.earlierReadings.push_back({*valve.setting, valve.measuredDpKpa, valve.closedDpKpa,
                                         valve.readingTime, valve.readingInstrument,
                                         valve.keptReading});
    }
    valve.setting = corrected;
    // The readings were taken at the old setting; left in place, they would be judged as
    // measurements of the new one.
    valve.measuredDpKpa.reset();
    valve.closedDpKpa.reset();
    valve.readingTime.clear();
    valve.readingInstrument.clear();
    valve.keptReading = {};
    valve.readingsList = true;
    QString why;
    return m_pModel->EditValve(row, valve, tr("Set %1 as Corrected").arg(FromUtf8(valve.tag)),
                               &why);
}

void CProjectController::RemoveValve() {
    if (m_pProject == nullptr || m_pPane == nullptr || m_pPane->CurrentRow() < 0) {
        return;
    }
    m_pModel->DeleteValve(m_pPane->CurrentRow());
}

void CProjectController::SelectValve(int row) {
    if (m_pPane == nullptr || m_pProject == nullptr || row < 0 || row >= m_pProject->ValveCount()) {
        return;
    }
    QTableView* table = m_pPane->Table();
    // Keeps the column the user is in. Without a current cell the column is -1, and the first one
    // is taken.
    const int column = std::max(table->currentIndex().column(), 0);
    table->setCurrentIndex(m_pModel->index(row, column));
    // Already current: no change of row tells the panes, so they are told here.
    if (m_pPane->CurrentRow() == row) {
        ShowValve(row);
    }
}

// Brings the other panes into line with a row in a fixed order: catalogue, tree, balancing pane,
// then step and row of the table. Each stage relies on the one before, as indices found in another
// catalogue would point to the wrong size.
void CProjectController::ShowValve(int row) {
    if (m_pProject == nullptr || row < 0 || row >= m_pProject->ValveCount()) {
        return;
    }
    // The valve is evaluated on the project's catalogue; the panes show that one too.
    if (!ShowProjectCatalogue()) {
        ShowStatus(tr("The project's valve data cannot be shown"));
        return;
    }
    const doc::ProjectValve& valve = m_pProject->Valve(row);
    int m = 0;
    int t = 0;
    int s = 0;
    // Told in the status bar, because this runs whenever the current row changes and a message box
    // would stop the user at each such valve.
    if (!FindInDocument(m_doc, valve, &m, &t, &s)) {
        ShowStatus(
            tr("%1 is not in the catalogue of the tree").arg(FromUtf8(doc::ValveSizeName(valve))));
        return;
    }
    CValveTree* tree = m_frame.Tree();
    // The tree's three levels are manufacturer, type and size in catalogue order, so the indices
    // found lead straight to the item.
    QTreeWidgetItem* item = tree->topLevelItem(m)->child(t)->child(s);
    // A tree just rebuilt for the project's catalogue has no current item yet.
    if (m != m_doc.m_nManufacturer || t != m_doc.m_nType || s != m_doc.m_nSize ||
        tree->currentItem() != item) {
        // Chosen as a click in the tree chooses it, keeping the step the table shows.
        const int step = m_doc.m_nStep;
        tree->setCurrentItem(item);
        tree->scrollToItem(item);
        // Choosing the item may already have selected the size in the document; it is selected
        // here only if the document still shows another.
        if (m_doc.m_nManufacturer != m || m_doc.m_nType != t || m_doc.m_nSize != s) {
            m_doc.SelectSize(m, t, s, nullptr);
        }
        m_doc.SetStep(step);
    }
    const doc::ValveComputation& computed = m_pProject->Computed(row);
    // The valve's own setting comes first; the proposal stands in only while no setting has been
    // entered.
    const std::optional<float> setting = valve.setting ? valve.setting : computed.proposal;
    // The balancing pane shows the valve's design and reading, so that it and the row agree.
    CBalancingPane* pane = valve.noDesign ? nullptr : m_frame.BalancingPane();
    if (pane != nullptr) {
        pane->ShowValve(valve.designFlowLh, valve.designDpKpa, m_pProject->Header().density,
                        valve.measuredDpKpa);
    }
    if (!setting) {
        // With neither a setting nor a proposal no row is marked, so that one left from the
        // previous valve is not taken for this one's.
        m_doc.SelectRow(-1);
        return;
    }
    // The setting's own row, never a neighbour's: a step whose rows hold it.
    const int step = m_doc.FindStepShowing(*setting);
    // The step changes only when one was found and it is not on show yet. Without one the table
    // keeps its step, and the nearest row in it is selected.
    if (step >= 0 && step != m_doc.m_nStep) {
        m_doc.SetStep(step);
    }
    m_doc.SelectRow(m_doc.FindNearestRow(*setting));
}

// Serves both running a command and updating its menu item or button, told apart by code. True
// means the command was answered here, false leaves it to others.
bool CProjectController::OnCmdMsg(unsigned id, fw::CommandCode code, fw::CmdUI* ui) {
    const bool open = m_pProject != nullptr;
    // Holds the condition once for both uses: it enables the item, and it is tested again before
    // running. A disabled command still returns true, so it is not offered to others.
    const auto command = [&](bool enabled, auto&& run) {
        if (code == fw::CommandCode::Execute) {
            if (enabled) {
                run();
            }
        } else if (ui != nullptr) {
            ui->Enable(enabled);
        }
        return true;
    };
    switch (id) {
        case res::ID_PROJECT_NEW:
            return command(true, [this] { NewProject(); });
        case res::ID_PROJECT_OPEN:
            return command(true, [this] {
                const QString dir =
                    m_strPath.isEmpty() ? QDir::homePath() : QFileInfo(m_strPath).absolutePath();
                const QString path = ChooseFile(false, tr("Open Project"), ProjectFilter(), dir);
                if (!path.isEmpty()) {
                    OpenProject(path);
                }
            });
        case res::ID_PROJECT_RECENT:
            return command(!m_recent.List().isEmpty(), [this] {
                // A copy, because opening the project changes the list it comes from. The list is
                // not empty here, as the command is disabled otherwise.
                const QString path = m_recent.List().front();
                // A file that is gone leaves the list; one that is refused stays, to be mended.
                if (!OpenProject(path) && !QFileInfo(path).isFile()) {
                    m_recent.Remove(path);
                }
            });
        case res::ID_PROJECT_SAVE:
            return command(open, [this] { SaveProject(); });
        case res::ID_PROJECT_SAVE_AS:
            return command(open, [this] {
                const QString suggested = m_strPath.isEmpty() ? QDir::homePath() : m_strPath;
                // A cancelled dialog gives an empty path, which SaveProjectAs refuses without a
                // message; the export and import commands below rely on the same.
                SaveProjectAs(ChooseFile(true, tr("Save Project As"), ProjectFilter(), suggested));
            });
        case res::ID_PROJECT_CLOSE:
            return command(open, [this] { CloseProject(); });
        case res::ID_PROJECT_PROPERTIES:
            return command(open, [this] { EditProperties(); });
        case res::ID_PROJECT_EXPORT_REPORT:
            return command(open, [this] {
                // The report is proposed beside the project under its name: "school.qxproj" gives
                // "school.pdf". Only the last extension is dropped, so "a.b.qxproj" gives
                // "a.b.pdf".
                const QString base =
                    m_strPath.isEmpty()
                        ? QDir::home().filePath(QStringLiteral("report.pdf"))
                        : QFileInfo(m_strPath).absoluteDir().filePath(
                              QFileInfo(m_strPath).completeBaseName() + QStringLiteral(".pdf"));
                ExportReport(ChooseFile(true, tr("Export Report"), ReportFilter(), base));
            });
        case res::ID_PROJECT_IMPORT_DESIGN:
            // Enabled without a project too, since the import then makes one.
            return command(true, [this] {
                const QString dir =
                    m_strPath.isEmpty() ? QDir::homePath() : QFileInfo(m_strPath).absolutePath();
                ImportDesignValues(ChooseFile(false, tr("Import Design Values"),
                                              tr("CSV spreadsheet (*.csv);;All files (*)"), dir));
            });
        case res::ID_PROJECT_EXPORT_PRESETTING:
            return command(open, [this] {
                const QString name =
                    (m_strPath.isEmpty() ? tr("project")
                                         : QFileInfo(m_strPath).completeBaseName()) +
                    tr("-presetting") + QStringLiteral(".pdf");
                const QString dir =
                    m_strPath.isEmpty() ? QDir::homePath() : QFileInfo(m_strPath).absolutePath();
                ExportPresettingSheet(ChooseFile(true, tr("Export Pre-setting Sheet"),
                                                 tr("PDF file (*.pdf)"), QDir(dir).filePath(name)));
            });
        case res::ID_PROJECT_ADD_VALVE:
            return command(open && m_doc.m_pSize != nullptr, [this] { AddValve(); });
        case res::ID_PROJECT_ACCEPT_PROPOSAL: {
            const int row = m_pPane != nullptr ? m_pPane->CurrentRow() : -1;
            // The same conditions as in AcceptProposal, so the command is enabled just when it
            // would do something. The row is checked first, because the lookups after it need a
            // valid one.
            const bool can = open && row >= 0 && row < m_pProject->ValveCount() &&
                             m_pProject->Computed(row).proposal.has_value() &&
                             m_pProject->Valve(row).setting != m_pProject->Computed(row).proposal;
            return command(can, [this] { AcceptProposal(); });
        }
        case res::ID_PROJECT_ACCEPT_CORRECTION: {
            const int row = m_pPane != nullptr ? m_pPane->CurrentRow() : -1;
            // The project is dereferenced only when open is true; the order of the two conditions
            // matters.
            return command(open && CorrectedSetting(*m_pProject, row).has_value(),
                           [this] { AcceptCorrection(); });
        }
        case res::ID_PROJECT_REMOVE_VALVE:
            return command(open && m_pPane != nullptr && m_pPane->CurrentRow() >= 0,
                           [this] { RemoveValve(); });
        case res::ID_EDIT_UNDO:
        case res::ID_EDIT_REDO:
            // Without a project the commands are not the project's to answer.
            if (!open) {
                return false;
            }
            // Nor when the program's next step in time is the catalogue's.
            if (id == res::ID_EDIT_UNDO) {
                // When the next step is not this stack's, the result is false and nothing runs,
                // for updating as for executing, so another handler can answer. When it is, there
                // is a step to undo and the command is simply enabled.
                return m_frame.App().EditHistory().NextUndo() == &m_undo &&
                       command(true, [this] { m_undo.undo(); });
            }
            return m_frame.App().EditHistory().NextRedo() == &m_undo &&
                   command(true, [this] { m_undo.redo(); });
        default:
            return false;
    }
}
