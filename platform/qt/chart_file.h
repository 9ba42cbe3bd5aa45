#pragma once

#include <QByteArray>
#include <QPageSize>
#include <optional>
#include <string>

namespace fw {
class View;
}

namespace qtp {

// The files a chart is written as: the window's pixels, the same drawing as vectors, or the
// printed page.
enum class ChartFormat { kPng, kSvg, kPdf };

// The format a file name asks for by its extension, in any case; none for another extension.
std::optional<ChartFormat> ChartFormatOf(const std::string& path);

// What the printed page is without a page set-up of its own.
inline QPageSize DefaultChartPaper() {
    return QPageSize(QPageSize::A4);
}

// The bytes of a chart file. PNG and SVG draw the view at that client size as the window
// shows it; PDF prints it as one page of the paper in the orientation given, the size not
// counting. Both the desktop program's export and the command-line tool write these bytes, so
// that the files agree. Empty with the reason in error when the chart cannot be drawn.
QByteArray ChartFileBytes(fw::View& view, ChartFormat format, int width, int height, bool landscape,
                          const QPageSize& paper, std::string* error);

// Writes a chart file atomically: an existing file is replaced only once the new one is
// complete. False with the reason in error.
bool WriteChartFile(const std::string& path, fw::View& view, ChartFormat format, int width,
                    int height, bool landscape, const QPageSize& paper, std::string* error);

}  // namespace qtp
