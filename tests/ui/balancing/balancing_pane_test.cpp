/*
 * Drives the balancing pane through the running program, with typed text, key presses and
 * commands, and checks what comes back in the pane, the chart, the document, the clipboard and the
 * stored settings. Expected figures mostly come from calling the core functions directly, so the
 * tests check that the pane passes inputs on and shows results faithfully. Start doubles as a
 * restart within a test, which is how the persistence tests see what was stored. It replaces the
 * program, so frame, doc and pane must be read again from the fixture afterwards.
 */
#include "ui/balancing/balancing_pane.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/flow.h"
#include "core/kv_eval.h"
#include "core/number_format.h"
#include "core/setting_solver.h"
#include "core/size_finder.h"
#include "document/quentorix_doc.h"
#include "platform/qt/settings_profile.h"
#include "platform/qt/view_host.h"
#include "res/command_ids.h"
#include "tests/support/builtin_lookup.h"
#include "tests/support/mnemonics.h"
#include "tests/support/qt_test_app.h"
#include "tests/support/scoped_locale.h"
#include "ui/balancing/fluid_picker.h"
#include "ui/catalogue/valve_tree.h"
#include "ui/main_frame.h"
#include "ui/quentorix_app.h"
#include "views/chart_view.h"
#include "views/valve_text_view.h"

namespace {

// QMimeData::data() gives an empty array for a format it does not hold, so this name has to match
// the copied one to the letter.
const QString kSylkMime =
    QStringLiteral("application/x-openoffice-sylk;windows_formatname=\"Sylk\"");

// The program started on a clean set of settings, its balancing pane at hand.
class BalancingTest : public ::testing::Test {
  protected:
    // TestApp comes first because it points the settings at a temporary folder; the clearing comes
    // before Start so that the program finds nothing stored.
    void SetUp() override {
        TestApp();
        qtp::AppSettings().clear();
        Start();
    }
    // The program goes before the settings are cleared, so that anything it stores on its way out
    // is wiped as well.
    void TearDown() override {
        app.reset();
        qtp::AppSettings().clear();
    }
    // The old program is destroyed before the new one is built, so two never share the settings. A
    // failed ASSERT leaves just this function, not the test that called it.
    void Start() {
        app.reset();
        app = std::make_unique<CQuentorixApp>();
        ASSERT_TRUE(app->InitInstance({}));
        frame = app->GetMainFrame();
        doc = app->GetDocument();
        pane = frame->BalancingPane();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    }
    void ShowPane() {
        // The command is a toggle: run on a visible dock it would hide it. The events are
        // processed so that the layout is settled before a test reads sizes or pixels.
        if (frame->BalancingDock()->isHidden()) {
            ASSERT_TRUE(frame->ExecuteCommand(res::ID_VIEW_BALANCING));
        }
        QApplication::processEvents();
    }
    // Looks the size up by its names in the built-in catalogue, so the indices fit the document
    // only while that catalogue is open.
    void Select(const char* m, const char* t, const char* s) {
        const SizeIndex i = FindBuiltInSize(m, t, s);
        doc->SelectSize(i.m, i.t, i.s, nullptr);
    }
    // Types into a field as the user does, replacing what was there.
    static void Type(QLineEdit* field, const QString& text) {
        // Editing calls rather than setText, so the pane sees edits. A filled field is empty for a
        // moment between del and insert, and an empty text leaves it cleared.
        field->selectAll();
        field->del();
        field->insert(text);
    }
    // Grabs the viewport, not the host around it, so pixel (0, 0) is the corner of the drawing
    // area and no frame or scroll bar is included.
    QImage ChartPixels() const { return frame->ChartHost()->viewport()->grab().toImage(); }
    // Copy depends on where the focus is, so the table gets it first. Clearing the clipboard keeps
    // an earlier copy from passing for a new one; the result is empty when no Sylk was offered.
    QByteArray CopySylk() {
        frame->TableHost()->setFocus();
        frame->SetActiveView(frame->Table());
        QApplication::clipboard()->clear();
        frame->ExecuteCommand(res::ID_EDIT_COPY);
        const QMimeData* data = QApplication::clipboard()->mimeData();
        return data != nullptr ? data->data(kSylkMime) : QByteArray();
    }
    // Reads through the settings rather than the pane; an entry that was never stored gives an
    // empty string.
    QString Stored(const char* entry) {
        return qtp::AppSettings().value(QStringLiteral("Balancing/") + entry).toString();
    }

    // Owns everything below: the three plain pointers are borrowed from it and dangle after
    // reset() until Start fetches them anew.
    std::unique_ptr<CQuentorixApp> app;
    CMainFrame* frame = nullptr;
    doc::CQuentorixDoc* doc = nullptr;
    CBalancingPane* pane = nullptr;
};

TEST_F(BalancingTest, ViewBalancingTogglesAHiddenDockAndTheBarStateKeepsIt) {
    EXPECT_TRUE(frame->BalancingDock()->isHidden());
    EXPECT_EQ(frame->QueryCommand(res::ID_VIEW_BALANCING).m_nCheck, 0);
    // The pane counts as one of the document's views while it is shown: three without it, four
    // with it.
    EXPECT_EQ(doc->Views().size(), 3u);
    QTest::keyClick(frame, Qt::Key_B, Qt::ControlModifier);
    EXPECT_FALSE(frame->BalancingDock()->isHidden());
    EXPECT_EQ(frame->QueryCommand(res::ID_VIEW_BALANCING).m_nCheck, 1);
    EXPECT_TRUE(pane->IsActive());
    EXPECT_EQ(doc->Views().size(), 4u);
    // Closing the frame comes before the restart, as when a user quits; the new program must then
    // find the dock as it was left.
    frame->close();
    Start();
    EXPECT_FALSE(frame->BalancingDock()->isHidden());
    EXPECT_EQ(frame->dockWidgetArea(frame->BalancingDock()), Qt::RightDockWidgetArea);
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_VIEW_BALANCING));
    EXPECT_FALSE(pane->IsActive());
    EXPECT_EQ(doc->Views().size(), 3u);
    frame->close();
    // The second restart checks the other direction, so a dock that came back visible every time
    // would fail here.
    Start();
    EXPECT_TRUE(frame->BalancingDock()->isHidden());
}

TEST_F(BalancingTest, FiguresAreTheCoresForEachSizeAndInput) {
    ShowPane();
    // The first strings choose the size, the next three are typed, and the numbers are the same
    // inputs in l/h, kPa and kg/m³.
    struct Case {
        const char* m;
        const char* t;
        const char* s;
        const char* flow;
        const char* dp;
        const char* density;
        double flowLh, dpKpa, rho;
    };
    // In the second row 0.1 l/s is 0.1 x 3600 = 360 l/h and 0.1 bar is 10 kPa, the first row's
    // design at another density. The order matters: a typed unit sets its box, so the bare numbers
    // of the last row count as l/h and kPa because the third row typed those units.
    const Case cases[] = {
        {"TA", "STAD", "15", "360", "10", "1000", 360.0, 10.0, 1000.0},
        {"TA", "STAD", "15", "0.1 l/s", "0.1 bar", "1028.4", 360.0, 10.0, 1028.4},
        {"TA", "STAD", "20", "600 l/h", "5kPa", "971.8", 600.0, 5.0, 971.8},
        {"TA", "STAD", "15", "100000", "10", "1000", 100000.0, 10.0, 1000.0},  // out of range
    };
    for (const Case& c : cases) {
        Select(c.m, c.t, c.s);
        Type(pane->FlowField(), QString::fromLatin1(c.flow));
        Type(pane->DpField(), QString::fromLatin1(c.dp));
        Type(pane->DensityField(), QString::fromLatin1(c.density));
        // A reference, not a copy: the measured checks at the end of the loop read new figures
        // through it after more typing.
        const BalancingResults& r = pane->Results();
        ASSERT_TRUE(r.designValid) << c.flow;
        EXPECT_NEAR(r.flowLh, c.flowLh, 1e-9);
        EXPECT_NEAR(r.dpKpa, c.dpKpa, 1e-9);
        // Fed with the pane's own converted flow and Δp, not the table's numbers, so the figures
        // can be compared exactly; the conversion itself has its tolerance above.
        const core::SettingProposal expected =
            core::ProposeSetting(doc->m_pSize, r.flowLh, r.dpKpa, c.rho);
        EXPECT_EQ(r.proposal.kvRequired, expected.kvRequired);
        EXPECT_EQ(r.proposal.crossings.settings, expected.crossings.settings);
        EXPECT_EQ(r.proposal.found(), expected.found());
        // The number of decimals belongs to the size, so the expected text is built with it
        // instead of a fixed format.
        const int decimals = core::GetSettingDecimals(doc->m_pSize);
        if (expected.found()) {
            EXPECT_EQ(r.proposal.proposalRounded, expected.proposalRounded);
            EXPECT_EQ(r.proposal.flowLhAtRounded, expected.flowLhAtRounded);
            EXPECT_EQ(r.proposal.deviationPercent, expected.deviationPercent);
            // Rows are taken by position, 2 for the proposal and 4 for its deviation; inserting a
            // row before them means changing these numbers.
            EXPECT_EQ(pane->ResultRows()[2].second->text(),
                      QString::asprintf("%.*f", decimals, expected.proposalRounded));
            EXPECT_EQ(pane->ResultRows()[4].second->text(),
                      QString::asprintf("%+.1f %%", expected.deviationPercent));
            ASSERT_TRUE(frame->Chart()->Overlay().has_value());
            EXPECT_EQ(frame->Chart()->Overlay()->setting, expected.proposalRounded);
            EXPECT_EQ(frame->Chart()->Overlay()->kv, expected.kvRequired);
        } else {
            // Without a setting the reason takes the place of the figures, and there is nothing to
            // mark on the chart or to go to.
            EXPECT_EQ(r.reason,
                      core::NoSettingReason(doc->m_pSize, expected.crossings, expected.kvRequired));
            EXPECT_EQ(pane->DesignMessage()->text().toStdString(), r.reason);
            EXPECT_FALSE(frame->Chart()->Overlay().has_value());
            EXPECT_FALSE(pane->GoToSettingButton()->isEnabled());
        }
        // Measured: at a typed setting, the Kv the document's curve has there.
        Type(pane->SettingField(), QStringLiteral("2.5"));
        Type(pane->MeasuredDpField(), QStringLiteral("8"));
        ASSERT_TRUE(r.measuredValid);
        // Takes the document's own m_nHalfWindow, since another value could give another Kv and
        // break the exact comparison.
        const double kv = core::GetKvUncached(doc->m_pSize, 2.5f, doc->m_nHalfWindow);
        EXPECT_EQ(r.measuredKv, kv);
        EXPECT_EQ(r.measuredFlowLh, core::FlowFromKv(kv, 8.0, c.rho));
        // Above 1 the valve passes more than the design flow, below 1 less.
        EXPECT_DOUBLE_EQ(r.ratio, r.measuredFlowLh / r.flowLh);
    }
}

TEST_F(BalancingTest, GoToSettingSelectsTheNearestRowAndTheMeasuredSettingFollowsIt) {
    ShowPane();
    Select("TA", "STAD", "15");
    // Fixes the row spacing, so that the outcome does not hang on the step the program starts
    // with.
    frame->ExecuteCommand(res::ID_SETTINGS_STEP_0_1);
    Type(pane->FlowField(), QStringLiteral("360"));
    Type(pane->DpField(), QStringLiteral("10"));
    QTest::mouseClick(pane->GoToSettingButton(), Qt::LeftButton);
    const float rounded = pane->Results().proposal.proposalRounded;
    ASSERT_GE(doc->m_nSelRow, 0);
    // The proposal is turned into a row by the document; table and chart must then stand on that
    // same row, not on one they worked out themselves.
    EXPECT_EQ(doc->m_nSelRow, doc->FindNearestRow(rounded));
    EXPECT_EQ(frame->Table()->m_nSelRow, doc->m_nSelRow);
    EXPECT_EQ(frame->Chart()->m_nCursorRow, doc->m_nSelRow);
    EXPECT_EQ(pane->SettingField()->text(), QString::asprintf("%.1f", rounded));
}

TEST_F(BalancingTest, HiddenPaneLeavesChartPixelsAndSylkAsWithoutIt) {
    Select("TA", "STAD", "15");
    QApplication::processEvents();
    // Taken before the pane has ever been shown in this test; the picture and the copy are what
    // the later ones must equal.
    const QImage before = ChartPixels();
    const QByteArray sylk = CopySylk();
    // Two empty copies would be equal too, so an empty one must end the test here.
    ASSERT_FALSE(sylk.isEmpty());
    ShowPane();
    Type(pane->FlowField(), QStringLiteral("360"));
    Type(pane->DpField(), QStringLiteral("10"));
    QApplication::processEvents();
    // Makes sure there was an overlay to remove; otherwise the comparison below would prove
    // nothing.
    ASSERT_TRUE(frame->Chart()->Overlay().has_value());
    frame->ExecuteCommand(res::ID_VIEW_BALANCING);
    // Lets the chart take back the width the dock had used and repaint before it is grabbed.
    QApplication::processEvents();
    EXPECT_FALSE(frame->Chart()->Overlay().has_value());
    // Compared inside EXPECT_TRUE, so a mismatch fails without an attempt to print two images.
    EXPECT_TRUE(ChartPixels() == before);
    EXPECT_EQ(CopySylk(), sylk);
}

TEST_F(BalancingTest, OverlayLinesLandOnTheChartScalesPixels) {
    ShowPane();
    Select("TA", "STAD", "15");
    Type(pane->FlowField(), QStringLiteral("360"));
    Type(pane->DpField(), QStringLiteral("10"));
    QApplication::processEvents();
    CQuentorixView* chart = frame->Chart();
    ASSERT_TRUE(chart->Overlay().has_value());
    float u = 0.0f;
    float v = 0.0f;
    float s = 0.0f;
    // Gives u in setting units per pixel, so the setting is divided by it below; CalcKvScale gives
    // v in pixels per Kv, so the Kv is multiplied by it.
    chart->CalcPositionScale(chart->m_cxPlotMax, u);
    chart->CalcKvScale(chart->m_cyPlotMax, v, s);
    // Adding 0.5 before the cast rounds to the nearest pixel. With u at 0.01 and the axis starting
    // at 0, a setting of 1.8 would lie 180 pixels right of the axis.
    const int x = chart->m_xKvAxis +
                  static_cast<int>((chart->Overlay()->setting - chart->m_fPosFirst) / u + 0.5f);
    const int yBase = chart->m_cyClient - chart->m_cyBelowAxis;
    // Pixel rows count downwards, so a larger Kv is subtracted from the base line to move up.
    const int y = yBase - static_cast<int>(static_cast<float>(chart->Overlay()->kv) * v + 0.5f);
    const QImage image = ChartPixels();
    const QRgb blue = qRgb(0, 102, 204);
    // Sampled two pixels above the base line, clear of the axis. The neighbours on both sides must
    // differ, which catches a line that is too wide as well as one a pixel off.
    EXPECT_EQ(image.pixel(x, yBase - 2), blue);
    EXPECT_NE(image.pixel(x - 1, yBase - 2), blue);
    EXPECT_NE(image.pixel(x + 1, yBase - 2), blue);
    // The same check turned round for the horizontal line, three pixels inside the Kv axis.
    EXPECT_EQ(image.pixel(chart->m_xKvAxis + 3, y), blue);
    EXPECT_NE(image.pixel(chart->m_xKvAxis + 3, y - 1), blue);
    EXPECT_NE(image.pixel(chart->m_xKvAxis + 3, y + 1), blue);
}

TEST_F(BalancingTest, SizesThatFitSelectTheSizeInTreeAndDocument) {
    ShowPane();
    Type(pane->FlowField(), QStringLiteral("800"));
    Type(pane->DpField(), QStringLiteral("10"));
    // Index 1 searches the whole catalogue, index 0 the current manufacturer alone.
    pane->ScopeBox()->setCurrentIndex(1);
    QTest::mouseClick(pane->FindButton(), Qt::LeftButton);
    // The same search made directly on the core. Its density of 1000 is what the pane's field
    // holds on clean settings, so both answer one question.
    const core::Catalogue catalogue{doc->m_pManufacturers, doc->m_nManufacturers};
    const std::vector<core::SizeMatch> expected =
        core::FindSizes(catalogue, 800.0, 10.0, 1000.0, core::SizeFilter{});
    ASSERT_EQ(pane->Matches().size(), expected.size());
    ASSERT_GT(expected.size(), 2u);
    QTableWidget* table = pane->SizesTable();
    ASSERT_EQ(table->rowCount(), static_cast<int>(expected.size()));
    // Sorted by deviation, the first row is the one with the least.
    table->sortByColumn(3, Qt::AscendingOrder);
    // The deviation carries its sign, so the least is the lowest, not the one nearest zero: -3 %
    // comes before +1 %.
    const auto least = std::min_element(expected.begin(), expected.end(), [](auto& a, auto& b) {
        return a.proposal.deviationPercent < b.proposal.deviationPercent;
    });
    table->setFocus();
    table->setCurrentCell(0, 0);
    // Return on the current row stands for the user's choice and must reach the document and the
    // tree together.
    QTest::keyClick(table, Qt::Key_Return);
    // Sizes of the same data may share the least deviation; the selected one is among them.
    const auto chosen = std::find_if(expected.begin(), expected.end(), [&](auto& match) {
        return match.manufacturer == doc->m_nManufacturer && match.type == doc->m_nType &&
               match.size == doc->m_nSize;
    });
    ASSERT_NE(chosen, expected.end());
    EXPECT_EQ(chosen->proposal.deviationPercent, least->proposal.deviationPercent);
    EXPECT_TRUE(table->item(0, 0)->text().endsWith(QStringLiteral(" DN") +
                                                   QString::fromLatin1(doc->m_pSize->name)));
    const QTreeWidgetItem* current = frame->Tree()->currentItem();
    ASSERT_NE(current, nullptr);
    // The tree item holds its three indices packed into one number, so a single comparison covers
    // manufacturer, type and size.
    EXPECT_EQ(current->data(0, CValveTree::kDataRole).toUInt(),
              CValveTree::PackIndices(doc->m_nManufacturer, doc->m_nType, doc->m_nSize));
    // The current manufacturer's sizes only.
    pane->ScopeBox()->setCurrentIndex(0);
    pane->FindSizes();
    // An empty list would let the loop pass without checking anything.
    ASSERT_FALSE(pane->Matches().empty());
    for (const core::SizeMatch& match : pane->Matches()) {
        EXPECT_EQ(match.manufacturer, doc->m_nManufacturer);
    }
}

// The list answers the design it was found for: any change of the design or of the catalogue
// takes it away, so that no row stands for a size it no longer fits or names another one. It
// first lists the sizes in the catalogue's order.
TEST_F(BalancingTest, SizesThatFitGoWhenTheDesignOrTheCatalogueChanges) {
    ShowPane();
    QTableWidget* table = pane->SizesTable();
    // Types the whole design again, because the change made before it has spoilt one of the
    // inputs, and returns the number of rows found.
    const auto find = [&] {
        Type(pane->FlowField(), QStringLiteral("800"));
        Type(pane->DpField(), QStringLiteral("10"));
        Type(pane->DensityField(), QStringLiteral("1000"));
        pane->ScopeBox()->setCurrentIndex(1);
        QTest::keyClick(pane->FindButton(), Qt::Key_Space);
        return table->rowCount();
    };
    ASSERT_GT(find(), 2);
    // Catalogue order: the first manufacturer's sizes come first.
    EXPECT_TRUE(table->item(0, 0)->text().startsWith(frame->Tree()->topLevelItem(0)->text(0)))
        << table->item(0, 0)->text().toStdString();
    for (int row = 1; row < table->rowCount(); ++row) {
        // The number kept in the first column's user role must rise strictly from row to row, so
        // it can serve as the key of the catalogue order.
        EXPECT_LT(table->item(row - 1, 0)->data(Qt::UserRole).toDouble(),
                  table->item(row, 0)->data(Qt::UserRole).toDouble());
    }
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    // The edits leave usable inputs: 800 becomes 8000, 10 becomes 1 and 1000 becomes 1000.5. The
    // list must therefore go because the design changed, not because it became invalid.
    const Change changes[] = {
        {"flow", [&] { QTest::keyClick(pane->FlowField(), Qt::Key_0); }},
        {"dp", [&] { QTest::keyClick(pane->DpField(), Qt::Key_Backspace); }},
        {"density", [&] { QTest::keyClicks(pane->DensityField(), QStringLiteral(".5")); }},
        {"fluid",
         [&] {
             // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so the
             // signal is sent by hand.
             pane->FluidPicker()->KindBox()->setCurrentIndex(1);
             emit pane->FluidPicker()->KindBox()->activated(1);
         }},
    };
    for (const Change& change : changes) {
        ASSERT_GT(find(), 0) << change.what;
        change.make();
        EXPECT_EQ(table->rowCount(), 0) << change.what;
        EXPECT_TRUE(pane->Matches().empty()) << change.what;
    }
    // Another catalogue, opened while the pane shows and while it is hidden.
    const QString csv = QStringLiteral(QX_FIXTURES_DIR "/own_valves.csv");
    ASSERT_GT(find(), 0);
    ASSERT_TRUE(app->OpenDocumentFile(csv));
    EXPECT_EQ(table->rowCount(), 0);
    // Returns to a catalogue in which the design finds sizes, so that the hidden case again starts
    // from a filled list.
    app->OnFileNew();
    ASSERT_GT(find(), 0);
    // Hidden, then another file, then shown: a pane that ignored changes while hidden would come
    // back with the old rows.
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_VIEW_BALANCING));
    ASSERT_TRUE(app->OpenDocumentFile(csv));
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_VIEW_BALANCING));
    EXPECT_EQ(table->rowCount(), 0);
}

// The pane names the data its figures rest on, and its copy carries that line too.
TEST_F(BalancingTest, TheDataLineSaysWhatTheSizesValuesAre) {
    ShowPane();
    struct Case {
        std::function<void()> show;
        const char* shown;
        const char* line;
    };
    // The cases run in this order on one program. The first two look up built-in sizes and so have
    // to come before those that open another catalogue.
    const Case cases[] = {
        {[&] { Select("TA", "STAD", "10"); }, "Design on illustrative data, unchecked",
         "Valve data: built-in catalogue (illustrative values; check every value against the "
         "data sheet)"},
        {[&] { Select("TA", "STAD", "15"); }, "Design on given data, unchecked",
         "Valve data: built-in catalogue (given values, not checked against a data sheet; check "
         "every value against the data sheet)"},
        {[&] {
             ASSERT_TRUE(app->OpenDocumentFile(QStringLiteral(QX_FIXTURES_DIR "/own_valves.csv")));
         },
         "Design on own data", "Valve data: own data: sheet STAD, 2019"},
        {[&] {
             ASSERT_TRUE(app->OpenPublishedLibrary());
             doc->SelectSize(1, 0, 0, nullptr);
         },
         "Design on published data",
         "Valve data: published: IMI TA 'STA Double regulating valve' data sheet (UK) Kv values "
         "table <https://fr.scribd.com/document/224730687/STA-UK-low>"},
    };
    for (const Case& c : cases) {
        c.show();
        EXPECT_EQ(pane->DesignGroup()->title().toStdString(), c.shown);
        EXPECT_EQ(pane->DesignGroup()->toolTip().toStdString(), c.line);
        // The data line is the second line of the copied text; value(1) gives an empty string, not
        // a crash, if there is none.
        EXPECT_EQ(pane->ResultsText().split('\n').value(1).toStdString(), c.line);
    }
}

// Alt and a letter reach a field of the pane or a menu, never the pane in place of a menu: no
// two of them share a letter.
TEST_F(BalancingTest, MnemonicsOfThePaneAndTheMenusDiffer) {
    ShowPane();
    const QList<QAction*> menus = frame->menuBar()->actions();
    // Shows that the helper finds a letter in the menus at all; if it found none, the empty list
    // of clashes below would mean nothing.
    ASSERT_TRUE(std::any_of(menus.begin(), menus.end(), [](const QAction* menu) {
        return MnemonicLetter(menu->text()) == QLatin1Char('f');
    }));
    const QStringList texts = LabelAndButtonTexts(*pane);
    const std::vector<std::string> clashes = MnemonicClashes(*frame->menuBar(), texts);
    EXPECT_EQ(clashes, std::vector<std::string>{});
    const auto mnemonics = std::count_if(texts.begin(), texts.end(), [](const QString& text) {
        return !MnemonicLetter(text).isNull();
    });
    // The same guard for the pane: without letters of its own it could not clash with a menu.
    EXPECT_GE(mnemonics, 5);
    // The flow's own letter takes the keyboard there.
    frame->activateWindow();
    // The focus starts on another field, so that finding it on the flow field proves the key moved
    // it.
    pane->DpField()->setFocus();
    QTest::keyClick(pane->DpField(), Qt::Key_L, Qt::AltModifier);
    EXPECT_TRUE(pane->FlowField()->hasFocus());
}

TEST_F(BalancingTest, BadInputMarksTheFieldComputesNothingAndStoresNothing) {
    ShowPane();
    Type(pane->FlowField(), QStringLiteral("360"));
    Type(pane->DpField(), QStringLiteral("10"));
    Type(pane->DensityField(), QStringLiteral("988"));
    ASSERT_TRUE(pane->Results().designValid);
    // The text is stored while the program runs, before any close; this is the value the bad
    // inputs must leave alone.
    ASSERT_EQ(Stored("Flow"), QStringLiteral("360"));
    struct Case {
        int field;  // 0 flow, 1 Δp, 2 density
        const char* text;
    };
    // Covers words, a comma where the locale has a point, negative and zero values, empty fields,
    // and densities on both sides of the accepted range.
    const Case cases[] = {{0, "abc"}, {0, "1,5"}, {0, "-3"},  {0, ""},     {0, "0"}, {1, "ten"},
                          {1, "-1"},  {1, ""},    {2, "400"}, {2, "2500"}, {2, "x"}, {2, ""}};
    for (const Case& c : cases) {
        QLineEdit* field = c.field == 0   ? pane->FlowField()
                           : c.field == 1 ? pane->DpField()
                                          : pane->DensityField();
        // Kept so that the field can be put right at the end of the round; each case then has one
        // bad field and two good ones.
        const QString good = field->text();
        Type(field, QString::fromLatin1(c.text));
        EXPECT_FALSE(pane->Results().designValid) << c.text;
        EXPECT_TRUE(field->property("invalid").toBool()) << c.text;
        EXPECT_FALSE(pane->DesignMessage()->text().isEmpty()) << c.text;
        // The design's rows, up to the measured ones that start with "Kv there:".
        for (const auto& [name, value] : pane->ResultRows()) {
            if (name == QStringLiteral("Kv there:")) {
                break;
            }
            EXPECT_TRUE(value->text().isEmpty()) << c.text << " " << name.toStdString();
        }
        EXPECT_FALSE(frame->Chart()->Overlay().has_value()) << c.text;
        // All three entries are checked whichever field is bad, so a bad flow must not disturb the
        // stored Δp or density either.
        EXPECT_EQ(Stored("Flow"), QStringLiteral("360")) << c.text;
        EXPECT_EQ(Stored("Dp"), QStringLiteral("10")) << c.text;
        EXPECT_EQ(Stored("Density"), QStringLiteral("988")) << c.text;
        Type(field, good);
        // The mark must go with the error, not stay until the next restart.
        EXPECT_FALSE(field->property("invalid").toBool());
    }
    // A measured setting outside the size's range.
    Type(pane->SettingField(), QStringLiteral("99"));
    Type(pane->MeasuredDpField(), QStringLiteral("5"));
    // The Δp of 5 is good by itself, so the refusal comes from the setting, and that is the field
    // to be marked.
    EXPECT_FALSE(pane->Results().measuredValid);
    EXPECT_TRUE(pane->SettingField()->property("invalid").toBool());
}

// Changing a unit box keeps the quantity and rewrites the number, from the first change after a
// fresh start on; a unit typed after the number sets the box.
TEST_F(BalancingTest, UnitBoxesKeepTheQuantityFromTheFirstChange) {
    ShowPane();
    Select("TA", "STAD", "15");
    // The entries of the box stand in the order of the enum, so the unit's value serves as the
    // index.
    const auto flowUnit = [&](core::FlowUnit unit) {
        pane->FlowUnitBox()->setCurrentIndex(static_cast<int>(unit));
    };
    Type(pane->FlowField(), QStringLiteral("300"));
    Type(pane->DpField(), QStringLiteral("10"));
    Type(pane->MeasuredDpField(), QStringLiteral("5"));
    flowUnit(core::FlowUnit::kCubicMetresPerHour);
    // 300 l/h divided by 1000. The text changes while the quantity in l/h, checked next, stays the
    // same.
    EXPECT_EQ(pane->FlowField()->text(), QStringLiteral("0.3"));
    EXPECT_DOUBLE_EQ(pane->Results().flowLh, 300.0);
    flowUnit(core::FlowUnit::kUsGallonsPerMinute);
    // A US gallon per minute is 227.125 l/h, and 300 / 227.125 = 1.32086, shown to six significant
    // digits.
    EXPECT_EQ(pane->FlowField()->text(), QStringLiteral("1.32086"));
    pane->DpUnitBox()->setCurrentIndex(static_cast<int>(core::PressureUnit::kBar));
    EXPECT_EQ(pane->DpField()->text(), QStringLiteral("0.1"));
    EXPECT_DOUBLE_EQ(pane->Results().dpKpa, 10.0);
    pane->MeasuredUnitBox()->setCurrentIndex(static_cast<int>(core::PressureUnit::kMillibar));
    // 5 kPa is 50 mbar; the measured Δp has a unit box of its own, which the design's change to
    // bar did not touch.
    EXPECT_EQ(pane->MeasuredDpField()->text(), QStringLiteral("50"));

    Type(pane->FlowField(), QStringLiteral("4.4 m3/h"));
    // The box stood on gallons, so the unit in the text has to win: 4.4 m³/h is 4400 l/h.
    EXPECT_EQ(pane->FlowUnitBox()->currentIndex(),
              static_cast<int>(core::FlowUnit::kCubicMetresPerHour));
    EXPECT_DOUBLE_EQ(pane->Results().flowLh, 4400.0);

    // Started again on the stored units and texts, the first change converts as well.
    Start();
    ShowPane();
    // The text comes back just as it was typed, with its unit; choosing another unit then rewrites
    // it as a bare number.
    EXPECT_EQ(pane->FlowField()->text(), QStringLiteral("4.4 m3/h"));
    flowUnit(core::FlowUnit::kLitresPerHour);
    EXPECT_EQ(pane->FlowField()->text(), QStringLiteral("4400"));
    // Restarted without closing the frame, so the rewritten number and its unit must have been
    // stored at the moment of the change.
    Start();
    ShowPane();
    flowUnit(core::FlowUnit::kCubicMetresPerHour);
    EXPECT_EQ(pane->FlowField()->text(), QStringLiteral("4.4"));
}

// Every field takes the locale's decimal separator and only that one, and shows its numbers in
// the locale's form.
TEST_F(BalancingTest, TheLocalesDecimalSeparatorOnly) {
    ShowPane();
    Select("TA", "STAD", "15");
    Type(pane->FlowField(), QStringLiteral("1,500"));
    EXPECT_FALSE(pane->Results().designValid);
    // With a point as the decimal separator "1,500" could mean either number, so the message
    // offers both and the pane picks neither.
    EXPECT_NE(pane->DesignMessage()->text().indexOf(QStringLiteral("\"1,500\": use 1500 or 1.5")),
              -1)
        << pane->DesignMessage()->text().toStdString();
    {
        // Lasts to the end of the block. The pane is already open, so it has to ask for the locale
        // when it reads a text, not once at its start.
        const ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
        Type(pane->FlowField(), QStringLiteral("0,36 m3/h"));
        Type(pane->DpField(), QStringLiteral("10"));
        Type(pane->DensityField(), QStringLiteral("971,8"));
        ASSERT_TRUE(pane->Results().designValid);
        EXPECT_DOUBLE_EQ(pane->Results().flowLh, 360.0);
        EXPECT_DOUBLE_EQ(pane->Results().density, 971.8);
        EXPECT_NE(pane->ResultRows()[0].second->text().indexOf(','), -1);  // Kv required
        Type(pane->DpField(), QStringLiteral("0.1 bar"));
        EXPECT_FALSE(pane->Results().designValid);
        // The hint repeats the input in the form the locale accepts, with its unit.
        EXPECT_NE(pane->DesignMessage()->text().indexOf(QStringLiteral("use 0,1 bar")), -1)
            << pane->DesignMessage()->text().toStdString();
        Type(pane->DpField(), QStringLiteral("0,1 bar"));
        Type(pane->SettingField(), QStringLiteral("2,5"));
        Type(pane->MeasuredDpField(), QStringLiteral("8"));
        ASSERT_TRUE(pane->Results().measuredValid);
        // Compared with a position built from hundredths, 2.5 being 250, so that both sides come
        // from the same conversion.
        EXPECT_EQ(pane->Results().measuredSetting, core::PositionFromHundredths(250));
        const auto& rows = pane->ResultRows();
        const auto measured = std::find_if(rows.begin(), rows.end(), [](const auto& row) {
            return row.first == QStringLiteral("Kv there:");
        });
        // The search starts at "Kv there:", where the measured rows begin, so a deviation row of
        // the design is not taken by mistake. If that row is missing both searches end at
        // rows.end(), which the ASSERT catches.
        const auto deviation = std::find_if(measured, rows.end(), [](const auto& row) {
            return row.first == QStringLiteral("Deviation:");
        });
        ASSERT_NE(deviation, rows.end());
        // The ratio becomes a percentage: 1.25 gives 100 x 0.25 = 25. The text is made with a
        // point and then given the locale's comma.
        EXPECT_EQ(deviation->second->text(),
                  QString::fromStdString(core::LocalizeDecimal(
                      core::FormatDeviation(100.0 * (pane->Results().ratio - 1.0)), ',')));
        // A handwheel is set in hundredths.
        Type(pane->SettingField(), QStringLiteral("2,555"));
        EXPECT_FALSE(pane->Results().measuredValid);
        EXPECT_TRUE(pane->SettingField()->property("invalid").toBool());
    }
    // Back in the point's locale, the last table position is a setting like any other.
    Type(pane->DensityField(), QStringLiteral("971.8"));
    // The texts typed with a comma do not change with the locale, so density and Δp are typed
    // again with a point.
    Type(pane->DpField(), QStringLiteral("0.1 bar"));
    Type(pane->SettingField(), QStringLiteral("4"));
    EXPECT_TRUE(pane->Results().measuredValid);
}

TEST_F(BalancingTest, SettingsRoundTripAndDamagedOnesGiveDefaults) {
    ShowPane();
    // None of these is what clean settings give, so a value that was not restored shows up as a
    // default below.
    pane->FlowUnitBox()->setCurrentIndex(static_cast<int>(core::FlowUnit::kUsGallonsPerMinute));
    pane->DpUnitBox()->setCurrentIndex(static_cast<int>(core::PressureUnit::kPsi));
    pane->ScopeBox()->setCurrentIndex(1);
    Type(pane->FlowField(), QStringLiteral("1.5"));
    Type(pane->DpField(), QStringLiteral("2"));
    // Propylene glycol 30 % at 20 °C.
    pane->FluidPicker()->KindBox()->setCurrentIndex(3);
    // Picking a fluid writes its density into the field, which is why 1023.78 is expected after
    // the restart though nobody typed it.
    emit pane->FluidPicker()->KindBox()->activated(3);
    Type(pane->MeasuredDpField(), QStringLiteral("3.5"));
    frame->close();
    Start();
    EXPECT_EQ(pane->FlowUnitBox()->currentIndex(),
              static_cast<int>(core::FlowUnit::kUsGallonsPerMinute));
    EXPECT_EQ(pane->DpUnitBox()->currentIndex(), static_cast<int>(core::PressureUnit::kPsi));
    EXPECT_EQ(pane->ScopeBox()->currentIndex(), 1);
    EXPECT_EQ(pane->FlowField()->text(), QStringLiteral("1.5"));
    EXPECT_EQ(pane->DpField()->text(), QStringLiteral("2"));
    EXPECT_EQ(pane->DensityField()->text(), QStringLiteral("1023.78"));
    EXPECT_EQ(pane->FluidPicker()->KindBox()->currentIndex(), 3);
    EXPECT_EQ(pane->FluidPicker()->ConcentrationField()->text(), QStringLiteral("30"));
    EXPECT_EQ(pane->MeasuredDpField()->text(), QStringLiteral("3.5"));

    frame->close();
    // The program must be gone before the entries are damaged, or it could write good ones over
    // them.
    app.reset();
    QSettings settings = qtp::AppSettings();
    // Each entry is wrong in its own way: an index past the end, a word for a number, a negative
    // index, a comma, a byte array in place of text, a density out of range and a fluid that
    // cannot be used.
    settings.setValue("Balancing/FlowUnit", 99);
    settings.setValue("Balancing/PressureUnit", "psi");
    settings.setValue("Balancing/Scope", -1);
    settings.setValue("Balancing/Flow", "1,5");
    settings.setValue("Balancing/Dp", QByteArray("10"));
    settings.setValue("Balancing/Density", "3000");
    settings.setValue("Balancing/Fluid", "eg30@-40C");
    // Writes the entries out before the new program reads them through a settings object of its
    // own.
    settings.sync();
    Start();
    EXPECT_EQ(pane->FlowUnitBox()->currentIndex(),
              static_cast<int>(core::FlowUnit::kLitresPerHour));
    EXPECT_EQ(pane->DpUnitBox()->currentIndex(), static_cast<int>(core::PressureUnit::kKiloPascal));
    EXPECT_EQ(pane->ScopeBox()->currentIndex(), 0);
    // A bad number leaves its field empty, while the density falls back to 1000 and the units and
    // scope to their first choices.
    EXPECT_TRUE(pane->FlowField()->text().isEmpty());
    EXPECT_TRUE(pane->DpField()->text().isEmpty());
    EXPECT_EQ(pane->DensityField()->text(), QStringLiteral("1000"));
    EXPECT_FALSE(pane->FluidPicker()->Fluid().has_value());
}

TEST_F(BalancingTest, CopyInThePaneIsPlainTextAndInTheTableStaysSylk) {
    ShowPane();
    Select("TA", "STAD", "15");
    Type(pane->FlowField(), QStringLiteral("360"));
    Type(pane->DpField(), QStringLiteral("10"));
    pane->FlowField()->setFocus();
    QApplication::clipboard()->clear();
    // Nothing is selected in the field after typing, and the key must copy the whole results text,
    // not the field's content.
    QTest::keyClick(pane->FlowField(), Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(data->hasFormat(kSylkMime));
    EXPECT_EQ(data->text(), pane->ResultsText());
    EXPECT_TRUE(data->text().contains(QStringLiteral("Kv required: ")));
    EXPECT_TRUE(data->text().contains(QStringLiteral("Proposal: ")));
    // The same program then copies from the table, where the focus decides for Sylk again.
    EXPECT_FALSE(CopySylk().isEmpty());
}

TEST_F(BalancingTest, NothingIsClippedAtTheDefaultWindowSize) {
    ShowPane();
    Select("TA", "STAD", "15");
    Type(pane->FlowField(), QStringLiteral("360"));
    Type(pane->DpField(), QStringLiteral("10"));
    Type(pane->SettingField(), QStringLiteral("2.5"));
    Type(pane->MeasuredDpField(), QStringLiteral("8"));
    // Fills the list as well, so that the pane is measured with all its parts in use.
    pane->FindSizes();
    QApplication::processEvents();
    // Showing the dock must not have enlarged the window, or the size checks below would hold for
    // a bigger one.
    EXPECT_EQ(frame->size(), QSize(800, 600));
    auto* scroll = qobject_cast<QScrollArea*>(frame->BalancingDock()->widget());
    ASSERT_NE(scroll, nullptr);
    // The pane sits in a scroll area; as long as its least height fits the viewport, it need not
    // be scrolled.
    EXPECT_LE(pane->minimumSizeHint().height(), scroll->viewport()->height());
    for (const auto& [name, value] : pane->ResultRows()) {
        EXPECT_GE(value->width(), value->sizeHint().width()) << name.toStdString();
    }
    for (QLabel* label : pane->findChildren<QLabel*>()) {
        // Hidden labels are passed over, since the layout gives them no width to check.
        if (label->isVisible()) {
            EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
        }
    }
    // Set this variable to a folder to get a picture of the window; when it is unset the test
    // saves nothing.
    const QByteArray dir = qgetenv("QX_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        frame->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/balancing.png"));
    }
}

// STAD DN15 at 3.0 (Kv 3.00) read at 8 kPa passes 848.5 l/h against a design of 360 l/h: with
// 20 kPa across the closed valve the circuit model asks for 1.8, without it the estimate; the
// band of a good reading lies wholly above the tolerance, so the reading is ok.
TEST_F(BalancingTest, MeasuredGroupShowsTheBandAndTheCorrection) {
    ShowPane();
    Select("TA", "STAD", "15");
    Type(pane->FlowField(), QStringLiteral("360"));
    Type(pane->DpField(), QStringLiteral("10"));
    Type(pane->SettingField(), QStringLiteral("3"));
    Type(pane->MeasuredDpField(), QStringLiteral("8"));
    Type(pane->ClosedDpField(), QStringLiteral("20"));
    // A reference that follows the pane, so the checks after each new input below read fresh
    // figures.
    const BalancingResults& r = pane->Results();
    ASSERT_TRUE(r.measuredValid);
    EXPECT_EQ(r.reading.state, core::ReadingState::kOk);
    // Flow goes with the root of Δp, so a Δp lower by 2.5 % gives 848.528 x 0.98742 = 837.85 l/h,
    // the 837.9 of the text further down.
    EXPECT_NEAR(r.reading.band.lowLh, 848.528 * std::sqrt(0.975), 0.01);
    ASSERT_TRUE(r.correction.has_value());
    EXPECT_EQ(r.correction->kind, core::CorrectionKind::kComputed);
    EXPECT_EQ(r.correction->settingCorrected, core::PositionFromHundredths(180));
    // Finds a row by its label, so the order of the rows does not matter here; an unknown label
    // gives an empty string and the check on it fails.
    const auto shown = [&](const char* label) {
        for (const auto& [name, value] : pane->ResultRows()) {
            if (name == QString::fromUtf8(label)) {
                return value->text();
            }
        }
        return QString();
    };
    EXPECT_TRUE(shown("Correction:").startsWith(QStringLiteral("computed: set 1.8; 338.2 l/h")))
        << shown("Correction:").toStdString();
    EXPECT_TRUE(shown("Reading:").startsWith(QStringLiteral("ok; 837.9")))
        << shown("Reading:").toStdString();

    Type(pane->ClosedDpField(), QString());
    // An empty closed Δp is no error: the reading stays valid and a correction is still given, of
    // the other kind.
    ASSERT_TRUE(r.correction.has_value());
    EXPECT_EQ(r.correction->kind, core::CorrectionKind::kEstimate);

    // A closed Δp not above the open one is refused as it is typed.
    Type(pane->ClosedDpField(), QStringLiteral("7"));
    // 7 kPa closed against 8 kPa open: a valve holds at least as much pressure closed as open, so
    // the two readings contradict each other.
    EXPECT_FALSE(r.measuredValid);
    EXPECT_TRUE(pane->MeasuredMessage()->text().contains(QStringLiteral("inconsistent")))
        << pane->MeasuredMessage()->text().toStdString();

    // 2 kPa is below the instrument's 3 kPa: a setting that brings the design flow's Δp up.
    Type(pane->ClosedDpField(), QString());
    Type(pane->MeasuredDpField(), QStringLiteral("2"));
    // Too low a Δp does not void the reading; it stays valid with a warning state and a setting to
    // try.
    ASSERT_TRUE(r.measuredValid);
    EXPECT_EQ(r.reading.state, core::ReadingState::kDpTooLow);
    EXPECT_TRUE(r.reading.settingForMinDp.has_value());
}

// The fluid's density is written into the field; a frozen mixture is a design error; typing a
// density goes back to the typed one.
TEST_F(BalancingTest, FluidPickerWritesTheDensityAndRefusesAFrozenMixture) {
    ShowPane();
    Select("TA", "STAD", "15");
    Type(pane->FlowField(), QStringLiteral("360"));
    Type(pane->DpField(), QStringLiteral("10"));
    CFluidPicker* picker = pane->FluidPicker();
    // Set through the picker's own method, without the box signals a user's choice sends; the pane
    // must follow this way too.
    picker->SetFluid(core::Fluid{core::FluidKind::kWater, 0.0, 70.0});
    EXPECT_EQ(pane->DensityField()->text(), QStringLiteral("977.852"));
    EXPECT_DOUBLE_EQ(pane->Results().density, 977.852);
    EXPECT_FALSE(pane->DesignMessage()->text().contains(QStringLiteral("Reynolds")));
    // 40 % propylene glycol at 0 °C (11.4 mm²/s) flows at Re 745 through DN15: a warning.
    picker->SetFluid(core::Fluid{core::FluidKind::kPropyleneGlycol, 40.0, 0.0});
    EXPECT_TRUE(pane->Results().designValid);
    // 360 l/h through a 15 mm bore is 0.566 m/s, and 0.566 x 0.015 / 0.0000114 is about 745.
    EXPECT_NEAR(*pane->Results().reynolds, 745.0, 1.0);
    EXPECT_TRUE(pane->DesignMessage()->text().contains(QStringLiteral("below 10,000")))
        << pane->DesignMessage()->text().toStdString();
    picker->SetFluid(core::Fluid{core::FluidKind::kEthyleneGlycol, 30.0, -20.0});
    // Freezing is treated more strictly than the low Reynolds number before it: there the design
    // stayed valid, here it is refused.
    EXPECT_FALSE(pane->Results().designValid);
    EXPECT_TRUE(pane->DesignMessage()->text().contains(QStringLiteral("freezing point")))
        << pane->DesignMessage()->text().toStdString();
    // A heat load in the flow field: 2.5 kW at 20 K of water at 70 °C is 109.84 l/h.
    picker->SetFluid(core::Fluid{core::FluidKind::kWater, 0.0, 70.0});
    Type(pane->FlowField(), QStringLiteral("2.5 kW 20 K"));
    ASSERT_TRUE(pane->Results().designValid) << pane->DesignMessage()->text().toStdString();
    // 2.5 kW over 20 K at about 4.19 kJ/(kg K) is 107.4 kg/h; divided by 0.977852 kg/l that is
    // 109.8 l/h.
    EXPECT_NEAR(pane->Results().flowLh, 109.84, 0.01);
    // The digit goes on the end, giving 977.8521, still a good density. What the design loses is
    // the fluid, not a valid number.
    QTest::keyClicks(pane->DensityField(), QStringLiteral("1"));
    EXPECT_FALSE(picker->Fluid().has_value());
    // With a typed density there is no specific heat for the load.
    EXPECT_FALSE(pane->Results().designValid);
    EXPECT_TRUE(pane->DesignMessage()->text().contains(QStringLiteral("heat load")))
        << pane->DesignMessage()->text().toStdString();
}

}  // namespace
