/*
 * Runs the program around one document and one main frame: start-up, opening and saving
 * catalogues, the recent-file entry and the application's commands. InitInstance() sets up
 * settings, language and services, then ProcessShellCommand() creates the document and frame and
 * loads the first catalogue. Later opens follow one pattern: ask about unsaved edits, have the
 * document load, make the Kv editor forget its edits, then show the result through
 * InitialUpdateFrame(). Project files take another path and are handed to the main frame. The
 * frame refers to the document, so it is created after it and destroyed before it.
 */
#include "ui/quentorix_app.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <cerrno>
#include <optional>
#include <string_view>

#include "document/project/project_file_kind.h"
#include "document/quentorix_doc.h"
#include "document/valve_data/published_library.h"
#include "framework/file_kind.h"
#include "platform/qt/cp1252.h"
#include "platform/qt/file_names.h"
#include "platform/qt/qt_print_services.h"
#include "platform/qt/qt_services.h"
#include "res/command_ids.h"
#include "res/resources.h"
#include "ui/about_dialog.h"
#include "ui/bitmaps.h"
#include "ui/catalogue/catalogue_files.h"
#include "ui/catalogue/kv_table_editor.h"
#include "ui/catalogue/valve_tree.h"
#include "ui/language.h"
#include "ui/main_frame.h"
#include "ui/modal_runner.h"
#include "ui/print/print_dialogs.h"

using doc::CQuentorixDoc;

namespace {

// Set by the constructor and cleared by the destructor; it does not own the application.
CQuentorixApp* g_pApp = nullptr;

const QString kRecentSection = QStringLiteral("Recent File List");

QString ResourceString(unsigned id) {
    return qtp::FromCp1252(res::String(id));
}

}  // namespace

// Splits the text at line breaks and takes the fields by position. Missing fields come out empty,
// so "A\nB" gives windowTitle A, docName B and five empty strings; parts after the seventh are
// ignored.
DocTemplateStrings DocTemplateStrings::Parse(const QString& text) {
    const QStringList f = text.split('\n');
    const auto field = [&f](int i) { return i < f.size() ? f[i] : QString(); };
    return DocTemplateStrings{field(0), field(1), field(2), field(3), field(4), field(5), field(6)};
}

// The editor is handed the application while the document and frame are still null; these come
// only with InitInstance().
CQuentorixApp::CQuentorixApp() : m_pEditor(std::make_unique<CKvTableEditor>(*this)) {
    g_pApp = this;
}

CQuentorixApp::~CQuentorixApp() {
    // The edits' catalogues go before the document whose records they may have been.
    m_pEditor.reset();
    m_pMainFrame.reset();
    m_pDocument.reset();
    // Cleared only if it still points here, so destroying one application does not wipe the
    // pointer to another built after it.
    if (g_pApp == this) {
        g_pApp = nullptr;
    }
}

CQuentorixApp* CQuentorixApp::Instance() {
    return g_pApp;
}

bool CQuentorixApp::InitInstance(const QStringList& arguments) {
    // All settings of the program live under Pelmora/Quentorix.
    QCoreApplication::setOrganizationName(QStringLiteral("Pelmora"));
    QCoreApplication::setApplicationName(ResourceString(res::IDS_APP_TITLE));
    // Before any window, so that every text is made in the chosen language.
    InstallUiLanguage(StoredUiLanguage());
    QApplication::setWindowIcon(bitmaps::AppIcon());
    // The overrides are read here, so SetServiceOverrides() has to be called before InitInstance()
    // to take effect.
    m_services = std::make_unique<qtp::QtServices>(m_serviceOverrides);
    m_printServices = std::make_unique<qtp::QtPrintServices>();
    m_printDialogs = std::make_unique<QtPrintDialogs>();

    LoadStdProfileSettings(1);
    // Parsed before the frame is created, so that AppTitle() already has its text.
    m_templateStrings = DocTemplateStrings::Parse(ResourceString(res::IDR_MAINFRAME));

    QString file;
    // The first argument without a leading "-" is the file to open; options are skipped and later
    // names ignored. From "-x a.csv b.csv" it takes a.csv.
    for (const QString& argument : arguments) {
        if (!argument.startsWith('-')) {
            file = argument;
            break;
        }
    }
    if (!ProcessShellCommand(file)) {
        return false;
    }
    // Drops are accepted only once start-up has succeeded and a document is there to receive them.
    m_pMainFrame->setAcceptDrops(true);
    return true;
}

// Entries are numbered from 1 in the settings, File1 being the newest. Empty or damaged ones are
// left out, so the list can be shorter than the limit.
void CQuentorixApp::LoadStdProfileSettings(int nMaxMRU) {
    m_nMaxMRU = nMaxMRU;
    qtp::SettingsProfile profile;
    m_recentFiles.clear();
    for (int i = 1; i <= m_nMaxMRU; ++i) {
        const QString entry = QStringLiteral("File%1").arg(i);
        // A name that is not UTF-8 is stored as its bytes; other bytes there are damage.
        const std::optional<QString> text = profile.GetString(kRecentSection, entry);
        const std::string bytes = profile.GetBinary(kRecentSection, entry).toStdString();
        // Bytes count as a file name only if they form an absolute path, hold no zero byte and are
        // not valid UTF-8, since a UTF-8 name would have been stored as text. When the entry has
        // text, the text wins.
        const bool storedBytes = bytes.size() > 1 && bytes[0] == '/' && !qtp::IsUtf8(bytes) &&
                                 bytes.find('\0') == std::string::npos;
        const QString path = text ? *text : storedBytes ? qtp::DecodeFileName(bytes) : QString();
        if (!path.isEmpty()) {
            m_recentFiles.append(path);
        }
    }
    // The preview shows one or two pages; anything else stored there means the default.
    const int pages = profile.GetInt("Settings", "PreviewPages", 0);
    m_nNumPreviewPages = pages >= 0 && pages <= 2 ? pages : 0;
}

// Every slot up to the limit is written, an unused one with an empty path, so an entry taken off
// the list does not come back at the next start.
void CQuentorixApp::SaveStdProfileSettings() {
    qtp::SettingsProfile profile;
    for (int i = 0; i < m_nMaxMRU; ++i) {
        const QString entry = QStringLiteral("File%1").arg(i + 1);
        const QString path = i < m_recentFiles.size() ? m_recentFiles[i] : QString();
        const std::string bytes = qtp::EncodeFileName(path);
        // The check is made on the encoded file name, not on the QString, because the bytes are
        // what must survive the round trip to LoadStdProfileSettings().
        if (qtp::IsUtf8(bytes)) {
            profile.WriteString(kRecentSection, entry, path);
        } else {
            profile.WriteBinary(kRecentSection, entry,
                                QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
        }
    }
}

bool CQuentorixApp::CreateDocumentAndFrame() {
    m_pDocument = std::make_unique<CQuentorixDoc>();
    m_pDocument->m_bKeepStepOnNewSize = true;
    m_pMainFrame = std::make_unique<CMainFrame>(*this, *m_pDocument);
    // If the window cannot be created, both objects are dropped again, so callers find either a
    // document with its frame or neither.
    if (!m_pMainFrame->Create()) {
        m_pMainFrame.reset();
        m_pDocument.reset();
        return false;
    }
    return true;
}

// Start-up with or without a file. A catalogue is loaded before the frame is first shown. For a
// project, or when the catalogue is refused, the built-in catalogue is loaded instead, and the
// project is opened on top of it at the end. False comes back only when the frame or the built-in
// catalogue fails; a project that does not open still leaves the program running.
bool CQuentorixApp::ProcessShellCommand(const QString& file) {
    if (!CreateDocumentAndFrame()) {
        return false;
    }
    // Made absolute, so that the recent list still finds the file when the program is next started
    // from another directory.
    const QString path = file.isEmpty() ? QString() : QFileInfo(file).absoluteFilePath();
    const bool project = !path.isEmpty() && IsProjectPath(path);
    bool opened = false;
    if (!path.isEmpty() && !project) {
        // A catalogue that is refused is reported; the program then starts on the built-in one.
        const std::string bytes = qtp::EncodeFileName(path);
        // CanOpenForReading() shows its own message when it fails; ReportOpenError() below adds
        // one only if the document has recorded an error.
        opened = CanOpenForReading(path) && m_pDocument->OnOpenDocument(bytes);
        if (opened) {
            m_pDocument->SetPathName(bytes);
            AddToRecentFileList(path);
        } else {
            ReportOpenError(bytes);
        }
    }
    if (!opened && !m_pDocument->OnNewDocument()) {
        m_pMainFrame.reset();
        m_pDocument.reset();
        return false;
    }
    InitialUpdateFrame();
    if (project) {
        m_pMainFrame->OpenProjectFile(path);
    }
    return true;
}

// Decides from the name and the first 512 bytes at most. If the file is missing or cannot be read,
// the head stays empty and the decision rests on the name.
bool CQuentorixApp::IsProjectPath(const QString& path) const {
    QByteArray head;
    QFile file(path);
    // Only a plain file is read: a FIFO or a device would block.
    if (QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly)) {
        head = file.read(512);
    }
    return doc::IsProjectFile(
        qtp::EncodeFileName(path),
        std::string_view(head.constData(), static_cast<std::size_t>(head.size())));
}

// Brings the window in line with the document after a load, and also after a change in place
// through ShowCatalogueOnShow(). The path name must be set before this is called, because the
// title is updated first. Focus and active view are set only the first time, so later loads do not
// pull the user out of the pane in use.
void CQuentorixApp::InitialUpdateFrame() {
    CMainFrame* frame = m_pMainFrame.get();
    frame->UpdateTitle();
    // Shown before the update, so that the panes have their sizes when the views read them.
    const bool first = !frame->isVisible();
    if (first) {
        frame->show();
    }
    m_pDocument->SendInitialUpdate();
    // The size on show is chosen in the tree too; at start it is the one viewed last.
    frame->RevealSize(first);
    if (first) {
        // The first pane is the active view of a new frame.
        frame->Tree()->setFocus(Qt::OtherFocusReason);
        frame->SetActiveView(frame->Tree());
    }
    // Refreshes the state of the commands at once, as a new catalogue can change which are
    // enabled.
    frame->OnIdleUpdateCmdUI();
}

// Tries the open and closes the file again at once; the document opens it anew by name. On failure
// it shows one message that fits the cause and returns false.
bool CQuentorixApp::CanOpenForReading(const QString& path) {
    // The file's own bytes, and an open that never blocks: a FIFO or a device is refused.
    struct stat st {};
    std::string reason;
    const int fd = fw::OpenRegularFile(qtp::EncodeFileName(path), &st, &reason);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    // Copied straight away, since the calls that follow may overwrite errno.
    const int error = errno;
    unsigned message = res::IDS_FILE_UNREADABLE;
    if (error == ENOENT || error == ENOTDIR) {
        message = res::IDS_FILE_NOT_FOUND;
    } else if (error == 0) {
        // No error code means the file was turned down for its kind, not by the system. A second
        // stat tells a folder from other things such as a FIFO, so each gets its own message.
        struct stat kind {};
        const bool folder =
            ::stat(qtp::EncodeFileName(path).c_str(), &kind) == 0 && S_ISDIR(kind.st_mode);
        message = folder ? res::IDS_FILE_IS_FOLDER : res::IDS_FILE_NOT_REGULAR;
    }
    const QString text = ResourceString(message).arg(QDir::toNativeSeparators(path));
    // Characters the code page lacks show as '?'.
    fw::GetServices().messageBoxes->Show(qtp::ToCp1252(text), fw::MB_ICONEXCLAMATION);
    return false;
}

bool CQuentorixApp::OpenPublishedLibrary() {
    // Unsaved tables are asked about before the document replaces its catalogue; Cancel ends here
    // with nothing changed.
    if (m_pDocument == nullptr || m_pMainFrame == nullptr || !SaveModified()) {
        return false;
    }
    if (!m_pDocument->OpenPublishedLibrary()) {
        // The library has no file path, so an empty one goes with the message.
        ReportOpenError("");
        return false;
    }
    // Forgotten only after the new catalogue is in, so a failed open keeps the edits made on the
    // old one.
    m_pEditor->Forget();
    AddToRecentFileList(QLatin1String(doc::kPublishedLibraryName));
    InitialUpdateFrame();
    return true;
}

// The order of the checks matters. The library's name is compared before the path is made
// absolute, which would turn it into a file in the working directory. Projects are sorted out
// next, as they do not replace the catalogue and so need no question about unsaved tables here.
// Only then is the path compared with the catalogue already open.
bool CQuentorixApp::OpenDocumentFile(const QString& file) {
    if (m_pDocument == nullptr || m_pMainFrame == nullptr) {
        return false;
    }
    // The recent list's entry of the library; a file of that name is always stored absolute.
    if (file == QLatin1String(doc::kPublishedLibraryName)) {
        return OpenPublishedLibrary();
    }
    const QString path = QFileInfo(file).absoluteFilePath();
    if (IsProjectPath(path)) {
        return m_pMainFrame->OpenProjectFile(path);
    }
    // The same path is not read again, so edits not yet saved stay and no question is asked.
    if (qtp::DecodeFileName(m_pDocument->GetPathName()) == path) {
        m_pMainFrame->activateWindow();
        return true;
    }
    const std::string bytes = qtp::EncodeFileName(path);
    // The question comes first: after Cancel the file is not even tried, and no message about it
    // appears.
    if (!SaveModified() || !CanOpenForReading(path)) {
        return false;
    }
    if (!m_pDocument->OnOpenDocument(bytes)) {
        ReportOpenError(bytes);
        return false;
    }
    m_pEditor->Forget();
    // Set only after a successful load, so a refused file leaves the old name, title and recent
    // list in place.
    m_pDocument->SetPathName(bytes);
    AddToRecentFileList(path);
    InitialUpdateFrame();
    return true;
}

void CQuentorixApp::ReportOpenError(const std::string& pathBytes) {
    // Without a recorded reason nothing is shown, which avoids an empty message box.
    if (m_pDocument == nullptr || m_pDocument->LastOpenError().empty()) {
        return;
    }
    fw::GetServices().messageBoxes->Show(MessageForFile(m_pDocument->LastOpenError(), pathBytes),
                                         fw::MB_ICONEXCLAMATION);
}

// Dialogs set from outside take precedence. Qt's own are made on first use and then kept, so they
// are ready again if the override is set back to null.
CatalogueFileDialogs& CQuentorixApp::FileDialogs() {
    if (m_pFileDialogs != nullptr) {
        return *m_pFileDialogs;
    }
    if (m_pQtFileDialogs == nullptr) {
        m_pQtFileDialogs = std::make_unique<QtCatalogueFileDialogs>();
    }
    return *m_pQtFileDialogs;
}

void CQuentorixApp::OnFileNew() {
    // The conditions run from left to right: the document is touched only after the question about
    // unsaved tables has been answered.
    if (m_pDocument == nullptr || m_pMainFrame == nullptr || !SaveModified() ||
        !m_pDocument->OnNewDocument()) {
        return;
    }
    m_pEditor->Forget();
    InitialUpdateFrame();
}

void CQuentorixApp::OnFileOpen() {
    if (m_pDocument == nullptr || m_pMainFrame == nullptr) {
        return;
    }
    // The dialog starts where the file on show or the last one opened lies.
    const QString current = !m_pDocument->GetPathName().empty()
                                ? qtp::DecodeFileName(m_pDocument->GetPathName())
                                : m_recentFiles.value(0);
    const QString folder = current.isEmpty() ? QString() : QFileInfo(current).absolutePath();
    // An empty path means the dialog was cancelled.
    const QString path = FileDialogs().GetOpenFileName(m_pMainFrame.get(), folder);
    if (!path.isEmpty()) {
        OpenDocumentFile(path);
    }
}

void CQuentorixApp::OnFileSaveAs() {
    // A catalogue without manufacturers has nothing to save; the command is disabled on the same
    // condition in OnCmdMsg().
    if (m_pDocument == nullptr || m_pMainFrame == nullptr || m_pDocument->m_nManufacturers == 0) {
        return;
    }
    const bool packed = m_pDocument->GetCatalogueSource() == doc::CatalogueSource::PackedFile;
    const doc::CatalogueFileKind kind =
        packed ? doc::CatalogueFileKind::Packed : doc::CatalogueFileKind::Csv;
    // Offered: the file on show under its own name in the format it is in; the built-in
    // catalogue (or a JSON file) as CSV beside the last file opened.
    QString suggested;
    if (!m_pDocument->GetPathName().empty()) {
        const QFileInfo info(qtp::DecodeFileName(m_pDocument->GetPathName()));
        // Only the last extension is dropped, so /data/a.b.json gives /data/a.b, and the one for
        // the offered format is set below.
        suggested = info.dir().filePath(info.completeBaseName());
    } else {
        const QString folder =
            m_recentFiles.isEmpty() ? QDir::homePath() : QFileInfo(m_recentFiles[0]).absolutePath();
        suggested = QDir(folder).filePath(QStringLiteral("catalogue"));
    }
    suggested = WithExtensionFor(suggested, kind);
    const std::optional<CatalogueFileDialogs::SaveChoice> choice =
        FileDialogs().GetSaveFileName(m_pMainFrame.get(), suggested, kind);
    if (!choice) {
        return;
    }
    const QString path = QFileInfo(choice->path).absoluteFilePath();
    // Failures have been reported by the save itself and leave the document as it was.
    if (!m_pDocument->SaveCatalogueAs(qtp::EncodeFileName(path), choice->kind)) {
        return;
    }
    AddToRecentFileList(path);
    m_pMainFrame->UpdateTitle();
}

// True means the caller may go on and replace the catalogue: nothing was modified, the user
// discarded the edits, or they were saved. Callers must ask before they load anything.
bool CQuentorixApp::SaveModified() {
    if (m_pDocument == nullptr || !m_pDocument->IsModified()) {
        return true;
    }
    QMessageBox box(QMessageBox::Question, AppTitle(),
                    QCoreApplication::translate("CQuentorixApp",
                                                "Save the Kv tables entered to the valve data?"),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                    m_pMainFrame.get());
    box.setDefaultButton(QMessageBox::Save);
    const int result = RunModal(box);
    // A runner may press a button or return one; either is the answer.
    QAbstractButton* clicked = box.clickedButton();
    const QMessageBox::StandardButton answer =
        clicked != nullptr ? box.standardButton(clicked)
                           : static_cast<QMessageBox::StandardButton>(result);
    if (answer == QMessageBox::Discard) {
        return true;
    }
    // Cancel, or an answer that is neither Save nor Discard, stops the caller.
    if (answer != QMessageBox::Save) {
        return false;
    }
    if (m_pDocument->CanSaveToOwnFile()) {
        m_pDocument->OnFileSave();
    } else {
        OnFileSaveAs();
    }
    // The save calls are not asked for a result; the modified flag tells. If Save As is cancelled
    // or the save fails, the document is still modified, so this returns false and the edits are
    // not lost.
    return !m_pDocument->IsModified();
}

// Moves the path to the front without repeating it, cuts the list to the limit and stores it. With
// a limit of 1, adding B to a list holding A leaves just B.
void CQuentorixApp::AddToRecentFileList(const QString& path) {
    m_recentFiles.removeAll(path);
    m_recentFiles.prepend(path);
    while (m_recentFiles.size() > m_nMaxMRU) {
        m_recentFiles.removeLast();
    }
    SaveStdProfileSettings();
}

void CQuentorixApp::OnAppAbout() {
    CAboutDlg aboutDlg(m_pMainFrame.get());
    aboutDlg.DoModal();
}

void CQuentorixApp::OnFilePrintSetup() {
    // The printer belongs to the print services, which InitInstance() creates; before that there
    // is nothing to set up.
    if (m_printServices == nullptr) {
        return;
    }
    QPrintDialog dialog(&m_printServices->Printer(), m_pMainFrame.get());
    dialog.setWindowTitle(QCoreApplication::translate("CQuentorixApp", "Print Setup"));
    dialog.exec();
}

// The Kv editor sees each command first, and what it handles goes no further. An Update code asks
// for the state of a command and must not run it, which is why the cases written out by hand
// return before their action.
bool CQuentorixApp::OnCmdMsg(unsigned id, fw::CommandCode code, fw::CmdUI* ui) {
    if (m_pEditor->OnCmdMsg(id, code, ui)) {
        return true;
    }
    switch (id) {
        case res::ID_APP_ABOUT:
            return fw::HandleCommand(code, ui, [this] { OnAppAbout(); });
        case res::ID_FILE_NEW:
            return fw::HandleCommand(code, ui, [this] { OnFileNew(); });
        case res::ID_FILE_OPEN:
            return fw::HandleCommand(code, ui, [this] { OnFileOpen(); });
        case res::ID_FILE_OPEN_LIBRARY_PUBLISHED:
            return fw::HandleCommand(code, ui, [this] { OpenPublishedLibrary(); });
        case res::ID_FILE_SAVE_AS:
            if (code == fw::CommandCode::Update) {
                if (ui != nullptr) {
                    ui->Enable(m_pDocument != nullptr && m_pDocument->m_nManufacturers > 0);
                }
                return true;
            }
            OnFileSaveAs();
            return true;
        case res::ID_FILE_PRINT_SETUP:
            return fw::HandleCommand(code, ui, [this] { OnFilePrintSetup(); });
        case res::ID_APP_EXIT:
            return fw::HandleCommand(code, ui, [this] {
                if (m_pMainFrame != nullptr) {
                    m_pMainFrame->close();
                }
            });
        // Enabled only while the list holds an entry. The list is checked again when the command
        // runs, since it may arrive without an update before it.
        case res::ID_FILE_MRU_FILE1:
            if (code == fw::CommandCode::Update) {
                if (ui != nullptr) {
                    ui->Enable(!m_recentFiles.isEmpty());
                }
                return true;
            }
            if (!m_recentFiles.isEmpty()) {
                // A copy, not a reference, because opening the file rearranges the list it comes
                // from.
                const QString path = m_recentFiles.front();
                // An entry that no longer opens leaves the list, as the framework does.
                if (!OpenDocumentFile(path)) {
                    m_recentFiles.removeAll(path);
                    SaveStdProfileSettings();
                }
            }
            return true;
        default:
            // Ids not known here are offered to the language commands, whose answer becomes the
            // result.
            return OnLanguageCmdMsg(id, code, ui);
    }
}
