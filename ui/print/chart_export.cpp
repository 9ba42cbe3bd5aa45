/*
 * Exports the chart to a picture or page file, and puts the chart's readout into the status bar.
 * ExportChart collects a path and a pixel size in a dialog and hands both to ExportChartTo, which
 * takes the format from the path alone and lays the view out anew for a while when the size
 * differs. The folder is stored in the settings before the writing starts, so a failed export is
 * remembered too. The readout works apart from this, through a handler set on the host.
 */
#include "ui/print/chart_export.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStatusBar>
#include <algorithm>
#include <memory>
#include <tuple>

#include "core/catalogue.h"
#include "document/quentorix_doc.h"
#include "framework/services.h"
#include "platform/qt/chart_file.h"
#include "platform/qt/cp1252.h"
#include "platform/qt/file_names.h"
#include "platform/qt/paper_setting.h"
#include "platform/qt/settings_profile.h"
#include "platform/qt/view_host.h"
#include "ui/modal_runner.h"
#include "views/chart_view.h"

namespace {

struct ExportFilter {
    const char* filter;
    const char* suffix;
};
// The order matters: the first entry gives the dialog its starting suffix, and ExportChart builds
// its filter list in the same order, so a position in that list is valid here.
constexpr ExportFilter kFilters[] = {
    {QT_TRANSLATE_NOOP("ChartExport", "PNG picture (*.png)"), "png"},
    {QT_TRANSLATE_NOOP("ChartExport", "SVG drawing (*.svg)"), "svg"},
    {QT_TRANSLATE_NOOP("ChartExport", "PDF page (*.pdf)"), "pdf"}};

// The size on show as a file name: "TA STAD DN15" gives "TA_STAD_DN15".
QString SizeFileName(const CQuentorixView& view) {
    const doc::CQuentorixDoc* doc = view.GetDocument();
    if (doc == nullptr || doc->m_nManufacturers == 0 || doc->m_pSize == nullptr) {
        return QStringLiteral("chart");
    }
    const core::Manufacturer& maker = doc->m_pManufacturers[doc->m_nManufacturer];
    QString name = qtp::FromCp1252(maker.name) + ' ' +
                   qtp::FromCp1252(core::TypeNameWithArrow(maker.types[doc->m_nType].name, '-')) +
                   QStringLiteral(" DN") + qtp::FromCp1252(doc->m_pSize->name);
    // A whole run of other characters becomes one underscore, so "DN 1/2" turns into "DN_1_2" and
    // a slash cannot split the name into folders. Without the Unicode option \w covers ASCII only,
    // so accented letters are replaced as well.
    static const QRegularExpression unsafe(QStringLiteral("[^\\w.+-]+"));
    return name.replace(unsafe, QStringLiteral("_"));
}

const QString kExportSection = QStringLiteral("Settings");
const QString kExportFolderEntry = QStringLiteral("ExportFolder");

}  // namespace

bool ExportChartTo(CQuentorixView& view, const std::string& path, std::string* error, int width,
                   int height) {
    const std::optional<qtp::ChartFormat> format = qtp::ChartFormatOf(path);
    if (!format) {
        *error = QCoreApplication::translate("ChartExport",
                                             "The file name must end in .png, .svg or .pdf.")
                     .toStdString();
        return false;
    }
    const int cx = view.m_cxClient;
    const int cy = view.m_cyClient;
    // Both dimensions must be positive, so a width without a height falls back to the pane's size
    // altogether. With a pane of 800 by 600, asking for 0 by 0 or 800 by 600 skips the new layout,
    // while 1600 by 600 goes through it.
    const bool resized = width > 0 && height > 0 && (width != cx || height != cy);
    // Laid out for the picture's size, then for the pane's again.
    if (resized) {
        view.OnSize(width, height);
    }
    const bool written =
        qtp::WriteChartFile(path, view, *format, resized ? width : cx, resized ? height : cy,
                            view.m_bLandscape, qtp::StoredPaper(), error);
    // Runs whether or not the writing succeeded, so a failed export also gives the view its pane
    // layout back.
    if (resized) {
        view.OnSize(cx, cy);
    }
    return written;
}

void ExportChart(QWidget* parent, CQuentorixView& view) {
    QFileDialog dialog(parent, QCoreApplication::translate("ChartExport", "Export Chart"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const ExportFilter& f : kFilters) {
        filters.append(QCoreApplication::translate("ChartExport", f.filter));
    }
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QString::fromLatin1(kFilters[0].suffix));
    qtp::SettingsProfile profile;
    const QString folder =
        profile.GetString(kExportSection, kExportFolderEntry).value_or(QDir::homePath());
    // The remembered folder may have been removed since the last export; the home folder takes its
    // place then.
    dialog.setDirectory(QDir(folder).exists() ? folder : QDir::homePath());
    dialog.selectFile(SizeFileName(view) + QStringLiteral(".png"));
    // The picture's size beside the file's name, the pane's to begin with.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* width = new QSpinBox(&dialog);
    auto* height = new QSpinBox(&dialog);
    for (auto [spin, name, value] : {std::tuple{width, "ExportWidth", view.m_cxClient},
                                     std::tuple{height, "ExportHeight", view.m_cyClient}}) {
        spin->setObjectName(QString::fromLatin1(name));
        spin->setRange(16, 8192);
        // The field holds 16 to 8192 pixels, so a pane outside that range is offered, and
        // exported, at the nearest bound instead of its own size.
        spin->setValue(std::max(16, value));
        spin->setSuffix(QStringLiteral(" px"));
    }
    // Qt's own dialog keeps its controls in a grid, and the size fields go into a new row at its
    // end. The native dialog has no such layout to extend.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        auto* line = new QHBoxLayout;
        line->addWidget(width);
        line->addWidget(new QLabel(QStringLiteral("\u00D7"), &dialog));
        line->addWidget(height);
        line->addStretch(1);
        const int row = grid->rowCount();
        grid->addWidget(
            new QLabel(QCoreApplication::translate("ChartExport", "Picture size:"), &dialog), row,
            0);
        grid->addLayout(line, row, 1);
    }
    // A name typed without an extension gets the one of the filter shown.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, filters](const QString& filter) {
                         // The signal carries the translated filter text, so its position in the
                         // captured list leads back to the entry in kFilters. An unknown text
                         // leaves the suffix as it was.
                         const qsizetype i = filters.indexOf(filter);
                         if (i >= 0) {
                             dialog.setDefaultSuffix(QString::fromLatin1(kFilters[i].suffix));
                         }
                     });
    if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    const QString file = dialog.selectedFiles().front();
    profile.WriteString(kExportSection, kExportFolderEntry, QFileInfo(file).absolutePath());
    std::string error;
    // The spin boxes belong to the dialog, which lives until this function returns, so their
    // values can still be read after it has closed.
    if (!ExportChartTo(view, qtp::EncodeFileName(file), &error, width->value(), height->value())) {
        const QString text =
            QCoreApplication::translate("ChartExport", "Cannot export the chart to %1.\n%2")
                .arg(QDir::toNativeSeparators(file), QString::fromStdString(error));
        // Characters the code page lacks show as '?'.
        fw::GetServices().messageBoxes->Show(qtp::ToCp1252(text),
                                             fw::MB_OK | fw::MB_ICONEXCLAMATION);
    }
}

void ConnectChartReadout(qtp::ViewHostWidget& host, const CQuentorixView& view, QStatusBar& bar) {
    // Whether the status bar shows a readout now: only that one is taken away again, not a
    // prompt that came after it.
    auto shown = std::make_shared<QString>();
    // The handler may be called after the bar is gone, so it holds a guarded pointer that turns
    // null by itself. The view is captured by plain reference and must outlive the handler.
    QPointer<QStatusBar> statusBar(&bar);
    host.SetHoverHandler([&view, statusBar, shown](const fw::Point* client) {
        if (statusBar.isNull()) {
            return;
        }
        const std::string text = client != nullptr ? view.ReadoutAt(*client) : std::string();
        if (!text.empty()) {
            *shown = QString::fromStdString(text);
            statusBar->showMessage(*shown);
        } else if (!shown->isEmpty()) {
            if (statusBar->currentMessage() == *shown) {
                statusBar->clearMessage();
            }
            // Forgotten even when another message has replaced the readout, so later moves over
            // places without a readout leave the bar alone.
            shown->clear();
        }
    });
}
