#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "framework/command_target.h"
#include "framework/services.h"
#include "ui/edit_history.h"

class CMainFrame;
class CatalogueFileDialogs;
class CKvTableEditor;
class QtPrintDialogs;
namespace doc {
class CQuentorixDoc;
}

namespace qtp {
class QtPrintServices;
class QtServices;
}  // namespace qtp

// The seven fields of the document template string.
struct DocTemplateStrings {
    QString windowTitle;
    QString docName;
    QString fileNewName;
    QString filterName;
    QString filterExt;
    QString regFileTypeId;
    QString regFileTypeName;

    static DocTemplateStrings Parse(const QString& text);
};

// The application: settings under Pelmora/Quentorix, the recent-file list of one file, one
// document with its frame for the whole run, the command line, the open path of dropped and
// recent files, and the About box.
class CQuentorixApp final : public fw::CommandTarget {
  public:
    CQuentorixApp();
    ~CQuentorixApp() override;
    CQuentorixApp(const CQuentorixApp&) = delete;
    CQuentorixApp& operator=(const CQuentorixApp&) = delete;

    // The running application, null before one exists.
    static CQuentorixApp* Instance();

    // Services to use instead of Qt's own, installed by InitInstance (tests answer message boxes).
    void SetServiceOverrides(const fw::Services& overrides) { m_serviceOverrides = overrides; }
    // The Open and Save As dialogs to use instead of QFileDialog; null restores QFileDialog.
    void SetFileDialogs(CatalogueFileDialogs* dialogs) { m_pFileDialogs = dialogs; }

    // Start-up with the command-line arguments after the program name. False ends the program.
    bool InitInstance(const QStringList& arguments);

    bool OnCmdMsg(unsigned id, fw::CommandCode code, fw::CmdUI* ui) override;
    void OnAppAbout();
    // The setup of the program's printer; no menu item, button or accelerator sends it.
    void OnFilePrintSetup();

    // The open path of every way of opening. A project file goes to the project; any other file
    // is a catalogue: checks that the file can be read, has the
    // document read its catalogue, and shows it under the file's title. A file that cannot be
    // opened or breaks a rule is reported and changes nothing. Returns whether the document
    // now stands for the file; the file already open is only brought to the front.
    bool OpenDocumentFile(const QString& path);
    // File > Open Library > Published data, and its entry in the recent list.
    bool OpenPublishedLibrary();
    // File > New: the built-in catalogue again.
    void OnFileNew();
    // File > Open: asks for a catalogue file and opens it.
    void OnFileOpen();
    // File > Save As: asks for a file and a format (packed or CSV) and saves the catalogue
    // there; the document then stands for that file.
    void OnFileSaveAs();
    // Asks whether the document may close; the program never marks it modified.
    bool SaveModified();

    void AddToRecentFileList(const QString& path);
    const QStringList& RecentFiles() const { return m_recentFiles; }
    // The print preview's page count as the framework keeps it under "Settings".
    int NumPreviewPages() const { return m_nNumPreviewPages; }

    QString AppTitle() const { return m_templateStrings.windowTitle; }
    CMainFrame* GetMainFrame() const { return m_pMainFrame.get(); }
    // The Kv table editor of Edit > New Valve Size and Edit Kv Table.
    CKvTableEditor& Editor() { return *m_pEditor; }
    // The order of the edits on the program's undo stacks, for Edit > Undo and Redo.
    CEditHistory& EditHistory() { return m_editHistory; }
    // Shows the catalogue on show afresh in every pane, after it was changed in place.
    void ShowCatalogueOnShow() { InitialUpdateFrame(); }
    doc::CQuentorixDoc* GetDocument() const { return m_pDocument.get(); }

  private:
    void LoadStdProfileSettings(int nMaxMRU);
    void SaveStdProfileSettings();
    // A file given at start that cannot be opened is reported, and the program starts on the
    // built-in catalogue.
    bool ProcessShellCommand(const QString& file);
    bool IsProjectPath(const QString& path) const;
    bool CreateDocumentAndFrame();
    void InitialUpdateFrame();
    // The framework's check that a file can be opened for reading; reports why not.
    bool CanOpenForReading(const QString& path);
    // Shows why the document refused the file it was to open.
    void ReportOpenError(const std::string& pathBytes);
    CatalogueFileDialogs& FileDialogs();

    fw::Services m_serviceOverrides;
    std::unique_ptr<qtp::QtServices> m_services;
    std::unique_ptr<qtp::QtPrintServices> m_printServices;
    std::unique_ptr<QtPrintDialogs> m_printDialogs;
    std::unique_ptr<CatalogueFileDialogs> m_pQtFileDialogs;
    CatalogueFileDialogs* m_pFileDialogs = nullptr;
    DocTemplateStrings m_templateStrings;
    QStringList m_recentFiles;
    int m_nMaxMRU = 1;
    int m_nNumPreviewPages = 0;
    // Before the stacks it follows, so that it outlives them.
    CEditHistory m_editHistory;
    std::unique_ptr<doc::CQuentorixDoc> m_pDocument;
    std::unique_ptr<CMainFrame> m_pMainFrame;
    std::unique_ptr<CKvTableEditor> m_pEditor;
};
