#include <gtest/gtest.h>

#include <vector>

#include "res/command_ids.h"
#include "tests/support/chart_test_support.h"

using doc::HINT_NEWROW;

namespace {

using namespace charttest;

// Counts the row notices the document sends, to tell "nothing happened" from "selected the
// same row again".
class RowSpy final : public fw::View {
  public:
    void OnUpdate(fw::View*, long hint) override { rowNotices += hint == HINT_NEWROW ? 1 : 0; }
    int rowNotices = 0;
};

// TA STAD 15 in a 440-pixel wide window: u = 0.01, eight rows 0.5, 1.0, ... 4.0.
class StadInput : public ::testing::Test {
  protected:
    StadInput() {
        f.Select("TA", "STAD", "15");
        spy.Attach(&f.doc, nullptr);
    }
    ChartFixture f;
    RowSpy spy;
};

TEST_F(StadInput, AClickSelectsTheNearestRowByItsX) {
    struct Click {
        int x;
        int row;
    };
    const Click clicks[] = {
        {kX0, 0},         // on the Kv axis: the first row
        {kX0 - 1, -1},    // one pixel left of it: 0.01 before the first row
        {kX0 + 350, 7},   // at the last row
        {kX0 + 351, -1},  // beyond it by more than 0.0001
        {kX0 + 25, 0},    // exactly midway between 0.5 and 1.0: the lower row
        {kX0 + 26, 1},   {kX0 + 24, 0},
    };
    for (const Click& c : clicks) {
        f.doc.SelectRow(3);
        f.view.OnLButtonDown({c.x, 5});
        EXPECT_EQ(f.doc.m_nSelRow, c.row) << "x " << c.x;
        EXPECT_EQ(f.view.m_nCursorRow, c.row) << "x " << c.x;
    }
}

TEST_F(StadInput, ClicksInAPaneTooNarrowForAPlotAreIgnored) {
    f.Resize(kExtraX + 4, 428);
    f.doc.SelectRow(3);
    const int before = spy.rowNotices;
    f.view.OnLButtonDown({kX0, 5});
    EXPECT_EQ(f.doc.m_nSelRow, 3);
    EXPECT_EQ(spy.rowNotices, before);
}

TEST_F(StadInput, KeysMoveOneRowPerMessage) {
    struct KeyCase {
        int start;
        fw::Key key;
        int row;
        bool selects;  // whether the document is asked to select a row
    };
    const KeyCase cases[] = {
        {-1, fw::Key::Right, 0, true},  {-1, fw::Key::Down, 0, true},
        {-1, fw::Key::Left, -1, false}, {-1, fw::Key::Up, -1, false},
        {3, fw::Key::Left, 2, true},    {3, fw::Key::Up, 2, true},
        {0, fw::Key::Left, 0, false},   {3, fw::Key::Right, 4, true},
        {7, fw::Key::Down, 7, false},   {3, fw::Key::Home, 0, true},
        {3, fw::Key::End, 7, true},     {-1, fw::Key::End, 7, true},
        {3, fw::Key::PageUp, 3, false}, {3, fw::Key::Other, 3, false},
    };
    for (const KeyCase& c : cases) {
        f.doc.SelectRow(c.start);
        const int before = spy.rowNotices;
        f.view.OnKeyDown(c.key);
        EXPECT_EQ(f.doc.m_nSelRow, c.row) << c.start << " key " << static_cast<int>(c.key);
        EXPECT_EQ(spy.rowNotices - before, c.selects ? 1 : 0)
            << c.start << " key " << static_cast<int>(c.key);
    }
    // A key held down arrives as several messages, each one row.
    f.doc.SelectRow(-1);
    for (int i = 0; i < 3; ++i) {
        f.view.OnKeyDown(fw::Key::Right);
    }
    EXPECT_EQ(f.doc.m_nSelRow, 2);
}

TEST_F(StadInput, TheContextMenuShowsThickLineCheckedFromTheViewAndRunsTheChoice) {
    for (const bool thick : {false, true}) {
        f.view.m_bThickLine = thick;
        f.host.popups.clear();
        f.host.popupAnswer = 0;
        f.view.OnContextMenu({300, 200});
        ASSERT_EQ(f.host.popups.size(), 1u);
        EXPECT_EQ(f.host.popupPositions[0], (fw::Point{300, 200}));
        const auto& items = f.host.popups[0].items;
        ASSERT_EQ(items.size(), 4u);
        EXPECT_EQ(items[0].id, unsigned(res::ID_THICK_LINE));
        EXPECT_EQ(items[0].checked, thick);
        EXPECT_EQ(items[1].id, unsigned(res::ID_PAGE_PRINTER_SETUP));
        EXPECT_EQ(items[2].id, unsigned(res::ID_FILE_PRINT_PREVIEW));
        EXPECT_EQ(items[3].id, unsigned(res::ID_FILE_PRINT));
        EXPECT_EQ(f.view.m_bThickLine, thick);  // dismissed: nothing happens
    }
    f.view.m_bThickLine = false;
    f.host.popupAnswer = res::ID_THICK_LINE;
    f.view.OnContextMenu({0, 0});
    EXPECT_TRUE(f.view.m_bThickLine);
    EXPECT_EQ(f.profile.Get("Settings", "ThickLine"), 1);
}

}  // namespace
