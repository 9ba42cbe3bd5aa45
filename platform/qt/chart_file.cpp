/*
 * Turns a view into the bytes of a PNG, SVG or PDF file and puts them on disk. A path's extension
 * gives the format, the whole file is encoded in memory, and the finished bytes then go to the
 * atomic writer, so a chart that cannot be drawn leaves the target path alone. Between encoding
 * and writing, an empty array is the sign of failure.
 */
#include "platform/qt/chart_file.h"

#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <cctype>

#include "framework/atomic_file.h"
#include "platform/qt/pdf_page.h"
#include "platform/qt/view_render.h"

namespace qtp {

std::optional<ChartFormat> ChartFormatOf(const std::string& path) {
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of('/');
    // A dot before the last slash belongs to a directory: in "out.d/chart" the dot is at 3 and the
    // slash at 5, so there is no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return std::nullopt;
    }
    std::string ext = path.substr(dot + 1);
    // The lambda takes unsigned char because tolower is undefined for negative char values.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == "png") {
        return ChartFormat::kPng;
    }
    if (ext == "svg") {
        return ChartFormat::kSvg;
    }
    if (ext == "pdf") {
        return ChartFormat::kPdf;
    }
    return std::nullopt;
}

QByteArray ChartFileBytes(fw::View& view, ChartFormat format, int width, int height, bool landscape,
                          const QPageSize& paper, std::string* error) {
    QByteArray bytes;
    switch (format) {
        case ChartFormat::kPng: {
            const QImage image = RenderView(view, width, height);
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            if (image.isNull() || !image.save(&buffer, "PNG")) {
                *error = "cannot encode the chart as PNG";
                // Returns a fresh empty array, since a failed save may have left part of a file in
                // bytes, which the caller would take for a chart.
                return {};
            }
            break;
        }
        case ChartFormat::kSvg:
            bytes = RenderViewSvg(view, width, height);
            if (bytes.isEmpty()) {
                *error = "cannot draw the chart as SVG";
            }
            break;
        case ChartFormat::kPdf: {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            if (!WritePdfPage(view, buffer, landscape, paper, QStringLiteral("Quentorix"))) {
                *error = "cannot print the chart to a PDF file";
                return {};
            }
            break;
        }
    }
    return bytes;
}

bool WriteChartFile(const std::string& path, fw::View& view, ChartFormat format, int width,
                    int height, bool landscape, const QPageSize& paper, std::string* error) {
    const QByteArray bytes = ChartFileBytes(view, format, width, height, landscape, paper, error);
    // ChartFileBytes has already put the reason in error.
    if (bytes.isEmpty()) {
        return false;
    }
    return fw::WriteFileAtomically(path, bytes.constData(), static_cast<std::size_t>(bytes.size()),
                                   error);
}

}  // namespace qtp
