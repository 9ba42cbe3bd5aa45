/*
 * Turns the options of a chart request into a file: the name given with -o picks the format, and
 * the format decides which other options are allowed. A PDF request branches off to the printed
 * page, while PNG and SVG build a ChartDocument and render its view to bytes. For a picture, the
 * option values are checked before the GUI application is started, and output is written only once
 * rendering has given bytes.
 */
#include "cli/chart_drawing.h"

#include <QByteArray>
#include <QtGlobal>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <string>

#include "cli/chart_document.h"
#include "cli/cli_error.h"
#include "cli/cmd_chart_pdf.h"
#include "cli/gui_application.h"
#include "cli/output.h"
#include "cli/size_selection.h"
#include "platform/qt/chart_file.h"
#include "views/chart_view.h"

namespace cli {
namespace {

// Large enough for any screen, small enough that the image fits in memory.
constexpr int kMaxClientSide = 8192;

// A whole number in [min, max], digits only.
int ParseCount(const std::string& option, const std::string& text, int min, int max) {
    // At most nine digits keeps std::stoi in range: 999999999 fits a 32-bit int, while ten digits
    // could overflow and throw. A sign or blank fails the digit test, so "+5" is refused, and
    // "007" reads as 7.
    const bool digits =
        !text.empty() && text.size() <= 9 &&
        std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
    const int value = digits ? std::stoi(text) : -1;
    if (!digits || value < min || value > max) {
        throw UsageError("option " + option + " needs a whole number from " + std::to_string(min) +
                         " to " + std::to_string(max) + ", not \"" + text + "\"");
    }
    return value;
}

}  // namespace

int DrawChart(const Args& args) {
    const SizeRef ref = TakeOnlySize(args);
    const std::string path = args.Value("-o", "");
    if (path.empty()) {
        throw UsageError("option -o FILE.png, -o FILE.svg or -o FILE.pdf is required");
    }
    // Standard output has no file name to tell the format by; it gets PNG.
    const std::optional<qtp::ChartFormat> format =
        path == "-" ? qtp::ChartFormat::kPng : qtp::ChartFormatOf(path);
    if (!format) {
        throw UsageError("cannot tell the chart's format from \"" + path +
                         "\"; the file name must end in .png, .svg or .pdf");
    }
    if (*format == qtp::ChartFormat::kPdf) {
        // The printed page takes its size from the paper and shows no cursor.
        for (const char* option : {"--width", "--height", "--row"}) {
            if (args.Has(option)) {
                throw UsageError(std::string("option ") + option +
                                 " applies to .png and .svg only");
            }
        }
        EnsureGuiApplication();
        WriteChartPdf(ref, args, path);
        return kExitOk;
    }
    if (HasPageOptions(args)) {
        throw UsageError("the page options apply to .pdf only");
    }
    const int width = ParseCount("--width", args.Value("--width", "640"), 1, kMaxClientSide);
    const int height = ParseCount("--height", args.Value("--height", "480"), 1, kMaxClientSide);
    const int points = ref.pSize->pointCount;
    // -1 stands for no cursor asked for; 0 is a real row, hence the test for row >= 0 below.
    int row = -1;
    if (args.Has("--row")) {
        const std::string text = args.Value("--row", "");
        // Without this test a size with no points would ask for a number from 0 to -1, which
        // nothing can meet.
        if (points <= 0) {
            throw UsageError("the size " + DescribeSize(ref) + " has no rows");
        }
        row = ParseCount("--row", text, 0, points - 1);
    }

    EnsureGuiApplication();
    ChartDocument chart(ref, width, height, args.Has("--thick"), args.Has("--grid"));
    if (row >= 0) {
        // The constructor has left the rows at the table points, so row N is table point N; with
        // 10 points, 0 to 9 are accepted.
        chart.doc.SelectRow(row);
    }
    std::string error;
    const QByteArray bytes = qtp::ChartFileBytes(chart.view, *format, width, height, false,
                                                 qtp::DefaultChartPaper(), &error);
    if (bytes.isEmpty()) {
        throw Failure(error);
    }
    // The length is passed along because PNG data contains zero bytes, at which a string made from
    // the pointer alone would end.
    WriteOutput(path, std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    return kExitOk;
}

}  // namespace cli
