#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/qt_print_services.h"
#include "res/command_ids.h"
#include "res/resources.h"
#include "tests/support/chart_test_support.h"
#include "tests/support/print_test_support.h"
#include "tests/support/qt_test_app.h"
#include "ui/modal_runner.h"
#include "ui/print/print_dialogs.h"
#include "ui/print/print_preview_window.h"

namespace {

using printtest::ReadPdfPages;

// A chart with the program's printer on Qt (a PDF file here, where no printer is installed),
// recorded message boxes, and every modal dialog answered by the test's own function.
class ChartPrintTest : public ::testing::Test {
  protected:
    ChartPrintTest()
        : m_app(TestApp()), m_boxes(boxes), m_runner([this](QDialog& dialog) {
              dialogs.push_back(&dialog);
              return answer ? answer(dialog) : static_cast<int>(QDialog::Rejected);
          }) {
        qt.SetPrinterLandscape(chart.view.m_bLandscape);
    }

    QString PdfPath(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

    QApplication& m_app;
    QTemporaryDir folder;
    charttest::ChartFixture chart;
    qtp::QtPrintServices qt;
    QtPrintDialogs printDialogs;
    printtest::RecordingBoxes boxes;
    std::function<int(QDialog&)> answer;
    std::vector<QDialog*> dialogs;

  private:
    printtest::ScopedBoxes m_boxes;
    ScopedModalRunner m_runner;
};

// Every way to the Print command, with a printer that can take the job as it is: the page goes
// straight to it, no dialog is shown, and the job is one page in the program's orientation.
TEST_F(ChartPrintTest, PrintsOnePageStraightToAPrinterThatNeedsNothingMore) {
    struct Case {
        const char* name;
        bool landscape;
        std::function<void(charttest::ChartFixture&)> print;
    };
    const Case cases[] = {
        {"menu command, landscape", true,
         [](charttest::ChartFixture& f) {
             f.view.OnCmdMsg(res::ID_FILE_PRINT, fw::CommandCode::Execute, nullptr);
         }},
        {"direct print command, portrait", false,
         [](charttest::ChartFixture& f) {
             f.view.OnCmdMsg(res::ID_FILE_PRINT_DIRECT, fw::CommandCode::Execute, nullptr);
         }},
        {"context menu, landscape", true,
         [](charttest::ChartFixture& f) {
             f.host.popupAnswer = res::ID_FILE_PRINT;
             f.view.OnContextMenu({10, 10});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = PdfPath(c.name);
        qt.SetPrinterLandscape(c.landscape);
        qt.Printer().setOutputFileName(path);
        ASSERT_TRUE(qt.CanPrintDirectly());

        c.print(chart);

        EXPECT_TRUE(dialogs.empty());
        EXPECT_TRUE(boxes.texts.empty());
        const printtest::PdfPages pages = ReadPdfPages(path);
        ASSERT_TRUE(pages.readable);
        EXPECT_EQ(pages.count, 1);
        EXPECT_EQ(pages.width > pages.height, c.landscape);
    }
}

// With no printer that can take the job (here a PDF file without a name), the print dialog
// asks where the page goes; the name given is for that job only, so the next job asks again
// instead of overwriting the file.
TEST_F(ChartPrintTest, WithoutANamedFileThePrintDialogAsksForOne) {
    ASSERT_TRUE(qt.Printer().outputFileName().isEmpty());
    const QString path = PdfPath("asked.pdf");
    answer = [&path](QDialog& dialog) {
        EXPECT_NE(qobject_cast<QPrintDialog*>(&dialog), nullptr);
        // The dialog fills its printer list when it is shown, as the modal run would show it.
        dialog.show();
        auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
        if (file == nullptr) {
            ADD_FAILURE() << "the print dialog offers no file name";
            return static_cast<int>(QDialog::Rejected);
        }
        file->setText(path);
        dialog.accept();
        return dialog.result();
    };

    chart.view.OnFilePrint();

    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(ReadPdfPages(path).count, 1);
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_TRUE(qt.Printer().outputFileName().isEmpty());

    answer = nullptr;
    chart.view.OnFilePrint();
    EXPECT_EQ(dialogs.size(), 2u);
}

TEST_F(ChartPrintTest, CancelInThePrintDialogPrintsNothing) {
    chart.view.OnFilePrint();

    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(folder.isValid());
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    EXPECT_TRUE(boxes.texts.empty());
}

// A file that cannot be written is a failed job, and the user is told so; the printer stays
// usable for the next job.
TEST_F(ChartPrintTest, AJobThatCannotStartIsReported) {
    qt.Printer().setOutputFileName(PdfPath("no-such-folder/chart.pdf"));

    chart.view.OnFilePrint();

    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Could not start the print job.");

    const QString path = PdfPath("next.pdf");
    qt.Printer().setOutputFileName(path);
    chart.view.OnFilePrint();
    EXPECT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(ReadPdfPages(path).count, 1);
}

// The preview shows the one printed page under exactly four buttons; zooming changes the
// scale, Close ends the preview without printing.
TEST_F(ChartPrintTest, PreviewShowsOnePageWithFourButtons) {
    const QString path = PdfPath("preview.pdf");
    qt.Printer().setOutputFileName(path);
    answer = [](QDialog& dialog) {
        auto* window = dynamic_cast<PrintPreviewWindow*>(&dialog);
        if (window == nullptr) {
            ADD_FAILURE() << "not the preview window";
            return static_cast<int>(QDialog::Rejected);
        }
        std::vector<std::string> texts;
        std::vector<QPushButton*> buttons;
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            texts.push_back(button->text().toStdString());
            buttons.push_back(button);
        }
        EXPECT_EQ(texts, (std::vector<std::string>{"&Print", "Zoom &In", "Zoom &Out", "&Close"}));
        EXPECT_EQ(window->Preview()->pageCount(), 1);
        if (buttons.size() != 4) {
            return static_cast<int>(QDialog::Rejected);
        }
        window->Preview()->setZoomMode(QPrintPreviewWidget::CustomZoom);
        const qreal before = window->Preview()->zoomFactor();
        buttons[1]->click();
        const qreal zoomedIn = window->Preview()->zoomFactor();
        buttons[2]->click();
        buttons[2]->click();
        EXPECT_GT(zoomedIn, before);
        EXPECT_LT(window->Preview()->zoomFactor(), before);
        buttons[3]->click();
        return dialog.result();
    };

    chart.view.OnCmdMsg(res::ID_FILE_PRINT_PREVIEW, fw::CommandCode::Execute, nullptr);

    EXPECT_EQ(dialogs.size(), 1u);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(boxes.texts.empty());
}

// The preview's Print closes the preview and prints the page as the Print command does.
TEST_F(ChartPrintTest, PreviewPrintButtonPrintsThePage) {
    const QString path = PdfPath("from-preview.pdf");
    qt.Printer().setOutputFileName(path);
    answer = [](QDialog& dialog) {
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            if (button->text() == QLatin1String("&Print")) {
                button->click();
            }
        }
        return dialog.result();
    };

    chart.view.OnFilePrintPreview();

    EXPECT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(ReadPdfPages(path).count, 1);
}

// Without the program's printer the preview cannot start: the framework's message, no window.
TEST(ChartPreviewFailure, PreviewWithoutPrinterSaysCommandFailed) {
    TestApp();
    charttest::ChartFixture chart;
    printtest::RecordingBoxes boxes;
    printtest::ScopedBoxes scopedBoxes(boxes);
    int shown = 0;
    ScopedModalRunner runner([&shown](QDialog&) {
        ++shown;
        return static_cast<int>(QDialog::Rejected);
    });

    chart.view.OnFilePrintPreview();

    EXPECT_EQ(shown, 0);
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"Command failed."});
}

}  // namespace
