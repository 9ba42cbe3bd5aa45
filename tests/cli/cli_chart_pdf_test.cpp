#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "settings_home.h"

namespace {

struct PdfPages {
    int count = 0;
    double width = 0;
    double height = 0;
};

// Pages and the first page's size in points, read from the file itself.
PdfPages ReadPdf(const std::string& path) {
    const std::string text = ReadFile(path);
    PdfPages pages;
    if (text.rfind("%PDF-", 0) != 0) {
        return pages;
    }
    // Qt writes a page object's type as "/Type /Page"; the page tree's is "/Type /Pages".
    const std::string page = "/Type /Page";
    for (std::size_t at = text.find(page); at != std::string::npos; at = text.find(page, at + 1)) {
        const std::size_t next = at + page.size();
        if (next >= text.size() || !std::isalpha(static_cast<unsigned char>(text[next]))) {
            ++pages.count;
        }
    }
    const std::size_t box = text.find("/MediaBox");
    const std::size_t open = box == std::string::npos ? box : text.find('[', box);
    if (open != std::string::npos) {
        std::istringstream numbers(text.substr(open + 1, 80));
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (numbers >> x0 >> y0 >> x1 >> y1) {
            pages.width = x1 - x0;
            pages.height = y1 - y0;
        }
    }
    return pages;
}

std::vector<std::string> ChartArgs(const std::string& out, std::vector<std::string> extra) {
    std::vector<std::string> args{"chart", "TA", "STAD", "15", "-o", out};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

// One page whatever the orientation; the orientation is the stored one unless an option says
// otherwise, and the tool never writes the settings it reads.
TEST(CliChartPdf, PrintsOnePageInTheStoredOrGivenOrientation) {
    struct Case {
        const char* stored;
        std::vector<std::string> options;
        bool landscape;
    };
    const Case cases[] = {
        {"", {}, true},  // first start: landscape
        {"", {"--portrait"}, false},
        {"[PageSetup]\nLandscape=0\n", {}, false},
        {"[PageSetup]\nLandscape=0\n", {"--landscape"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " " + std::to_string(c.options.size()));
        SettingsHome home;
        if (*c.stored != '\0') {
            home.Store(c.stored);
        }
        const std::string before = ReadFile(home.FilePath());
        TempFolder out;
        const std::string path = out.Path() + "/chart.pdf";

        const CliRun run = RunCli(ChartArgs(path, c.options));

        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(out.FileNames(), std::vector<std::string>{"chart.pdf"});
        const PdfPages pages = ReadPdf(path);
        EXPECT_EQ(pages.count, 1);
        EXPECT_GT(pages.width, 0);
        EXPECT_EQ(pages.width > pages.height, c.landscape);
        EXPECT_EQ(ReadFile(home.FilePath()), before);
    }
}

// A grey-scale picture of the page at one pixel per point, drawn by poppler.
struct PageImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
};

std::optional<PageImage> Rasterise(const std::string& pdf, const std::string& folder) {
    const std::string prefix = folder + "/page";
    const std::string command = "pdftoppm -r 72 -gray -singlefile '" + pdf + "' '" + prefix + "'";
    if (std::system(command.c_str()) != 0) {
        return std::nullopt;
    }
    std::ifstream in(prefix + ".pgm", std::ios::binary);
    std::string magic;
    int maxValue = 0;
    PageImage image;
    in >> magic >> image.width >> image.height >> maxValue;
    in.get();
    if (magic != "P5" || maxValue != 255 || image.width <= 0 || image.height <= 0) {
        return std::nullopt;
    }
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    in.read(reinterpret_cast<char*>(image.pixels.data()),
            static_cast<std::streamsize>(image.pixels.size()));
    return image;
}

// The box of everything drawn, in points.
struct InkBox {
    int left = 1 << 30;
    int top = 1 << 30;
    int right = -1;
    int bottom = -1;
};

InkBox FindInk(const PageImage& image) {
    InkBox box;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.pixels[static_cast<std::size_t>(y) * image.width + x] < 224) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
        }
    }
    return box;
}

bool HavePoppler() {
    return std::system("pdftoppm -v >/dev/null 2>&1") == 0;
}

// The chart stands inside the margins of the printed page and fills most of the room between
// them: the scales give each step a whole number of pixels, so at least five sixths of it.
// Margins taken from the wrong side or the wrong unit move the ink by millimetres.
TEST(CliChartPdf, KeepsTheChartInsideTheMarginsOfThePrintedPage) {
    if (!HavePoppler()) {
        GTEST_SKIP() << "pdftoppm is not installed";
    }
    struct Case {
        const char* name;
        const char* locale;
        std::vector<std::string> options;
        double left, top, right, bottom;  // millimetres of the printed page
    };
    const Case cases[] = {
        // Stored portrait defaults 15, 20, 5, 20 mm, turned for the landscape page.
        {"metric defaults, landscape", "C.UTF-8", {}, 20, 15, 20, 5},
        {"metric defaults, portrait", "C.UTF-8", {"--portrait"}, 15, 20, 5, 20},
        {"U.S. defaults, landscape",
         "en_US.UTF-8",
         {},
         0.8 * 25.4,
         0.6 * 25.4,
         0.8 * 25.4,
         0.2 * 25.4},
        {"millimetres given", "C.UTF-8", {"--margins", "30,40,10,25", "--mm"}, 30, 40, 10, 25},
        {"inches given, portrait",
         "C.UTF-8",
         {"--portrait", "--inches", "--margins", "1,0.5,0.5,1"},
         25.4,
         12.7,
         12.7,
         25.4},
        {"locale's unit", "en_US.UTF-8", {"--margins", "0.5,1,1.5,0.25"}, 12.7, 25.4, 38.1, 6.35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsHome home;
        ScopedEnv locale("LC_ALL", c.locale);
        TempFolder out;
        const std::string path = out.Path() + "/chart.pdf";
        const CliRun run = RunCli(ChartArgs(path, c.options));
        ASSERT_EQ(run.status, 0) << run.err;
        const std::optional<PageImage> image = Rasterise(path, out.Path());
        ASSERT_TRUE(image.has_value());

        const InkBox ink = FindInk(*image);
        const double perMm = 72.0 / 25.4;
        const double l = c.left * perMm;
        const double t = c.top * perMm;
        const double r = image->width - c.right * perMm;
        const double b = image->height - c.bottom * perMm;
        ASSERT_GE(ink.right, 0) << "the page is blank";
        // Markers at the ends and a label centred on the axis's last tick reach a little over
        // the chart's edge, poppler's smoothing another point: three points (1 mm) of slack.
        EXPECT_GE(ink.left, l - 3);
        EXPECT_GE(ink.top, t - 3);
        EXPECT_LE(ink.right, r + 3);
        EXPECT_LE(ink.bottom, b + 3);
        EXPECT_GE(ink.right - ink.left, (r - l) * 5 / 6 - 2);
        EXPECT_GE(ink.bottom - ink.top, (b - t) * 5 / 6 - 2);
    }
}

// Bad page options are usage errors that name the problem and write nothing.
TEST(CliChartPdf, RefusesBadPageOptions) {
    struct Case {
        std::vector<std::string> options;
        const char* message;
    };
    const Case cases[] = {
        {{"--landscape", "--portrait"}, "exclude each other"},
        {{"--mm", "--inches", "--margins", "1,1,1,1"}, "exclude each other"},
        {{"--mm"}, "--margins, which is missing"},
        {{"--margins", "1,2,3"}, "four numbers"},
        {{"--margins", "1,2,3,4,5"}, "four numbers"},
        {{"--margins", "1,2,x,4"}, "margin \"x\" is not a number"},
        {{"--margins", "1,,3,4"}, "is not a number"},
        {{"--margins", "1e1,2,3,4"}, "is not a number"},
        {{"--margins=-1,2,3,4"}, "margin \"-1\" is negative"},
        {{"--margins", "1001,2,3,4", "--mm"}, "wider than 1000 mm"},
        {{"--margins", "41,2,3,4", "--inches"}, "wider than 40 inches"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        SettingsHome home;
        TempFolder out;
        const CliRun run = RunCli(ChartArgs(out.Path() + "/chart.pdf", c.options));
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_TRUE(out.FileNames().empty());
    }
}

// The page is the stored paper of the page set-up, A4 or Letter as the desktop prints it;
// margins that leave that paper no room are refused, typed ones as a usage error and stored
// ones as a failure, as report does, and nothing is written.
TEST(CliChartPdf, PrintsOnTheStoredPaperAndRefusesMarginsWithoutRoom) {
    struct Case {
        const char* stored;
        std::vector<std::string> options;
        int status;
        double width;  // points, 0 when refused
        double height;
    };
    const Case cases[] = {
        {"[PageSetup]\nPaper=Letter\nLandscape=0\n", {}, 0, 612, 792},
        {"[PageSetup]\nPaper=A5\nLandscape=1\n", {}, 0, 595.3, 419.5},
        {"[PageSetup]\nPaper=A4\nLandscape=0\n", {}, 0, 595.3, 841.9},
        // 150 mm wide margins leave 148 mm wide A5 nothing, however A4 would take them.
        {"[PageSetup]\nPaper=A5\nLandscape=0\n", {"--margins", "75,10,75,10", "--mm"}, 2, 0, 0},
        {"[PageSetup]\nPaper=A5\nLandscape=0\nleft=7500\nright=7500\n", {}, 1, 0, 0},
        {"[PageSetup]\nPaper=A4\nLandscape=0\n", {"--margins", "101,10,101,10", "--mm"}, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        SettingsHome home;
        home.Store(c.stored);
        TempFolder out;
        const std::string path = out.Path() + "/chart.pdf";
        const CliRun run = RunCli(ChartArgs(path, c.options));
        ASSERT_EQ(run.status, c.status) << run.err;
        if (c.status != 0) {
            EXPECT_NE(run.err.find("leave no room for the chart"), std::string::npos) << run.err;
            EXPECT_TRUE(out.FileNames().empty());
            continue;
        }
        const PdfPages pages = ReadPdf(path);
        EXPECT_NEAR(pages.width, c.width, 1.0);
        EXPECT_NEAR(pages.height, c.height, 1.0);
    }
}

// A target that cannot be written fails the operation and leaves nothing behind.
TEST(CliChartPdf, AnUnwritableTargetFailsWithoutAPartialFile) {
    SettingsHome home;
    TempFolder out;
    const CliRun run = RunCli(ChartArgs(out.Path() + "/missing/chart.pdf", {}));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("/missing"), std::string::npos) << run.err;
    EXPECT_TRUE(out.FileNames().empty());
}

}  // namespace
