#include "ui/print/page_setup_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/paper_setting.h"
#include "platform/qt/qt_print_services.h"
#include "platform/qt/settings_profile.h"
#include "res/command_ids.h"
#include "tests/support/chart_test_support.h"
#include "tests/support/qt_test_app.h"
#include "tests/support/recording_dc.h"
#include "ui/modal_runner.h"
#include "ui/print/print_dialogs.h"

namespace {

using fw::RecordingDC;
using Op = fw::RecordingDC::Op;

// The whole page's sample sets a and b from the smaller side, rounded up; the area inside the
// margins then gets the two axes and the rising curve, and no sample text.
TEST(ChartPageSetupSample, AxesAndCurveInsideTheMarginsFromTheWholePage) {
    struct Case {
        fw::Rect page;
        fw::Rect inside;
        int a;
        int b;
    };
    const Case cases[] = {
        {{0, 0, 100, 141}, {10, 20, 90, 120}, 5, 3},  // 4.8 and 2.4 round up
        {{0, 0, 141, 100}, {5, 5, 130, 95}, 5, 3},    // landscape: the height is the smaller
        {{0, 0, 1000, 1000}, {0, 0, 500, 400}, 48, 24},
        {{3, 3, 4, 4}, {3, 3, 4, 4}, 1, 1},  // the smallest page still gets whole pixels
    };
    for (const Case& c : cases) {
        RecordingDC full;
        EXPECT_EQ(
            CChartPageSetupDlg::OnDrawPage(&full, CChartPageSetupDlg::PagePart::FullPage, c.page),
            0);
        EXPECT_TRUE(full.calls.empty());
        EXPECT_EQ(CChartPageSetupDlg::AxisInset(), c.a);
        EXPECT_EQ(CChartPageSetupDlg::AxisLift(), c.b);

        RecordingDC dc;
        const auto& [l, t, r, btm] = c.inside;
        EXPECT_EQ(
            CChartPageSetupDlg::OnDrawPage(&dc, CChartPageSetupDlg::PagePart::GreekText, c.inside),
            1);
        const std::vector<RecordingDC::Call> lines = dc.Calls(Op::LineTo);
        ASSERT_EQ(lines.size(), 2u) << dc.Dump();
        EXPECT_EQ(lines[0].rect, (fw::Rect{l + c.a, t, l + c.a, btm - c.b}));
        EXPECT_EQ(lines[1].rect, (fw::Rect{l + c.a, btm - c.b, r + 1, btm - c.b}));
        const std::vector<RecordingDC::Call> curves = dc.Calls(Op::Bezier);
        ASSERT_EQ(curves.size(), 1u) << dc.Dump();
        const int mx = l + (r - l) / 2;
        EXPECT_EQ(curves[0].rect, (fw::Rect{l + c.a, btm - 3 * c.b, r + 1, t}));
        EXPECT_EQ(curves[0].c1, (fw::Point{mx, btm - 3 * c.b}));
        EXPECT_EQ(curves[0].c2, (fw::Point{mx, t}));
        EXPECT_EQ(curves[0].pen, (fw::Pen{fw::Rgb(0, 0, 0), 0}));
        EXPECT_TRUE(dc.Calls(Op::TextOut).empty());
        EXPECT_TRUE(dc.Calls(Op::DrawText).empty());
    }
}

// The margin lines are the dialog's own; the hook leaves them alone.
TEST(ChartPageSetupSample, LeavesTheMarginLinesToTheDialog) {
    RecordingDC dc;
    EXPECT_EQ(CChartPageSetupDlg::OnDrawPage(&dc, CChartPageSetupDlg::PagePart::Margins,
                                             fw::Rect{1, 2, 30, 40}),
              0);
    EXPECT_TRUE(dc.calls.empty());
}

// The sample page on screen: the paper in white, the axes and the curve in black inside it.
TEST(ChartPageSetupSample, PaintsThePageWithTheChartInside) {
    TestApp();
    CChartPageSetupDlg dlg;
    dlg.SetMargins({1500, 2000, 500, 2000}, false);
    auto* sample = dlg.findChild<QWidget*>(QStringLiteral("samplePage"));
    ASSERT_NE(sample, nullptr);
    QImage image(sample->size(), QImage::Format_RGB32);
    image.fill(Qt::cyan);
    sample->render(&image);
    const CChartPageSetupDlg::SampleLayout layout =
        dlg.LayOutSample({0, 0, sample->width(), sample->height()});
    ASSERT_FALSE(layout.inside.IsEmpty());
    const int a = CChartPageSetupDlg::AxisInset();
    const int b = CChartPageSetupDlg::AxisLift();
    EXPECT_EQ(image.pixel(layout.inside.left + 1, layout.inside.top + 1), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(layout.inside.left + a, layout.inside.top + 2), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(layout.inside.left + a + 2, layout.inside.bottom - b), qRgb(0, 0, 0));
}

// The dialog on a PDF file: the printer list ends in the PDF file, its papers include the
// usual ones, margins show in the unit given with all their digits, and turning the page
// turns the margins with it.
TEST(ChartPageSetupDialog, ShowsPrinterPaperOrientationAndMargins) {
    TestApp();
    CChartPageSetupDlg dlg;
    const std::unique_ptr<QPrinter> printer = qtp::CreatePrinter(QString());
    printer->setPageOrientation(QPageLayout::Landscape);
    dlg.SetPrinter(*printer);
    dlg.SetMargins({2000, 1500, 2000, 500}, false);

    auto* printers = dlg.findChild<QComboBox*>(QStringLiteral("printer"));
    ASSERT_NE(printers, nullptr);
    EXPECT_EQ(printers->itemText(printers->count() - 1), QStringLiteral("PDF file"));
    EXPECT_EQ(printers->currentIndex(), printers->count() - 1);
    EXPECT_TRUE(dlg.GetPrinterName().isEmpty());
    auto* papers = dlg.findChild<QComboBox*>(QStringLiteral("paper"));
    ASSERT_NE(papers, nullptr);
    EXPECT_GE(papers->findText(QPageSize(QPageSize::Letter).name()), 0);
    EXPECT_TRUE(dlg.GetPageSize().isEquivalentTo(printer->pageLayout().pageSize()));
    EXPECT_TRUE(dlg.IsLandscape());
    EXPECT_EQ(dlg.GetMargins(), (fw::Rect{2000, 1500, 2000, 500}));
    EXPECT_DOUBLE_EQ(dlg.findChild<QDoubleSpinBox*>(QStringLiteral("left"))->value(), 20.0);

    dlg.findChild<QRadioButton*>(QStringLiteral("portrait"))->setChecked(true);
    EXPECT_FALSE(dlg.IsLandscape());
    EXPECT_EQ(dlg.GetMargins(), (fw::Rect{1500, 2000, 500, 2000}));
    dlg.findChild<QRadioButton*>(QStringLiteral("landscape"))->setChecked(true);
    EXPECT_EQ(dlg.GetMargins(), (fw::Rect{2000, 1500, 2000, 500}));

    dlg.SetMargins({600, 800, 200, 845}, true);
    EXPECT_TRUE(dlg.IsInches());
    EXPECT_DOUBLE_EQ(dlg.findChild<QDoubleSpinBox*>(QStringLiteral("bottom"))->value(), 0.845);
    EXPECT_EQ(dlg.GetMargins(), (fw::Rect{600, 800, 200, 845}));

    papers->setCurrentIndex(papers->findText(QPageSize(QPageSize::Letter).name()));
    const std::unique_ptr<QPrinter> chosen = dlg.CreateChosenPrinter();
    EXPECT_TRUE(qtp::IsPdfPrinter(*chosen));
    EXPECT_TRUE(chosen->pageLayout().pageSize().isEquivalentTo(QPageSize(QPageSize::Letter)));
    EXPECT_EQ(chosen->pageLayout().orientation(), QPageLayout::Landscape);
}

// Page & Printer Setup on the chart, with the program's printer on Qt and the dialog answered
// by the test.
class PagePrinterSetupTest : public ::testing::Test {
  protected:
    PagePrinterSetupTest()
        : m_app(TestApp()), m_runner([this](QDialog& dialog) {
              ++shown;
              auto* dlg = dynamic_cast<CChartPageSetupDlg*>(&dialog);
              if (dlg == nullptr) {
                  ADD_FAILURE() << "not the page set-up dialog";
                  return static_cast<int>(QDialog::Rejected);
              }
              opened.push_back(
                  {dlg->GetMargins(), dlg->IsLandscape(), dlg->IsInches(), dlg->GetPageSize()});
              if (!answer) {
                  return static_cast<int>(QDialog::Rejected);
              }
              answer(*dlg);
              return static_cast<int>(QDialog::Accepted);
          }) {
        // The chart read its settings with a printer that has an orientation: the stored
        // defaults of a metric system, turned to landscape.
        qt.SetPrinterLandscape(chart.view.m_bLandscape);
        chart.profile.writes.clear();
    }

    struct Opened {
        fw::Rect margins;
        bool landscape;
        bool inches;
        QPageSize paper;
    };

    // The application comes first: the program's printer needs it.
    QApplication& m_app;
    charttest::ChartFixture chart;
    qtp::QtPrintServices qt;
    QtPrintDialogs printDialogs;
    std::function<void(CChartPageSetupDlg&)> answer;
    std::vector<Opened> opened;
    int shown = 0;

  private:
    ScopedModalRunner m_runner;
};

const std::vector<std::string> kSaveOrder = {"PageSetup/Landscape", "PageSetup/left",
                                             "PageSetup/top",       "PageSetup/right",
                                             "PageSetup/bottom",    "PageSetup/InInches"};

TEST_F(PagePrinterSetupTest, OpensWithTheCurrentOrientationAndMargins) {
    ASSERT_TRUE(chart.view.m_bLandscape);
    ASSERT_EQ(chart.view.m_rectMargins, (fw::Rect{2000, 1500, 2000, 500}));

    chart.view.OnCmdMsg(res::ID_PAGE_PRINTER_SETUP, fw::CommandCode::Execute, nullptr);

    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].margins, (fw::Rect{2000, 1500, 2000, 500}));
    EXPECT_TRUE(opened[0].landscape);
    EXPECT_FALSE(opened[0].inches);
}

// Cancel leaves margins, orientation, unit, the program's printer and the stored values alone.
TEST_F(PagePrinterSetupTest, CancelChangesNothing) {
    const QPrinter* before = &qt.Printer();
    const fw::Rect margins = chart.view.m_rectMargins;
    answer = nullptr;

    chart.view.OnPagePrinterSetup();

    EXPECT_EQ(shown, 1);
    EXPECT_EQ(chart.view.m_rectMargins, margins);
    EXPECT_TRUE(chart.view.m_bLandscape);
    EXPECT_FALSE(chart.view.m_bInches);
    EXPECT_EQ(&qt.Printer(), before);
    EXPECT_EQ(qt.Printer().pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_TRUE(chart.profile.writes.empty());
}

// OK takes the dialog's choices and saves them; the stored margins always describe the page
// in portrait position.
TEST_F(PagePrinterSetupTest, OkTakesTheChoicesAndSavesThemAsPortraitMargins) {
    struct Case {
        const char* name;
        std::function<void(CChartPageSetupDlg&)> choose;
        fw::Rect margins;  // of the page as it now stands
        bool landscape;
        fw::Rect stored;  // left, top, right, bottom as saved
    };
    const Case cases[] = {
        {"unchanged",
         [](CChartPageSetupDlg&) {},
         {2000, 1500, 2000, 500},
         true,
         {1500, 2000, 500, 2000}},
        {"portrait",
         [](CChartPageSetupDlg& d) {
             d.findChild<QRadioButton*>(QStringLiteral("portrait"))->setChecked(true);
         },
         {1500, 2000, 500, 2000},
         false,
         {1500, 2000, 500, 2000}},
        {"wider left margin of the landscape page",
         [](CChartPageSetupDlg& d) {
             d.findChild<QDoubleSpinBox*>(QStringLiteral("left"))->setValue(25.5);
         },
         {2550, 1500, 2000, 500},
         true,
         {1500, 2000, 500, 2550}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chart.view.m_rectMargins = {2000, 1500, 2000, 500};
        chart.view.m_bLandscape = true;
        chart.profile.writes.clear();
        answer = c.choose;

        chart.view.OnPagePrinterSetup();

        EXPECT_EQ(chart.view.m_rectMargins, c.margins);
        EXPECT_EQ(chart.view.m_bLandscape, c.landscape);
        EXPECT_EQ(chart.profile.writes, kSaveOrder);
        EXPECT_EQ(chart.profile.Get("PageSetup", "Landscape"), c.landscape ? 1 : 0);
        EXPECT_EQ(chart.profile.Get("PageSetup", "left"), c.stored.left);
        EXPECT_EQ(chart.profile.Get("PageSetup", "top"), c.stored.top);
        EXPECT_EQ(chart.profile.Get("PageSetup", "right"), c.stored.right);
        EXPECT_EQ(chart.profile.Get("PageSetup", "bottom"), c.stored.bottom);
        EXPECT_EQ(chart.profile.Get("PageSetup", "InInches"), 0);
        EXPECT_EQ(qt.Printer().pageLayout().orientation(),
                  c.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
}

// The paper chosen becomes the program's and is kept with the page set-up: the next set-up
// opens on the system's default printer again, but on that paper, so OK keeps it.
TEST_F(PagePrinterSetupTest, NextSetupOpensOnTheDefaultPrinterWithTheChosenPaper) {
    const QPageSize defaultPaper = qtp::CreateDefaultPrinter()->pageLayout().pageSize();
    const QPageSize other(defaultPaper.isEquivalentTo(QPageSize(QPageSize::Letter))
                              ? QPageSize::A4
                              : QPageSize::Letter);
    answer = [&other](CChartPageSetupDlg& d) {
        auto* papers = d.findChild<QComboBox*>(QStringLiteral("paper"));
        papers->setCurrentIndex(papers->findText(other.name()));
    };
    chart.view.OnPagePrinterSetup();
    ASSERT_TRUE(qt.Printer().pageLayout().pageSize().isEquivalentTo(other));
    EXPECT_TRUE(qtp::StoredPaper().isEquivalentTo(other));

    answer = [](CChartPageSetupDlg&) {};
    chart.view.OnPagePrinterSetup();

    ASSERT_EQ(opened.size(), 2u);
    EXPECT_TRUE(opened[1].paper.isEquivalentTo(other));
    EXPECT_TRUE(qt.Printer().pageLayout().pageSize().isEquivalentTo(other));
    // The next start's printer is on it too.
    EXPECT_TRUE(qtp::CreateDefaultPrinter()->pageLayout().pageSize().isEquivalentTo(other));
    qtp::AppSettings().remove(QStringLiteral("PageSetup/Paper"));
}

// The unit follows the view's: inch margins open in inches and are saved with "InInches" 1.
TEST_F(PagePrinterSetupTest, InchMarginsStayInInches) {
    chart.view.m_bInches = true;
    chart.view.m_bLandscape = false;
    chart.view.m_rectMargins = {600, 800, 200, 800};
    answer = [](CChartPageSetupDlg& d) {
        d.findChild<QDoubleSpinBox*>(QStringLiteral("top"))->setValue(1.25);
    };

    chart.view.OnPagePrinterSetup();

    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].inches);
    EXPECT_EQ(chart.view.m_rectMargins, (fw::Rect{600, 1250, 200, 800}));
    EXPECT_EQ(chart.profile.Get("PageSetup", "InInches"), 1);
    EXPECT_EQ(chart.profile.Get("PageSetup", "top"), 1250);
    EXPECT_EQ(chart.profile.Get("PageSetup", "Landscape"), 0);
}

// A page set-up nobody has chosen starts on the locale's paper; a stored paper comes back, and
// a stored value that is no paper, or not text, means the locale's paper again.
TEST(PaperSetting, DefaultsToTheLocalesPaperAndKeepsTheChosenOne) {
    TestApp();
    struct LocaleCase {
        QLocale locale;
        QPageSize::PageSizeId paper;
    };
    const LocaleCase locales[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), QPageSize::Letter},
        {QLocale(QLocale::German, QLocale::Germany), QPageSize::A4},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), QPageSize::A4},
        {QLocale::c(), QPageSize::A4},
    };
    for (const LocaleCase& c : locales) {
        EXPECT_EQ(qtp::LocaleDefaultPaper(c.locale).id(), c.paper) << c.locale.name().toStdString();
    }

    QSettings settings = qtp::AppSettings();
    const QString key = QStringLiteral("PageSetup/Paper");
    settings.remove(key);
    const QPageSize::PageSizeId locale = qtp::LocaleDefaultPaper().id();
    EXPECT_EQ(qtp::StoredPaper().id(), locale);
    for (const QPageSize::PageSizeId paper : {QPageSize::Letter, QPageSize::A3, QPageSize::A4}) {
        ASSERT_TRUE(qtp::StorePaper(QPageSize(paper)));
        EXPECT_EQ(qtp::StoredPaper().id(), paper);
    }
    EXPECT_FALSE(qtp::StorePaper(QPageSize(QSizeF(100, 100), QPageSize::Millimeter)));
    const QVariant damaged[] = {QVariant(3), QVariant(QByteArray("Letter")),
                                QVariant(QStringLiteral("Napkin")), QVariant(QString())};
    for (const QVariant& value : damaged) {
        settings.setValue(key, value);
        settings.sync();
        EXPECT_EQ(qtp::StoredPaper().id(), locale) << value.toString().toStdString();
    }
    settings.remove(key);
}

// Margins that leave the chart no room make the dialog say so beside the sample, in either
// unit and orientation, only while it is the case; OK is still offered.
TEST(ChartPageSetupDialog, SaysWhenTheMarginsLeaveNoRoom) {
    TestApp();
    CChartPageSetupDlg dlg;
    const std::unique_ptr<QPrinter> printer = qtp::CreatePrinter(QString());
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageOrientation(QPageLayout::Portrait);
    dlg.SetPrinter(*printer);
    auto* warning = dlg.findChild<QLabel*>(QStringLiteral("noRoom"));
    ASSERT_NE(warning, nullptr);
    struct Case {
        const char* name;
        fw::Rect margins;
        bool inches;
        bool landscape;
        bool room;
    };
    const Case cases[] = {
        {"the defaults", {1500, 2000, 500, 2000}, false, false, true},
        {"left and right 150 mm", {15000, 2000, 15000, 2000}, false, false, false},
        {"top and bottom 145 mm", {1500, 14500, 500, 14500}, false, false, false},
        {"200 mm across, 10 mm left", {10000, 2000, 0, 2000}, false, false, true},
        {"the same across the landscape page", {10000, 2000, 0, 2000}, false, true, true},
        {"290 mm across the landscape page", {14500, 2000, 14500, 2000}, false, true, false},
        {"inches: 4 and 4 of 8.27", {4000, 800, 4000, 800}, true, false, false},
        {"inches: the defaults", {600, 800, 200, 800}, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dlg.findChild<QRadioButton*>(c.landscape ? QStringLiteral("landscape")
                                                 : QStringLiteral("portrait"))
            ->setChecked(true);
        dlg.SetMargins(c.margins, c.inches);
        EXPECT_EQ(dlg.HasRoomForChart(), c.room);
        EXPECT_EQ(warning->isVisibleTo(&dlg), !c.room);
    }
    // Typing a margin updates it at once.
    dlg.findChild<QRadioButton*>(QStringLiteral("portrait"))->setChecked(true);
    dlg.SetMargins({1500, 2000, 500, 2000}, false);
    dlg.findChild<QDoubleSpinBox*>(QStringLiteral("left"))->setValue(205.0);
    EXPECT_TRUE(warning->isVisibleTo(&dlg));
    auto* ok = dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    EXPECT_FALSE(ok->isEnabled());
}

// OK is refused while the margins leave no room, by click and by Enter alike; room again, it
// is taken.
TEST(ChartPageSetupDialog, RefusesOkWhileTheMarginsLeaveNoRoom) {
    TestApp();
    CChartPageSetupDlg dlg;
    const std::unique_ptr<QPrinter> printer = qtp::CreatePrinter(QString());
    printer->setPageSize(QPageSize(QPageSize::A4));
    dlg.SetPrinter(*printer);
    dlg.SetMargins({1500, 2000, 500, 2000}, false);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    auto* left = dlg.findChild<QDoubleSpinBox*>(QStringLiteral("left"));
    left->setFocus();
    left->selectAll();
    QTest::keyClicks(left, QStringLiteral("205"));
    auto* ok = dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    QTest::mouseClick(ok, Qt::LeftButton);
    QTest::keyClick(left, Qt::Key_Return);
    dlg.accept();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    left->selectAll();
    QTest::keyClicks(left, QStringLiteral("15"));
    QTest::keyClick(left, Qt::Key_Return);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

}  // namespace
