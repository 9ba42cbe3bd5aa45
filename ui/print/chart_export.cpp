#include "ui/print/chart_export.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QStatusBar>
#include <memory>

#include "framework/services.h"
#include "platform/qt/chart_file.h"
#include "platform/qt/cp1252.h"
#include "platform/qt/file_names.h"
#include "platform/qt/paper_setting.h"
#include "platform/qt/view_host.h"
#include "ui/modal_runner.h"
#include "views/chart_view.h"

namespace {

struct ExportFilter {
    const char* filter;
    const char* suffix;
};
constexpr ExportFilter kFilters[] = {
    {QT_TRANSLATE_NOOP("ChartExport", "PNG picture (*.png)"), "png"},
    {QT_TRANSLATE_NOOP("ChartExport", "SVG drawing (*.svg)"), "svg"},
    {QT_TRANSLATE_NOOP("ChartExport", "PDF page (*.pdf)"), "pdf"}};

}  // namespace

bool ExportChartTo(CQuentorixView& view, const std::string& path, std::string* error) {
    const std::optional<qtp::ChartFormat> format = qtp::ChartFormatOf(path);
    if (!format) {
        *error = QCoreApplication::translate("ChartExport",
                                             "The file name must end in .png, .svg or .pdf.")
                     .toStdString();
        return false;
    }
    return qtp::WriteChartFile(path, view, *format, view.m_cxClient, view.m_cyClient,
                               view.m_bLandscape, qtp::StoredPaper(), error);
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
    // A name typed without an extension gets the one of the filter shown.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, filters](const QString& filter) {
                         const qsizetype i = filters.indexOf(filter);
                         if (i >= 0) {
                             dialog.setDefaultSuffix(QString::fromLatin1(kFilters[i].suffix));
                         }
                     });
    if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    const QString file = dialog.selectedFiles().front();
    std::string error;
    if (!ExportChartTo(view, qtp::EncodeFileName(file), &error)) {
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
            shown->clear();
        }
    });
}
