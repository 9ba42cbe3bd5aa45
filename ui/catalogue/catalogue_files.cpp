/*
 * Runs the open and save dialogs for catalogue files and words the texts that name a catalogue's
 * source. Filters are plain translated strings, and the save format is found by comparing the
 * selected filter with the packed one, so both must be built in the same language. Paths from the
 * document are system bytes and pass through DecodeFileName before they are shown.
 */
#include "ui/catalogue/catalogue_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "document/quentorix_doc.h"
#include "document/valve_data/published_library.h"
#include "platform/qt/cp1252.h"
#include "platform/qt/file_names.h"

using doc::CatalogueFileKind;
using doc::CatalogueSource;

namespace {

// The context must be the same word as in the QT_TRANSLATE_NOOP marks, or the lookup finds no
// translation and returns the source text.
QString Tr(const char* text) {
    return QCoreApplication::translate("CatalogueFiles", text);
}

// Functions, not constants: the texts are translated, and the translators come after start-up.
QString PackedFilter() {
    return Tr(QT_TRANSLATE_NOOP("CatalogueFiles", "Packed catalogue (*.TSK)"));
}
QString CsvFilter() {
    return Tr(QT_TRANSLATE_NOOP("CatalogueFiles", "Valve data CSV (*.csv)"));
}

// The dot is included; setDefaultSuffix is given the text without it, through mid(1).
QString ExtensionOf(CatalogueFileKind kind) {
    return kind == CatalogueFileKind::Packed ? QStringLiteral(".TSK") : QStringLiteral(".csv");
}

}  // namespace

QStringList OpenFilters() {
    return {Tr(QT_TRANSLATE_NOOP("CatalogueFiles", "Catalogue files (*.TSK *.tsk *.csv *.json)")),
            Tr(QT_TRANSLATE_NOOP("CatalogueFiles", "Packed catalogue (*.TSK *.tsk)")), CsvFilter(),
            Tr(QT_TRANSLATE_NOOP("CatalogueFiles", "Valve data JSON (*.json)")),
            Tr(QT_TRANSLATE_NOOP("CatalogueFiles", "All files (*)"))};
}

QStringList SaveFilters() {
    return {PackedFilter(), CsvFilter()};
}

// Anything but the packed filter's exact text, an empty string included, counts as CSV.
CatalogueFileKind KindOfSaveFilter(const QString& filter) {
    return filter == PackedFilter() ? CatalogueFileKind::Packed : CatalogueFileKind::Csv;
}

// For the packed format "valves" becomes "valves.TSK", "valves.tsk" stays as it is, and
// "valves.csv" becomes "valves.csv.TSK".
QString WithExtensionFor(const QString& path, CatalogueFileKind kind) {
    const QString extension = ExtensionOf(kind);
    return path.endsWith(extension, Qt::CaseInsensitive) ? path : path + extension;
}

QString QtCatalogueFileDialogs::GetOpenFileName(QWidget* parent, const QString& folder) {
    QFileDialog dialog(parent, Tr(QT_TRANSLATE_NOOP("CatalogueFiles", "Open")), folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(OpenFilters());
    // An accepted dialog without a file is treated as cancelled, which also keeps front() off an
    // empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().front();
}

std::optional<CatalogueFileDialogs::SaveChoice> QtCatalogueFileDialogs::GetSaveFileName(
    QWidget* parent, const QString& suggested, CatalogueFileKind kind) {
    QFileDialog dialog(parent, Tr(QT_TRANSLATE_NOOP("CatalogueFiles", "Save As")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(SaveFilters());
    const QString filter = kind == CatalogueFileKind::Packed ? PackedFilter() : CsvFilter();
    dialog.selectNameFilter(filter);
    // A name typed without an extension gets the chosen format's, before the dialog asks
    // whether to replace an existing file.
    dialog.setDefaultSuffix(ExtensionOf(kind).mid(1));
    // The suffix follows the filter while the dialog is open. The connection belongs to the dialog
    // itself, so the captured reference cannot outlive it.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& f) {
        dialog.setDefaultSuffix(ExtensionOf(KindOfSaveFilter(f)).mid(1));
    });
    dialog.selectFile(suggested);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    // The default suffix is added only to names that have none, so the path is completed again
    // here for the format finally selected.
    const CatalogueFileKind chosen = KindOfSaveFilter(dialog.selectedNameFilter());
    return SaveChoice{WithExtensionFor(dialog.selectedFiles().front(), chosen), chosen};
}

// The prefix is compared as bytes, before any decoding, because path and message may be in
// different encodings. With the path "a/b.csv", the message "a/b.csv: bad row" splits into the
// path and ": bad row". A message that does not start with the path, or an empty path, is read as
// UTF-8 throughout.
std::string MessageForFile(const std::string& message, const std::string& pathBytes) {
    QString text;
    std::string rest = message;
    if (!pathBytes.empty() && message.compare(0, pathBytes.size(), pathBytes) == 0) {
        text = QDir::toNativeSeparators(qtp::DecodeFileName(pathBytes));
        rest = message.substr(pathBytes.size());
    }
    text += QString::fromUtf8(rest.data(), static_cast<qsizetype>(rest.size()));
    // Characters the code page lacks show as '?'.
    return qtp::ToCp1252(text);
}

QString CatalogueSourceText(const doc::CQuentorixDoc& doc) {
    if (doc.GetCatalogueSource() == CatalogueSource::BuiltIn) {
        return Tr(QT_TRANSLATE_NOOP("CatalogueFiles", "Built-in (illustrative)"));
    }
    if (doc.GetCatalogueSource() == CatalogueSource::Library) {
        return Tr(QT_TRANSLATE_NOOP("CatalogueFiles", "Published data"));
    }
    if (doc.GetCatalogueSource() == CatalogueSource::UserCatalogue) {
        return Tr(QT_TRANSLATE_NOOP("CatalogueFiles", "Own data (not saved)"));
    }
    // The remaining sources come from a file; the folder is left out here and shown by the
    // tooltip.
    return Tr(QT_TRANSLATE_NOOP("CatalogueFiles", "File: ")) +
           QFileInfo(qtp::DecodeFileName(doc.GetPathName())).fileName();
}

// Sources without a sentence of their own, UserCatalogue among them, show the document's path; Qt
// shows no tooltip for an empty one.
QString CatalogueSourceToolTip(const doc::CQuentorixDoc& doc) {
    if (doc.GetCatalogueSource() == CatalogueSource::BuiltIn) {
        return Tr(QT_TRANSLATE_NOOP(
            "CatalogueFiles",
            "The built-in catalogue: most of its Kv tables are illustrative. Open a file of your "
            "own valve data (File > Open) to use the values of your data sheets."));
    }
    if (doc.GetCatalogueSource() == CatalogueSource::Library) {
        return Tr(QT_TRANSLATE_NOOP(
            "CatalogueFiles",
            "The published library: Kv tables transcribed from makers' public data sheets; "
            "each size names its source."));
    }
    return QDir::toNativeSeparators(qtp::DecodeFileName(doc.GetPathName()));
}

// Only the text shown changes. The stored entry must keep the reserved name, since that is what is
// compared here.
QString RecentEntryText(const QString& entry) {
    return entry == QLatin1String(doc::kPublishedLibraryName)
               ? Tr(QT_TRANSLATE_NOOP("CatalogueFiles", "Published data"))
               : entry;
}
