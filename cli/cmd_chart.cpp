/*
 * Describes the chart command in one record: name, help, accepted options and handler. The handler
 * passes the arguments on to RunDrawingCommand and does no drawing itself. The page options are
 * kept in one list that both extends the accepted options and tells whether one of them was given,
 * so the two uses cannot drift apart.
 */
#include <string>
#include <vector>

#include "cli/cmd_chart_pdf.h"
#include "cli/commands.h"
#include "cli/drawing_part.h"

// The chart command's options and help; the drawing itself is in the drawing part.
namespace cli {

// The flag tells whether an option takes a value; here only --margins does.
std::vector<OptionSpec> ChartPdfOptions() {
    return {{"--landscape", false},
            {"--portrait", false},
            {"--margins", true},
            {"--mm", false},
            {"--inches", false}};
}

// Works from the list above, so an option added there is also refused for pictures, where
// DrawChart asks this.
bool HasPageOptions(const Args& args) {
    for (const OptionSpec& option : ChartPdfOptions()) {
        if (args.Has(option.name)) {
            return true;
        }
    }
    return false;
}

namespace {

int RunChart(const Args& args) {
    return RunDrawingCommand("chart", args);
}

bool DrawsAlways(const Args&) {
    return true;
}

// The picture's options and the printed page's.
std::vector<OptionSpec> ChartOptions() {
    // These are accepted for every format at this stage; DrawChart refuses --width, --height and
    // --row for PDF once it knows the file name.
    std::vector<OptionSpec> options = {{"--index", true},  {"-o", true},    {"--width", true},
                                       {"--height", true}, {"--row", true}, {"--thick", false},
                                       {"--grid", false}};
    // Held in a local because begin() and end() must come from the same vector; two calls would
    // give iterators into two different ones.
    const std::vector<OptionSpec> page = ChartPdfOptions();
    options.insert(options.end(), page.begin(), page.end());
    return options;
}

}  // namespace

// A const object at namespace scope is private to its source file unless it is first declared
// extern, as here.
extern const Command kChartCommand;
// Built at program start, since ChartOptions() runs then. The order against static objects of
// other source files is not fixed, so their initialisers must not read this record.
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
    true,
    DrawsAlways,
};

}  // namespace cli
