/*
 * Exports the chart of a running desktop window as png, svg and pdf, and holds the results against
 * the files the command-line tool writes for the same chart. Exports start either from a direct
 * call of ExportChartTo or from the menu command, whose file dialog is answered by a
 * ScopedModalRunner in place of a user. Both programs write into one temporary folder, so files
 * are named by their relative name and read back from there. The comparison holds only while the
 * window's state, set before each test, agrees with the options passed to the tool. The last test
 * exports nothing: it sends mouse events to the chart pane and follows the status bar.
 */
#include "ui/print/chart_export.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QProcess>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "document/quentorix_doc.h"
#include "platform/qt/settings_profile.h"
#include "platform/qt/view_host.h"
#include "res/command_ids.h"
#include "tests/support/desktop_app_test.h"
#include "ui/main_frame.h"
#include "ui/modal_runner.h"
#include "ui/quentorix_app.h"
#include "views/chart_view.h"

namespace {

// The desktop program on a size with a cursor row and the grid on, and the command-line tool
// to compare its files with.
class ChartExport : public DesktopAppTest {
  protected:
    void SetUp() override {
        DesktopAppTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // checked here before the program is started.
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(Start({}, Fakes::Boxes));
        frame->resize(900, 600);
        // Lets the pending resize and layout events run, so that the tests read the pane's settled
        // size.
        QApplication::processEvents();
        // This selection must stay in step with Cli(), which always passes "0,0,2" and --grid. Row
        // 3 is passed as --row 3 by the tests that compare pictures.
        app->GetDocument()->SelectSize(0, 0, 2, nullptr);
        app->GetDocument()->SelectRow(3);
        ASSERT_TRUE(frame->ExecuteCommand(res::ID_VIEW_GRID));
    }
    std::string Path(const char* name) const { return files.filePath(name).toStdString(); }

    // Runs the tool with the fixed chart options followed by the caller's, then returns the bytes
    // of the file it wrote. The checks are EXPECT because ASSERT cannot be used in a function that
    // returns a value; after a failed run the caller goes on with whatever Read() finds.
    QByteArray Cli(const QStringList& options, const char* name) const {
        QStringList arguments = {"chart",  "--index", "0,0,2",
                                 "--grid", "-o",      QString::fromStdString(Path(name))};
        arguments += options;
        QProcess cli;
        cli.start(QStringLiteral(QX_CLI_PATH), arguments);
        EXPECT_TRUE(cli.waitForFinished(30000));
        EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
        return Read(name);
    }
    QByteArray Read(const char* name) const {
        QFile file(QString::fromStdString(Path(name)));
        // A file that cannot be opened reads as empty, so two missing files would compare equal.
        // Callers therefore check separately that there is content.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static QByteArray PdfText(const std::string& path) {
        QProcess text;
        // The "-" makes pdftotext write to standard output, which is collected once the process
        // has ended.
        text.start(QStringLiteral("pdftotext"),
                   {QString::fromStdString(path), QStringLiteral("-")});
        EXPECT_TRUE(text.waitForFinished(30000));
        return text.readAllStandardOutput();
    }
};

TEST_F(ChartExport, PicturesAreTheCommandLineToolsBytesForThePanesSize) {
    CQuentorixView& chart = *frame->Chart();
    const QSize pane = frame->ChartHost()->viewport()->size();
    // The view's own size and the viewport's must agree, because the tool is given the viewport's
    // size while the export is given only the view.
    ASSERT_EQ(chart.m_cxClient, pane.width());
    ASSERT_EQ(chart.m_cyClient, pane.height());
    ASSERT_GT(pane.width(), 100);
    const QStringList size = {"--width",  QString::number(pane.width()),
                              "--height", QString::number(pane.height()),
                              "--row",    "3"};
    for (const char* ext : {"png", "svg"}) {
        const std::string desktop = std::string("desktop.") + ext;
        const std::string cli = std::string("cli.") + ext;
        std::string error;
        ASSERT_TRUE(ExportChartTo(chart, Path(desktop.c_str()), &error)) << error;
        const QByteArray bytes = Read(desktop.c_str());
        ASSERT_FALSE(bytes.isEmpty()) << ext;
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing both pictures' raw bytes;
        // the extension tells which format failed.
        EXPECT_TRUE(bytes == Cli(size, cli.c_str())) << ext;
    }
}

TEST_F(ChartExport, ThePdfIsTheCommandLineToolsPrintedPage) {
    CQuentorixView& chart = *frame->Chart();
    std::string error;
    ASSERT_TRUE(ExportChartTo(chart, Path("desktop.pdf"), &error)) << error;
    const QByteArray pdf = Read("desktop.pdf");
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    // The character after "/Page" matters: without it the count would also take in "/Type /Pages",
    // the node of the page tree.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page "), 1);
    // With inches off, the margins are hundredths of a millimetre, so 2540 becomes "25.4" for
    // --margins with --mm.
    ASSERT_FALSE(chart.m_bInches);
    const fw::Rect m = chart.m_rectMargins;
    const QString margins = QStringLiteral("%1,%2,%3,%4")
                                .arg(m.left / 100.0)
                                .arg(m.top / 100.0)
                                .arg(m.right / 100.0)
                                .arg(m.bottom / 100.0);
    // The returned bytes are not needed here: the two PDFs are compared by their extracted text,
    // not byte for byte.
    Cli({chart.m_bLandscape ? "--landscape" : "--portrait", "--margins", margins, "--mm"},
        "cli.pdf");
    const QByteArray text = PdfText(Path("desktop.pdf"));
    // Shows that text was really extracted; two empty results would otherwise pass the comparison
    // below.
    EXPECT_TRUE(text.contains("Kv")) << text.toStdString();
    EXPECT_EQ(text, PdfText(Path("cli.pdf")));
}

TEST_F(ChartExport, TheMenuCommandWritesTheChosenFileAndReportsFailuresWithTheReason) {
    const std::string target = Path("menu.png");
    {
        ScopedModalRunner answer([&](QDialog& dialog) {
            // Casting to a reference throws if the command opens any other kind of dialog.
            auto& chooser = dynamic_cast<QFileDialog&>(dialog);
            EXPECT_EQ(chooser.nameFilters().size(), 3);
            chooser.selectFile(QString::fromStdString(target));
            return int(QDialog::Accepted);
        });
        EXPECT_TRUE(frame->ExecuteCommand(res::ID_EXPORT_CHART));
    }
    std::string error;
    // The dialog's pixel size was left as offered, so the menu's file must equal a direct export
    // of the unchanged chart.
    ASSERT_TRUE(ExportChartTo(*frame->Chart(), Path("direct.png"), &error));
    EXPECT_FALSE(Read("menu.png").isEmpty());
    EXPECT_TRUE(Read("menu.png") == Read("direct.png"));
    EXPECT_TRUE(boxes.texts.empty());

    // A folder that does not exist: nothing is written, and the box says why.
    const std::string missing = Path("no/such/folder/chart.svg");
    {
        ScopedModalRunner answer([&](QDialog& dialog) {
            dynamic_cast<QFileDialog&>(dialog).selectFile(QString::fromStdString(missing));
            return int(QDialog::Accepted);
        });
        frame->ExecuteCommand(res::ID_EXPORT_CHART);
    }
    // Fatal, because the checks below index the first text. The successful export above added
    // none, so this one box belongs to the failed export.
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("no/such/folder/chart.svg"), std::string::npos) << boxes.texts[0];
    EXPECT_NE(boxes.texts[0].find("no such file"), std::string::npos) << boxes.texts[0];
    EXPECT_FALSE(QFile::exists(QString::fromStdString(missing)));

    // An extension outside the three is refused with a message that lists them, and no file is
    // left behind.
    EXPECT_FALSE(ExportChartTo(*frame->Chart(), Path("chart.jpg"), &error));
    EXPECT_NE(error.find(".png, .svg or .pdf"), std::string::npos);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("chart.jpg"))));
}

// The dialog offers the size's name in the folder exported to last and the pane's pixel size;
// another size typed there is the picture's, and the pane keeps its own.
TEST_F(ChartExport, TheDialogOffersTheSizesNameTheLastFolderAndThePixelSize) {
    const QString folder = files.filePath(QStringLiteral("charts"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const int paneWidth = frame->Chart()->m_cxClient;
    const int paneHeight = frame->Chart()->m_cyClient;
    QString offered;
    QString offeredFolder;
    int offeredWidth = 0;
    int offeredHeight = 0;
    // Builds the runner for one export. The path and size are captured by value because these
    // parameters are gone when the dialog opens; the offered values are written through references
    // to the test's locals. The caller must keep the returned runner in a variable until the
    // command has run.
    const auto answer = [&](const QString& path, int width, int height) {
        return ScopedModalRunner([&, path, width, height](QDialog& dialog) {
            auto& chooser = dynamic_cast<QFileDialog&>(dialog);
            auto* w = chooser.findChild<QSpinBox*>(QStringLiteral("ExportWidth"));
            auto* h = chooser.findChild<QSpinBox*>(QStringLiteral("ExportHeight"));
            if (w == nullptr || h == nullptr) {
                ADD_FAILURE() << "no pixel size";
                return int(QDialog::Rejected);
            }
            // What the dialog offers has to be read before the test's own size and path replace
            // it.
            offered = chooser.selectedFiles().value(0);
            offeredFolder = chooser.directory().absolutePath();
            offeredWidth = w->value();
            offeredHeight = h->value();
            w->setValue(width);
            h->setValue(height);
            chooser.selectFile(path);
            return int(QDialog::Accepted);
        });
    };
    {
        const auto runner = answer(folder + QStringLiteral("/small.png"), 320, 200);
        ASSERT_TRUE(frame->ExecuteCommand(res::ID_EXPORT_CHART));
    }
    EXPECT_TRUE(offered.endsWith(QStringLiteral("/TA_STAD_DN15.png"))) << offered.toStdString();
    EXPECT_EQ(offeredWidth, paneWidth);
    EXPECT_EQ(offeredHeight, paneHeight);
    // An image that fails to load has size 0 by 0, so this also catches a missing or unreadable
    // file.
    QImage small(folder + QStringLiteral("/small.png"));
    EXPECT_EQ(small.size(), QSize(320, 200));
    EXPECT_EQ(frame->Chart()->m_cxClient, paneWidth);
    EXPECT_EQ(frame->Chart()->m_cyClient, paneHeight);
    // The same picture as the tool draws at that size.
    EXPECT_TRUE(Read("charts/small.png") ==
                Cli({"--width", "320", "--height", "200", "--row", "3"}, "cli-small.png"));
    {
        // The second run overwrites the recorded offers, so the folder checked below is the one
        // proposed after small.png was saved.
        const auto runner = answer(folder + QStringLiteral("/again.png"), paneWidth, paneHeight);
        ASSERT_TRUE(frame->ExecuteCommand(res::ID_EXPORT_CHART));
    }
    EXPECT_EQ(offeredFolder, QDir(folder).absolutePath());
}

TEST_F(ChartExport, HoveringTheChartShowsItsReadoutAndLeavingRestoresTheIdleText) {
    qtp::ViewHostWidget& host = *frame->ChartHost();
    const CQuentorixView& chart = *frame->Chart();
    QStatusBar& bar = *frame->statusBar();
    float u = 1.0f;
    // The plot's width in pixels at scale 1. If it were 600, the loop would hover at offsets 0,
    // 300 and 600 from the axis, so both edges count as inside the plot.
    const int plotW = chart.CalcPositionScale(chart.m_cxPlotMax, u);
    for (const int column : {0, plotW / 2, plotW}) {
        const QPoint at(chart.m_xKvAxis + column, chart.m_cyClient / 2);
        QMouseEvent move(QEvent::MouseMove, at, host.viewport()->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers the event before it returns, so the status bar can be read at once.
        QApplication::sendEvent(host.viewport(), &move);
        const std::string expected = chart.ReadoutAt({at.x(), at.y()});
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(bar.currentMessage().toStdString(), expected);
    }
    // Left of the plot there is no curve: the idle text again.
    const QPoint left(1, chart.m_cyClient / 2);
    QMouseEvent move(QEvent::MouseMove, left, host.viewport()->mapToGlobal(left), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(host.viewport(), &move);
    EXPECT_TRUE(bar.currentMessage().isEmpty());

    // Brings a readout back first, so that the leave event has a message to clear.
    const QPoint inside(chart.m_xKvAxis + 10, chart.m_cyClient / 2);
    QMouseEvent back(QEvent::MouseMove, inside, host.viewport()->mapToGlobal(inside), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(host.viewport(), &back);
    EXPECT_FALSE(bar.currentMessage().isEmpty());
    QEvent leave(QEvent::Leave);
    // The leave event goes to the host widget itself, while the moves went to its viewport.
    QApplication::sendEvent(&host, &leave);
    EXPECT_TRUE(bar.currentMessage().isEmpty());
    // The readout is a temporary status bar message; the idle text sits in a separate label and
    // must still be there once the message is gone.
    EXPECT_EQ(frame->MessagePane()->text(), QStringLiteral("Ready"));
}

}  // namespace
