#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>

#include "document/valve_data/valve_data.h"

class QWidget;
namespace doc {
class CQuentorixDoc;
}

// The file dialogs of File > Open and File > Save As, behind an interface so that tests can
// answer them without a modal loop.
class CatalogueFileDialogs {
  public:
    struct SaveChoice {
        QString path;  // with the format's extension
        doc::CatalogueFileKind kind = doc::CatalogueFileKind::Csv;
    };

    virtual ~CatalogueFileDialogs() = default;
    // The file to open, or an empty string when the user cancels.
    virtual QString GetOpenFileName(QWidget* parent, const QString& folder) = 0;
    // Where and in which format to save, or nothing when the user cancels. suggested is the
    // path offered, kind the format whose filter is preselected.
    virtual std::optional<SaveChoice> GetSaveFileName(QWidget* parent, const QString& suggested,
                                                      doc::CatalogueFileKind kind) = 0;
};

// The dialogs as QFileDialog shows them.
class QtCatalogueFileDialogs final : public CatalogueFileDialogs {
  public:
    QString GetOpenFileName(QWidget* parent, const QString& folder) override;
    std::optional<SaveChoice> GetSaveFileName(QWidget* parent, const QString& suggested,
                                              doc::CatalogueFileKind kind) override;
};

// The name filters of the two dialogs; the first of OpenFilters() takes every catalogue file.
QStringList OpenFilters();
QStringList SaveFilters();
// The format a Save As filter stands for: packed or CSV.
doc::CatalogueFileKind KindOfSaveFilter(const QString& filter);
// The path with the format's extension added unless it already ends in it (in any case), so
// that the file opens again in the format it was written in.
QString WithExtensionFor(const QString& path, doc::CatalogueFileKind kind);

// A reader's one-line message for a message box, in the code page: its leading file name
// (system bytes, perhaps not UTF-8) shown as the file dialogs show it, the rest read as UTF-8.
std::string MessageForFile(const std::string& message, const std::string& pathBytes);

// The tree pane's first line, saying which catalogue is on show, and its tooltip.
QString CatalogueSourceText(const doc::CQuentorixDoc& doc);
QString CatalogueSourceToolTip(const doc::CQuentorixDoc& doc);

// The recent list holds absolute paths, and the published library under its reserved name
// (never a path); the text the menu shows for an entry.
QString RecentEntryText(const QString& entry);
