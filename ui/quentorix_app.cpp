#include "ui/quentorix_app.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>

#include "document/quentorix_doc.h"
#include "platform/qt/cp1252.h"
#include "platform/qt/qt_print_services.h"
#include "platform/qt/qt_services.h"
#include "res/command_ids.h"
#include "res/resources.h"
#include "ui/about_dialog.h"
#include "ui/bitmaps.h"
#include "ui/main_frame.h"
#include "ui/print_dialogs.h"
#include "ui/valve_tree.h"

using doc::CQuentorixDoc;

namespace {

CQuentorixApp* g_pApp = nullptr;

const QString kRecentSection = QStringLiteral("Recent File List");

QString ResourceString(unsigned id) {
    return qtp::FromCp1252(res::String(id));
}

}  // namespace

DocTemplateStrings DocTemplateStrings::Parse(const QString& text) {
    const QStringList f = text.split('\n');
    const auto field = [&f](int i) { return i < f.size() ? f[i] : QString(); };
    return DocTemplateStrings{field(0), field(1), field(2), field(3), field(4), field(5), field(6)};
}

CQuentorixApp::CQuentorixApp() {
    g_pApp = this;
}

CQuentorixApp::~CQuentorixApp() {
    m_pMainFrame.reset();
    m_pDocument.reset();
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
    QApplication::setWindowIcon(bitmaps::AppIcon());
    m_services = std::make_unique<qtp::QtServices>(m_serviceOverrides);
    m_printServices = std::make_unique<qtp::QtPrintServices>();
    m_printDialogs = std::make_unique<QtPrintDialogs>();

    LoadStdProfileSettings(1);
    m_templateStrings = DocTemplateStrings::Parse(ResourceString(res::IDR_MAINFRAME));

    QString file;
    for (const QString& argument : arguments) {
        if (!argument.startsWith('-')) {
            file = argument;
            break;
        }
    }
    if (!ProcessShellCommand(file)) {
        return false;
    }
    m_pMainFrame->setAcceptDrops(true);
    return true;
}

void CQuentorixApp::LoadStdProfileSettings(int nMaxMRU) {
    m_nMaxMRU = nMaxMRU;
    qtp::SettingsProfile profile;
    m_recentFiles.clear();
    for (int i = 1; i <= m_nMaxMRU; ++i) {
        const std::optional<QString> path =
            profile.GetString(kRecentSection, QStringLiteral("File%1").arg(i));
        if (path && !path->isEmpty()) {
            m_recentFiles.append(*path);
        }
    }
    // The preview shows one or two pages; anything else stored there means the default.
    const int pages = profile.GetInt("Settings", "PreviewPages", 0);
    m_nNumPreviewPages = pages >= 0 && pages <= 2 ? pages : 0;
}

void CQuentorixApp::SaveStdProfileSettings() {
    qtp::SettingsProfile profile;
    for (int i = 0; i < m_nMaxMRU; ++i) {
        const QString entry = QStringLiteral("File%1").arg(i + 1);
        profile.WriteString(kRecentSection, entry,
                            i < m_recentFiles.size() ? m_recentFiles[i] : QString());
    }
}

bool CQuentorixApp::CreateDocumentAndFrame() {
    m_pDocument = std::make_unique<CQuentorixDoc>();
    m_pMainFrame = std::make_unique<CMainFrame>(*this, *m_pDocument);
    if (!m_pMainFrame->Create()) {
        m_pMainFrame.reset();
        m_pDocument.reset();
        return false;
    }
    return true;
}

bool CQuentorixApp::ProcessShellCommand(const QString& file) {
    if (!CreateDocumentAndFrame()) {
        return false;
    }
    if (file.isEmpty()) {
        if (!m_pDocument->OnNewDocument()) {
            m_pMainFrame.reset();
            m_pDocument.reset();
            return false;
        }
    } else {
        const QString path = QFileInfo(file).absoluteFilePath();
        if (!CanOpenForReading(path) || !m_pDocument->OnOpenDocument(path.toStdString())) {
            m_pMainFrame.reset();
            m_pDocument.reset();
            return false;
        }
        m_pDocument->SetPathName(path.toStdString());
        AddToRecentFileList(path);
    }
    InitialUpdateFrame();
    return true;
}

void CQuentorixApp::InitialUpdateFrame() {
    CMainFrame* frame = m_pMainFrame.get();
    frame->UpdateTitle();
    // Shown before the update, so that the panes have their sizes when the views read them.
    const bool first = !frame->isVisible();
    if (first) {
        frame->show();
    }
    m_pDocument->SendInitialUpdate();
    if (first) {
        // The first pane is the active view of a new frame.
        frame->Tree()->setFocus(Qt::OtherFocusReason);
        frame->SetActiveView(frame->Tree());
    }
    frame->OnIdleUpdateCmdUI();
}

bool CQuentorixApp::CanOpenForReading(const QString& path) {
    const QFileInfo info(path);
    unsigned message = 0;
    if (info.isDir()) {
        message = res::IDS_FILE_IS_FOLDER;
    } else if (!info.exists()) {
        message = res::IDS_FILE_NOT_FOUND;
    } else {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            message = res::IDS_FILE_UNREADABLE;
        }
    }
    if (message == 0) {
        return true;
    }
    const QString text = ResourceString(message).arg(QDir::toNativeSeparators(path));
    // Characters the code page lacks show as '?'.
    fw::GetServices().messageBoxes->Show(qtp::ToCp1252(text), fw::MB_ICONEXCLAMATION);
    return false;
}

bool CQuentorixApp::OpenDocumentFile(const QString& file) {
    if (m_pDocument == nullptr || m_pMainFrame == nullptr) {
        return false;
    }
    const QString path = QFileInfo(file).absoluteFilePath();
    if (QString::fromStdString(m_pDocument->GetPathName()) == path) {
        m_pMainFrame->activateWindow();
        return true;
    }
    if (!SaveModified() || !CanOpenForReading(path) ||
        !m_pDocument->OnOpenDocument(path.toStdString())) {
        return false;
    }
    m_pDocument->SetPathName(path.toStdString());
    AddToRecentFileList(path);
    InitialUpdateFrame();
    return true;
}

bool CQuentorixApp::SaveModified() {
    return true;
}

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
    if (m_printServices == nullptr) {
        return;
    }
    QPrintDialog dialog(&m_printServices->Printer(), m_pMainFrame.get());
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    dialog.exec();
}

bool CQuentorixApp::OnCmdMsg(unsigned id, fw::CommandCode code, fw::CmdUI* ui) {
    switch (id) {
        case res::ID_APP_ABOUT:
            return fw::HandleCommand(code, ui, [this] { OnAppAbout(); });
        case res::ID_FILE_PRINT_SETUP:
            return fw::HandleCommand(code, ui, [this] { OnFilePrintSetup(); });
        case res::ID_APP_EXIT:
            return fw::HandleCommand(code, ui, [this] {
                if (m_pMainFrame != nullptr) {
                    m_pMainFrame->close();
                }
            });
        case res::ID_FILE_MRU_FILE1:
            if (code == fw::CommandCode::Update) {
                if (ui != nullptr) {
                    ui->Enable(!m_recentFiles.isEmpty());
                }
                return true;
            }
            if (!m_recentFiles.isEmpty()) {
                const QString path = m_recentFiles.front();
                // An entry that no longer opens leaves the list, as the framework does.
                if (!OpenDocumentFile(path)) {
                    m_recentFiles.removeAll(path);
                    SaveStdProfileSettings();
                }
            }
            return true;
        default:
            return false;
    }
}
