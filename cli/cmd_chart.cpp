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
#include "cli/commands.h"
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

int RunChart(const Args& args) {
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
    int row = -1;
    if (args.Has("--row")) {
        const std::string text = args.Value("--row", "");
        if (points <= 0) {
            throw UsageError("the size " + DescribeSize(ref) + " has no rows");
        }
        row = ParseCount("--row", text, 0, points - 1);
    }

    EnsureGuiApplication();
    ChartDocument chart(ref, width, height, args.Has("--thick"), args.Has("--grid"));
    if (row >= 0) {
        chart.doc.SelectRow(row);
    }
    std::string error;
    const QByteArray bytes = qtp::ChartFileBytes(chart.view, *format, width, height, false,
                                                 qtp::DefaultChartPaper(), &error);
    if (bytes.isEmpty()) {
        throw Failure(error);
    }
    WriteOutput(path, std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    return kExitOk;
}

// The picture's options and the printed page's.
std::vector<OptionSpec> ChartOptions() {
    std::vector<OptionSpec> options = {{"--index", true},  {"-o", true},    {"--width", true},
                                       {"--height", true}, {"--row", true}, {"--thick", false},
                                       {"--grid", false}};
    const std::vector<OptionSpec> page = ChartPdfOptions();
    options.insert(options.end(), page.begin(), page.end());
    return options;
}

}  // namespace

extern const Command kChartCommand;
const Command kChartCommand{
    "chart",
    "the chart of a size as a PNG or SVG picture, or as a printed page in PDF",
    "Usage: quentorix-cli chart MANUFACTURER TYPE SIZE -o FILE [OPTIONS]\n"
    "       quentorix-cli chart --index M,T,S -o FILE [OPTIONS]\n"
    "\n"
    "Draws the chart of a size as the desktop program's chart pane shows it at that size,\n"
    "on a white background, or as the desktop program prints it: one page in PDF.\n"
    "\n"
    "  --index M,T,S   the size by 0-based indices instead of names\n"
    "  -o FILE         the file to write: FILE.png (the window's pixels), FILE.svg or\n"
    "                  FILE.pdf (the printed page); replaced only once complete;\n"
    "                  -o - writes PNG to standard output\n"
    "  --width W       width of the chart pane in pixels (default 640)\n"
    "  --height H      height of the chart pane in pixels (default 480)\n"
    "  --row N         put the cursor on row N (0-based) of the table points\n"
    "  --thick         draw with Thick Line on (a thick curve only above 1600 x 1600 pixels\n"
    "                  of plot; larger markers)\n"
    "  --grid          draw with Grid on (light grey lines at the labels; decimal Kv labels\n"
    "                  where whole ones would be fewer than three)\n"
    "\n"
    "The printed page has the desktop program's page set-up unless these say otherwise\n"
    "(.pdf only):\n"
    "  --landscape | --portrait   the orientation of the paper\n"
    "  --margins L,T,R,B          the margins of the printed page: left, top, right and\n"
    "                             bottom, in millimetres or inches\n"
    "  --mm | --inches            the unit of --margins (default: the locale's)\n",
    ChartOptions(),
    RunChart,
};

}  // namespace cli
