/*
 * Runs the tool's chart command and checks the picture files it leaves behind. The PNG is read
 * back and compared pixel for pixel with a picture that WindowPicture paints in this process
 * through the desktop view, so both routes have to draw alike. The SVG is checked by pieces of
 * text it has to contain. The last test feeds arguments that cannot work and expects an exit
 * status, one line of error text and an empty folder.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "document/quentorix_doc.h"
#include "platform/qt/image_view_host.h"
#include "platform/qt/view_render.h"
#include "tests/support/doc_test_support.h"
#include "tests/support/qt_test_app.h"
#include "views/chart_view.h"

using doc::CQuentorixDoc;

namespace {

// The chart pane of the desktop program at that size, painted as its window paints it.
QImage WindowPicture(const char* manufacturer, const char* type, const char* size, int width,
                     int height, int row, bool thick) {
    TestApp();
    CQuentorixDoc doc;
    doc.OnNewDocument();
    qtp::ImageViewHost host(width, height);
    CQuentorixView view;
    // The view has its document, host and size before anything is selected, so the selections
    // below act on a document whose view is already in place.
    view.Attach(&doc, &host);
    view.OnCreate();
    view.OnSize(width, height);
    view.m_bThickLine = thick;
    const SizeIndex index = FindBuiltInSize(manufacturer, type, size);
    doc.SelectSize(index.m, index.t, index.s, nullptr);
    // A negative row stands for no selection: -1 leaves the document as SelectSize left it, while
    // 2 has to match the run with "--row 2".
    if (row >= 0) {
        doc.SelectRow(row);
    }
    // QImage equality compares the format as well as the colours, so this picture and the one from
    // ReadPng are both brought to RGB32 first.
    return qtp::RenderView(view, width, height).convertToFormat(QImage::Format_RGB32);
}

QImage ReadPng(const std::string& path) {
    // A missing or unreadable file gives a null image of size 0 x 0, which the caller's width and
    // height checks then catch.
    QImage image(QString::fromStdString(path), "PNG");
    return image.convertToFormat(QImage::Format_RGB32);
}

struct PictureCase {
    std::vector<std::string> options;
    int width;
    int height;
    int row;
    bool thick;
};

TEST(CliChart, PngHasThePixelsOfTheChartPane) {
    const PictureCase cases[] = {
        {{}, 640, 480, -1, false},
        {{"--row", "2", "--width", "800", "--height", "600"}, 800, 600, 2, false},
        {{"--thick", "--width", "1500", "--height", "1400"}, 1500, 1400, -1, true},
    };
    for (const PictureCase& c : cases) {
        TempFolder folder;
        const std::string path = folder.Path() + "/chart.png";
        std::vector<std::string> arguments = {"chart", "TA", "STAD", "15", "-o", path};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const CliRun run = RunCli(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "");
        const QImage png = ReadPng(path);
        ASSERT_EQ(png.width(), c.width);
        ASSERT_EQ(png.height(), c.height);
        EXPECT_TRUE(png == WindowPicture("TA", "STAD", "15", c.width, c.height, c.row, c.thick))
            << c.width << " x " << c.height;
        // Equality would also hold if both pictures lacked the mark of the selected row. Pure
        // yellow therefore has to occur for row 2 and must not occur at all for row -1.
        int yellow = 0;
        for (int y = 0; y < png.height(); ++y) {
            for (int x = 0; x < png.width(); ++x) {
                yellow += png.pixel(x, y) == qRgb(255, 255, 0) ? 1 : 0;
            }
        }
        EXPECT_EQ(yellow > 0, c.row >= 0);
    }
}

TEST(CliChart, SvgDrawsTheSameChartAsVectors) {
    TempFolder folder;
    const std::string path = folder.Path() + "/chart.svg";
    const CliRun run = RunCli({"chart", "--index", "0,0,0", "-o", path});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string svg = ReadFile(path);
    // Searching backwards from position 0 can match only at the very start, so anything ahead of
    // the XML declaration fails.
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("viewBox=\"0 0 640 480\""), std::string::npos);
    // The angle brackets make the label the whole content of an element, which holds only while
    // labels are written as text and not as outlines.
    EXPECT_NE(svg.find(">DN10<"), std::string::npos);
    EXPECT_NE(svg.find(">Pos<"), std::string::npos);
}

TEST(CliChart, BadArgumentsAreUsageErrorsAndWriteNothing) {
    struct BadCase {
        std::vector<std::string> arguments;  // after "chart TA STAD 15"
        int status;
    };
    const BadCase cases[] = {
        {{}, 2},                         // no -o
        {{"-o", "{dir}/chart.bmp"}, 2},  // a format the command does not draw
        {{"-o", "{dir}/chart"}, 2},
        {{"-o", "{dir}/chart.png", "--width", "0"}, 2},
        {{"-o", "{dir}/chart.png", "--height", "9999999999"}, 2},
        {{"-o", "{dir}/chart.png", "--width", "-5"}, 2},
        {{"-o", "{dir}/chart.png", "--row", "8"}, 2},  // eight rows: 0 to 7
        {{"-o", "{dir}/chart.png", "--row", "x"}, 2},
        {{"-o", "{dir}/chart.png", "extra"}, 2},
        {{"-o", "{dir}/missing/chart.png"}, 1},
    };
    for (const BadCase& c : cases) {
        TempFolder folder;
        std::vector<std::string> arguments = {"chart", "TA", "STAD", "15"};
        for (std::string a : c.arguments) {
            const std::size_t at = a.find("{dir}");
            if (at != std::string::npos) {
                a.replace(at, 5, folder.Path());
            }
            arguments.push_back(a);
        }
        const CliRun run = RunCli(arguments);
        EXPECT_EQ(run.status, c.status) << arguments.back();
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_TRUE(folder.FileNames().empty()) << arguments.back();
    }
    EXPECT_EQ(RunCli({"chart", "TA", "STAD", "16", "-o", "x.png"}).status, 2);
}

}  // namespace
