/*
 * Runs the chart view's start and its setting commands against an in-memory profile and fake print
 * services, then checks what the view holds and what it stored. Each test fills the fakes first
 * and calls Start() after that, because the view reads its settings while it is created. The page
 * tests go both ways, from stored portrait margins to the margins of the page in memory and back.
 * The command tests send Update and Execute messages to the view and follow a toggle through its
 * flag, the stored value and the repaint request. Starting again on the same stored values stands
 * for the next program run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "res/command_ids.h"
#include "tests/support/chart_test_support.h"

using doc::CQuentorixDoc;

namespace {

using namespace charttest;
using fw::Rect;

// A chart created on a given system with given stored settings, as at program start.
class SettingsFixture {
  public:
    SettingsFixture() : m_settings(profile, print) {}

    // Creates the view, which reads the settings.
    CQuentorixView& Start() {
        // A second call replaces the view, so a reference returned by an earlier call dangles from
        // then on. The profile stays as it was, which lets a test read back what the previous view
        // wrote.
        view = std::make_unique<CQuentorixView>();
        view->Attach(&doc, &host);
        view->OnCreate();
        return *view;
    }

    MapProfile profile;
    FakePrintServices print;

  private:
    // Its place among the members matters: they are constructed in this order and destroyed in
    // reverse. It is built from profile and print, so it must follow them, and standing before the
    // view it lasts until the view is gone.
    ScopedSettings m_settings;

  public:
    CQuentorixDoc doc;
    FakeHost host;
    // Declared last so that it is destroyed first, while the document and host it is attached to
    // still exist.
    std::unique_ptr<CQuentorixView> view;
};

// Takes portrait margins, whatever the orientation flag says. It fills the values directly, so
// nothing is added to the profile's list of writes and a test can still expect that list to be
// empty. The unit flag is an int so that a value other than 0 and 1 can be stored.
void Store(MapProfile& p, int inInches, Rect margins, int landscape) {
    p.values[{"PageSetup", "InInches"}] = inInches;
    p.values[{"PageSetup", "left"}] = margins.left;
    p.values[{"PageSetup", "top"}] = margins.top;
    p.values[{"PageSetup", "right"}] = margins.right;
    p.values[{"PageSetup", "bottom"}] = margins.bottom;
    p.values[{"PageSetup", "Landscape"}] = landscape;
}

struct StartCase {
    const char* what;
    bool inches;          // the system's measurement system
    bool hasOrientation;  // a printer that lets its orientation be set
    // When false, the profile is left empty and the stored fields below have no effect.
    bool stored;
    int storedInInches;
    Rect storedMargins;
    int storedLandscape;
    Rect margins;  // of the printed page, in memory
    bool landscape;
};

// For a landscape page the portrait bottom becomes the left margin, the left the top, the top the
// right and the right the bottom: stored {1000, 900, 300, 700} is expected as {700, 1000, 900,
// 300}. A unit that does not match resets the margins only; the stored orientation still counts,
// so the U.S. to metric row stays landscape with the turned metric defaults.
TEST(ChartSettings, StartReadsMarginsInTheCurrentUnitAndTurnsThemForLandscape) {
    const StartCase cases[] = {
        // Stored portrait 15, 20, 5, 20 mm; the landscape page has 20, 15, 20, 5.
        {"first start, metric", false, true, false, 0, {}, 0, {2000, 1500, 2000, 500}, true},
        {"first start, U.S.", true, true, false, 0, {}, 0, {800, 600, 800, 200}, true},
        {"first start, no printer", false, false, false, 0, {}, 0, {1500, 2000, 500, 2000}, false},
        {"stored portrait, same unit",
         true,
         true,
         true,
         1,
         {1000, 900, 300, 700},
         0,
         {1000, 900, 300, 700},
         false},
        {"stored landscape, same unit",
         false,
         true,
         true,
         0,
         {1000, 900, 300, 700},
         1,
         {700, 1000, 900, 300},
         true},
        // The stored millimetres are not converted: the inch defaults replace them.
        {"metric changed to U.S.",
         true,
         true,
         true,
         0,
         {1000, 900, 300, 700},
         0,
         {600, 800, 200, 800},
         false},
        {"U.S. changed to metric",
         false,
         true,
         true,
         1,
         {1000, 900, 300, 700},
         1,
         {2000, 1500, 2000, 500},
         true},
        {"a unit flag that is neither",
         false,
         true,
         true,
         2,
         {1000, 900, 300, 700},
         0,
         {1500, 2000, 500, 2000},
         false},
    };
    for (const StartCase& c : cases) {
        SettingsFixture f;
        f.print.inches = c.inches;
        f.print.hasOrientation = c.hasOrientation;
        if (c.stored) {
            Store(f.profile, c.storedInInches, c.storedMargins, c.storedLandscape);
        }
        const CQuentorixView& view = f.Start();
        // The unit follows the system, even where the stored flag differs.
        EXPECT_EQ(view.m_bInches, c.inches) << c.what;
        EXPECT_EQ(view.m_rectMargins, c.margins) << c.what;
        EXPECT_EQ(view.m_bLandscape, c.landscape) << c.what;
        // The printer starts in landscape only when the page does.
        EXPECT_EQ(f.print.landscapeCalls,
                  c.landscape ? std::vector<bool>{true} : std::vector<bool>{})
            << c.what;
        // Reading writes nothing back, not even the changed unit.
        EXPECT_TRUE(f.profile.writes.empty()) << c.what;
    }
}

// Margins the command line's --margins would refuse (over 1000 mm or 40 inches, or negative)
// read as their defaults, each on its own; the limits themselves are kept.
TEST(ChartSettings, StoredMarginsOutOfRangeReadAsTheirDefaults) {
    // Metric margins count hundredths of a millimetre and inch margins thousandths of an inch, so
    // the limits are 100000 and 40000. The smallest int is written as -2147483647 - 1 because
    // 2147483648 does not fit a 32-bit int.
    const struct {
        const char* what;
        bool inches;
        Rect stored;
        Rect margins;  // portrait page
    } cases[] = {
        {"top at the largest int", false, {1000, 2147483647, 300, 700}, {1000, 2000, 300, 700}},
        {"all beyond 1000 mm",
         false,
         {100001, 200000, 999999, 2147483647},
         {1500, 2000, 500, 2000}},
        {"exactly 1000 mm and 0", false, {100000, 0, 100000, 0}, {100000, 0, 100000, 0}},
        {"negative", false, {-1, 900, -2147483647 - 1, 700}, {1500, 900, 500, 700}},
        {"beyond 40 inches", true, {40001, 40000, 300, 700}, {600, 40000, 300, 700}},
    };
    for (const auto& c : cases) {
        SettingsFixture f;
        f.print.inches = c.inches;
        // The stored unit matches the system's; otherwise all four margins would be replaced by
        // defaults and the check of each one alone would prove nothing. Portrait keeps them
        // unturned.
        Store(f.profile, c.inches ? 1 : 0, c.stored, 0);
        EXPECT_EQ(f.Start().m_rectMargins, c.margins) << c.what;
    }
}

// Saving undoes the landscape turn: the page's top is stored as left, its right as top, its bottom
// as right and its left as bottom, so {2000, 1500, 2000, 500} is written as {1500, 2000, 500,
// 2000}.
TEST(ChartSettings, SavePageSetupWritesPortraitMarginsInItsOrder) {
    struct SaveCase {
        bool landscape;
        bool inches;
        Rect margins;  // the printed page
        Rect stored;   // portrait
    };
    const SaveCase cases[] = {
        {true, false, {2000, 1500, 2000, 500}, {1500, 2000, 500, 2000}},
        {false, true, {600, 800, 200, 800}, {600, 800, 200, 800}},
    };
    for (const SaveCase& c : cases) {
        SettingsFixture f;
        CQuentorixView& view = f.Start();
        // Set after Start() to override whatever the start chose.
        view.m_bLandscape = c.landscape;
        view.m_bInches = c.inches;
        view.m_rectMargins = c.margins;
        view.SavePageSetup();
        const std::vector<std::string> order = {"PageSetup/Landscape", "PageSetup/left",
                                                "PageSetup/top",       "PageSetup/right",
                                                "PageSetup/bottom",    "PageSetup/InInches"};
        // Comparing the whole list also shows that neither the start nor the save wrote anything
        // else.
        EXPECT_EQ(f.profile.writes, order);
        EXPECT_EQ(f.profile.Get("PageSetup", "Landscape"), c.landscape ? 1 : 0);
        EXPECT_EQ(f.profile.Get("PageSetup", "InInches"), c.inches ? 1 : 0);
        EXPECT_EQ(f.profile.Get("PageSetup", "left"), c.stored.left);
        EXPECT_EQ(f.profile.Get("PageSetup", "top"), c.stored.top);
        EXPECT_EQ(f.profile.Get("PageSetup", "right"), c.stored.right);
        EXPECT_EQ(f.profile.Get("PageSetup", "bottom"), c.stored.bottom);

        // The next start reads back the same page.
        SettingsFixture next;
        next.profile.values = f.profile.values;
        // Must equal the saved unit, or the start would put defaults in place of the margins.
        next.print.inches = c.inches;
        const CQuentorixView& again = next.Start();
        EXPECT_EQ(again.m_rectMargins, c.margins);
        EXPECT_EQ(again.m_bLandscape, c.landscape);
    }
}

TEST(ChartSettings, ThickLineIsReadToggledWrittenAndRepainted) {
    SettingsFixture f;
    f.profile.values[{"Settings", "ThickLine"}] = 1;
    CQuentorixView& view = f.Start();
    EXPECT_TRUE(view.m_bThickLine);

    fw::CmdUI ui(res::ID_THICK_LINE);
    ASSERT_TRUE(view.OnCmdMsg(res::ID_THICK_LINE, fw::CommandCode::Update, &ui));
    EXPECT_TRUE(ui.m_bEnabled);
    EXPECT_EQ(ui.m_nCheck, 1);

    // Drops the requests made during the start, so the comparison below accepts exactly one,
    // covering the whole client area.
    f.host.invalidated.clear();
    ASSERT_TRUE(view.OnCmdMsg(res::ID_THICK_LINE, fw::CommandCode::Execute, nullptr));
    EXPECT_FALSE(view.m_bThickLine);
    EXPECT_EQ(f.profile.Get("Settings", "ThickLine"), 0);
    EXPECT_EQ(f.host.invalidated, (std::vector<Rect>{f.host.client}));

    fw::CmdUI after(res::ID_THICK_LINE);
    view.OnCmdMsg(res::ID_THICK_LINE, fw::CommandCode::Update, &after);
    EXPECT_EQ(after.m_nCheck, 0);
    // A second toggle must store 1 again, which shows that the command flips the flag and does not
    // just clear it.
    view.OnCmdMsg(res::ID_THICK_LINE, fw::CommandCode::Execute, nullptr);
    EXPECT_EQ(f.profile.Get("Settings", "ThickLine"), 1);
}

TEST(ChartSettings, GridIsOffByDefaultToggledWrittenRepaintedAndReadBack) {
    SettingsFixture f;
    CQuentorixView& view = f.Start();
    EXPECT_FALSE(view.m_bGrid);

    f.host.invalidated.clear();
    ASSERT_TRUE(view.OnCmdMsg(res::ID_VIEW_GRID, fw::CommandCode::Execute, nullptr));
    EXPECT_TRUE(view.m_bGrid);
    EXPECT_EQ(f.profile.Get("Settings", "Grid"), 1);
    EXPECT_EQ(f.host.invalidated, (std::vector<Rect>{f.host.client}));
    fw::CmdUI ui(res::ID_VIEW_GRID);
    ASSERT_TRUE(view.OnCmdMsg(res::ID_VIEW_GRID, fw::CommandCode::Update, &ui));
    EXPECT_TRUE(ui.m_bEnabled);
    EXPECT_EQ(ui.m_nCheck, 1);
    // Grid and Thick Line are separate settings.
    EXPECT_FALSE(view.m_bThickLine);

    // The next start reads it back, and so does the one after it is turned off again.
    EXPECT_TRUE(f.Start().m_bGrid);
    // Goes through f.view because the Start() just above destroyed the object that the local
    // reference named.
    f.view->OnCmdMsg(res::ID_VIEW_GRID, fw::CommandCode::Execute, nullptr);
    EXPECT_EQ(f.profile.Get("Settings", "Grid"), 0);
    EXPECT_FALSE(f.Start().m_bGrid);
}

TEST(ChartSettings, TheViewAnswersItsPrintCommandsAndNoOthers) {
    SettingsFixture f;
    CQuentorixView& view = f.Start();
    for (const unsigned id :
         {unsigned(res::ID_PAGE_PRINTER_SETUP), unsigned(res::ID_FILE_PRINT),
          unsigned(res::ID_FILE_PRINT_DIRECT), unsigned(res::ID_FILE_PRINT_PREVIEW)}) {
        fw::CmdUI ui(id);
        EXPECT_TRUE(view.OnCmdMsg(id, fw::CommandCode::Update, &ui)) << id;
        EXPECT_TRUE(ui.m_bEnabled) << id;
    }
    // For commands that are not its own the view must return false to both the query and the
    // execution.
    for (const unsigned id : {unsigned(res::ID_EDIT_COPY), unsigned(res::ID_SETTINGS_STEP_0_1),
                              unsigned(res::ID_FILE_SAVE)}) {
        fw::CmdUI ui(id);
        EXPECT_FALSE(view.OnCmdMsg(id, fw::CommandCode::Update, &ui)) << id;
        EXPECT_FALSE(view.OnCmdMsg(id, fw::CommandCode::Execute, nullptr)) << id;
    }
}

}  // namespace
