/*
 * Exercises the catalogue document: its choice of manufacturer, type, size, step and row, its Kv
 * queries, its command routing, and opening and saving catalogue files. Most tests drive a
 * document through DocWithViews, whose tree, chart and table views log the update notices and
 * command offers they get, and then compare the document's fields with that log. The log keeps
 * growing, so tests that compare it clear it after their setup. Catalogues come from the built-in
 * table, from blocks that LoadedCatalogue assembles in memory, or from files that the OpenDocument
 * fixture writes to a temporary folder.
 */
#include "document/quentorix_doc.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "core/kv_eval.h"
#include "document/byte_buffer.h"
#include "document/packed/packed_writer.h"
#include "document/valve_data/valve_data.h"
#include "res/command_ids.h"
#include "tests/support/doc_test_support.h"
#include "tests/support/packed_test_support.h"
#include "tests/support/test_clipboard.h"

using core::BuiltInCatalogue;
using core::KvDivisor;
using core::Manufacturer;
using core::PositionFromHundredths;
using core::ValveSize;
using core::ValveType;
using doc::CQuentorixDoc;
using doc::HINT_NEWROW;
using doc::HINT_NEWSIZE;
using doc::HINT_NEWSTEP;
using doc::PackedCatalogue;

namespace {

const SizeIndex kStad15 = FindBuiltInSize("TA", "STAD", "15");

TEST(QuentorixDoc, StartsOnTheFirstSizeWithItsTablePoints) {
    DocWithViews f;
    const CQuentorixDoc& d = f.doc;
    EXPECT_EQ(d.m_nManufacturers, 17);
    EXPECT_EQ(d.m_nManufacturer, 0);
    EXPECT_EQ(d.m_nType, 0);
    EXPECT_EQ(d.m_nSize, 0);
    ASSERT_NE(d.m_pSize, nullptr);
    EXPECT_STREQ(d.m_pSize->name, "10");
    // Compares addresses: the document points straight at the built-in record and holds no copy of
    // it.
    EXPECT_EQ(d.m_pSize, &BuiltInCatalogue.manufacturers[0].types[0].sizes[0]);
    EXPECT_EQ(d.m_nStep, 0);
    EXPECT_EQ(d.m_nSelRow, -1);
    EXPECT_EQ(d.m_nRows, 7);
    // The row arrays hold at least 1024 entries although only 7 are in use, so m_nRows is the row
    // count and the arrays' size() is not.
    EXPECT_GE(d.m_aRowPos.size(), 1024u);
    EXPECT_GE(d.m_aRowIsPoint.size(), 1024u);
    EXPECT_EQ(d.m_nHalfWindow, 3);
    EXPECT_FALSE(d.IsModified());
    EXPECT_EQ(d.GetTitle(), "Untitled");
    EXPECT_TRUE(f.notices.empty()) << "a new document sends no update of its own";
}

TEST(QuentorixDoc, SelectSizeResetsStepAndRowAndTellsTheOtherViews) {
    DocWithViews f;
    f.Select(kStad15);
    // The step has to come before the row: at step 0 only the table points are rows, and 1.3 is
    // not one of them.
    f.doc.SetStep(10);
    f.SelectRowAt(1.3f);
    ASSERT_NE(f.doc.m_nSelRow, -1);
    f.notices.clear();

    const SizeIndex stad20 = FindBuiltInSize("TA", "STAD", "20");
    // The tree is passed as the sender, so it gets no notice about its own change. Only the chart
    // and the table appear in the expected list, in that order.
    f.Select(stad20, &f.tree);
    EXPECT_EQ(f.doc.m_nStep, 0);
    EXPECT_EQ(f.doc.m_nSelRow, -1);
    EXPECT_EQ(f.doc.m_nRows, 8);
    EXPECT_EQ(f.doc.m_nSize, stad20.s);
    EXPECT_STREQ(f.doc.m_pSize->name, "20");
    const std::vector<Notice> expected = {{&f.chart, &f.tree, HINT_NEWSIZE},
                                          {&f.table, &f.tree, HINT_NEWSIZE}};
    EXPECT_EQ(f.notices, expected);
}

TEST(QuentorixDoc, SelectSizeOutsideTheCatalogueIsIgnored) {
    DocWithViews f;
    f.doc.SetStep(10);
    // Each index has one part out of range, either too high or negative. Valid manufacturers are 0
    // to 16, so 17 is the first one past the end.
    const SizeIndex bad[] = {{17, 0, 0}, {0, 6, 0}, {0, 0, 9}, {-1, 0, 0}, {0, 0, -1}};
    for (const SizeIndex& i : bad) {
        f.Select(i, &f.tree);
    }
    EXPECT_EQ(f.doc.m_pSize, &BuiltInCatalogue.manufacturers[0].types[0].sizes[0]);
    EXPECT_EQ(f.doc.m_nStep, 10);
    // SetStep(10) sent one notice to each of the three views. A fourth would mean that a refused
    // SelectSize had still told someone.
    EXPECT_EQ(f.notices.size(), 3u) << "only SetStep's notices";
}

// SetStep keeps the selected row by position: nearest row, the lower one on a tie, and
// float positions deciding between rows that look equally near.
TEST(QuentorixDoc, SetStepKeepsTheSelectionByPosition) {
    struct Case {
        int fromStep;
        float selected;
        int toStep;
        float expected;
    };
    const Case cases[] = {
        {10, 1.3f, 0, 1.5f},    // nearest table point
        {20, 1.25f, 0, 1.0f},   // a tie between 1.0 and 1.5 goes to the lower row
        {20, 1.25f, 10, 1.3f},  // 1.2 is stored slightly below 1.2, so 1.3 is nearer
        {0, 2.5f, 100, 2.5f},   // a table point stays on itself
        {10, 4.0f, 50, 4.0f},   // the last row
    };
    for (const Case& c : cases) {
        DocWithViews f;
        f.Select(kStad15);
        f.doc.SetStep(c.fromStep);
        f.SelectRowAt(c.selected);
        // Confirms that the starting row is the intended one, within float rounding. The check
        // after the step change is exact, because the selection must then be that row's own stored
        // position.
        ASSERT_FLOAT_EQ(f.SelectedPosition(), c.selected);
        f.notices.clear();
        f.doc.SetStep(c.toStep);
        EXPECT_EQ(f.doc.m_nStep, c.toStep);
        EXPECT_EQ(f.SelectedPosition(), c.expected)
            << c.selected << " from step " << c.fromStep << " to " << c.toStep;
        // SetStep has no sending view, so the null sender means all three views are told, the tree
        // included.
        const std::vector<Notice> expected = {{&f.tree, nullptr, HINT_NEWSTEP},
                                              {&f.chart, nullptr, HINT_NEWSTEP},
                                              {&f.table, nullptr, HINT_NEWSTEP}};
        EXPECT_EQ(f.notices, expected);
    }
}

TEST(QuentorixDoc, SetStepWithoutSelectionKeepsNoneAndBuildsTheRows) {
    struct Case {
        int step;
        int rows;
    };
    // A nonzero step is the number of rows per whole turn of position. The span from 0.5 to 4.0 is
    // 3.5, so step 10 gives 3.5 * 10 + 1 = 36 rows and step 100 gives 351. The added one is the
    // row at the far end. Step 0 lists just the 8 table points.
    const Case cases[] = {{0, 8}, {10, 36}, {20, 71}, {50, 176}, {100, 351}};
    for (const Case& c : cases) {
        DocWithViews f;
        f.Select(kStad15);
        f.doc.SetStep(c.step);
        EXPECT_EQ(f.doc.m_nRows, c.rows) << c.step;
        EXPECT_EQ(f.doc.m_nSelRow, -1);
    }
}

// Any other step would leave the row walk standing still; it is refused without a notice.
TEST(QuentorixDoc, SetStepRefusesOtherSteps) {
    DocWithViews f;
    f.Select(kStad15);
    f.doc.SetStep(10);
    f.notices.clear();
    // The accepted values seen in these tests are 0, 10, 20, 50 and 100. The list tries a negative
    // step, steps between the accepted ones and steps beyond the largest.
    for (const int step : {-10, 1, 5, 25, 101, 1000}) {
        f.doc.SetStep(step);
    }
    EXPECT_EQ(f.doc.m_nStep, 10);
    EXPECT_EQ(f.doc.m_nRows, 36);
    EXPECT_TRUE(f.notices.empty());
}

TEST(QuentorixDoc, SelectRowOutsideTheRowsClearsTheSelectionAndStillNotifies) {
    DocWithViews f;
    const int rows = f.doc.m_nRows;
    struct Case {
        int row;
        int expected;
    };
    // Valid rows are 0 to rows - 1, and rows itself already counts as outside. The cases share one
    // document, so the closing -7 and -1 also show that clearing an already empty selection
    // notifies the views again.
    const Case cases[] = {{3, 3},          {-1, -1}, {0, 0},  {rows, -1}, {rows - 1, rows - 1},
                          {rows + 50, -1}, {-7, -1}, {-1, -1}};
    for (const Case& c : cases) {
        f.notices.clear();
        f.doc.SelectRow(c.row);
        EXPECT_EQ(f.doc.m_nSelRow, c.expected) << c.row;
        const std::vector<Notice> expected = {{&f.tree, nullptr, HINT_NEWROW},
                                              {&f.chart, nullptr, HINT_NEWROW},
                                              {&f.table, nullptr, HINT_NEWROW}};
        EXPECT_EQ(f.notices, expected) << c.row;
    }
}

TEST(QuentorixDoc, QueriesApplyToTheSelectedSize) {
    DocWithViews f;
    f.Select(kStad15);
    f.doc.SetStep(10);
    // Starts at a value that is neither 0 nor 1, so the first check proves that GetRowPosition
    // writes the flag.
    int isPoint = -1;
    EXPECT_EQ(f.doc.GetRowPosition(0, &isPoint), 0.5f);
    EXPECT_EQ(isPoint, 1);
    // At step 10 the row after 0.5 is 0.6, or 60 hundredths. The expected value goes through the
    // same conversion the core uses, so the exact float comparison holds.
    EXPECT_EQ(f.doc.GetRowPosition(1, &isPoint), PositionFromHundredths(60));
    EXPECT_EQ(isPoint, 0);
    // The two ends differ: a position just below the first row still finds row 0, while one just
    // past the last row finds none and gives -1.
    EXPECT_EQ(f.doc.FindNearestRow(0.4999f), 0);
    EXPECT_EQ(f.doc.FindNearestRow(4.0001f), -1);
    EXPECT_EQ(f.doc.GetKv(1.5f), 0.53f);
    EXPECT_EQ(f.doc.GetKvExact(1.5f), 0.53);  // the stored 53 / 100, not the float's widening
    // 0.75 lies between the table points 0.5 and 1.0, so this value is interpolated, not read from
    // the table. The tolerance fixes it to four decimals.
    EXPECT_NEAR(f.doc.GetKv(0.75f), 0.3219f, 0.00005f);
    EXPECT_EQ(f.doc.GetLastKv(), 4.2);
    EXPECT_EQ(f.doc.GetKvDecimals(), 2);
    EXPECT_EQ(f.doc.GetPositionDecimals(), 1);
}

TEST(QuentorixDoc, TypeNameShowsTheSoftHyphenAsAnArrow) {
    CQuentorixDoc doc;
    doc.OnNewDocument();
    // The literal is split after \xAD because a hex escape takes in every hex digit that follows,
    // and B is one. Written unsplit, the compiler would read a single escape, \xADB.
    const SizeIndex comap = FindBuiltInSize("Comap",
                                            "750 A\xAD"
                                            "B",
                                            "10");
    ASSERT_NE(comap.m, -1);
    // The third argument is the character drawn as the arrow's shaft. The soft hyphen is replaced
    // by two characters, that one and '>', so the shown name is one longer than the stored name.
    EXPECT_STREQ(doc.GetTypeName(comap.m, comap.t, '\x96'), "750 A\x96>B");
    EXPECT_STREQ(doc.GetTypeName(comap.m, comap.t, '-'), "750 A->B");
    const SizeIndex stad = FindBuiltInSize("TA", "STAD", "10");
    // Compares pointers, not text: with nothing to replace, no converted copy is made.
    EXPECT_EQ(doc.GetTypeName(stad.m, stad.t, '-'), BuiltInCatalogue.manufacturers[0].types[0].name)
        << "a name without a soft hyphen is the catalogue's own string";
}

TEST(QuentorixDoc, SizeTitleBufferGrowsOnlyWhenNeeded) {
    CQuentorixDoc doc;
    doc.OnNewDocument();
    const SizeIndex stad10 = FindBuiltInSize("TA", "STAD", "10");
    const SizeIndex lvk = FindBuiltInSize("Oras", "LVK", "20/18");
    ASSERT_NE(lvk.m, -1);
    EXPECT_STREQ(doc.GetSizeTitle(stad10.m, stad10.t, stad10.s), "DN10");
    // Room for the four characters of DN10 and the terminating zero. DN20/18 below needs 7 + 1 =
    // 8.
    EXPECT_EQ(doc.m_nSizeTitleAlloc, 5);
    EXPECT_STREQ(doc.GetSizeTitle(lvk.m, lvk.t, lvk.s), "DN20/18");
    EXPECT_EQ(doc.m_nSizeTitleAlloc, 8);
    const char* buffer = doc.m_pszSizeTitle;
    EXPECT_STREQ(doc.GetSizeTitle(stad10.m, stad10.t, stad10.s), "DN10");
    // A shorter title reuses the larger block, so neither its address nor its recorded size
    // changes.
    EXPECT_EQ(doc.m_pszSizeTitle, buffer);
    EXPECT_EQ(doc.m_nSizeTitleAlloc, 8);
    // DN65-2 needs 7 bytes and fits in the 8 already there, although it is longer than the first
    // title.
    const SizeIndex staf = FindBuiltInSize("TA", "STAF", "65-2");
    EXPECT_STREQ(doc.GetSizeTitle(staf.m, staf.t, staf.s), "DN65-2");
}

// A copy of a catalogue made the way the packed reader makes one: every block owned by it.
class LoadedCatalogue {
  public:
    explicit LoadedCatalogue(PackedCatalogue& owner) : m_owner(owner) {}

    // Copies the text with its terminating zero into a block the owner keeps. The returned pointer
    // stays valid as more strings are added, because a growing vector moves only the unique_ptrs
    // and not the characters.
    char* Str(const char* s) {
        const std::size_t bytes = std::strlen(s) + 1;
        m_owner.strings.push_back(std::make_unique<char[]>(bytes));
        char* p = m_owner.strings.back().get();
        std::memcpy(p, s, bytes);
        return p;
    }
    // Positions are given in hundredths. Format 0 stores the Kv values as floats; any other format
    // must be a valid index into KvDivisor and stores each value times its divisor as a 16-bit
    // integer. The product must fit in 16 bits, and kv must hold as many values as positions,
    // since only one count is recorded.
    ValveSize Size(const char* name, std::initializer_list<std::uint16_t> positions,
                   std::initializer_list<double> kv, int kvFormat) {
        m_owner.u16Arrays.push_back(std::make_unique<std::uint16_t[]>(positions.size()));
        std::uint16_t* pos = m_owner.u16Arrays.back().get();
        std::copy(positions.begin(), positions.end(), pos);
        const void* values = nullptr;
        if (kvFormat == 0) {
            m_owner.floatArrays.push_back(std::make_unique<float[]>(kv.size()));
            float* f = m_owner.floatArrays.back().get();
            std::copy(kv.begin(), kv.end(), f);
            values = f;
        } else {
            m_owner.u16Arrays.push_back(std::make_unique<std::uint16_t[]>(kv.size()));
            std::uint16_t* u = m_owner.u16Arrays.back().get();
            int i = 0;
            for (const double v : kv) {
                // Adding 0.5 rounds to the nearest integer, as the cast alone cuts off the
                // fraction. With a divisor of 100, 4.35 multiplies to slightly less than 435 and
                // would otherwise be stored as 434.
                u[i++] = static_cast<std::uint16_t>(v * KvDivisor[kvFormat] + 0.5);
            }
            values = u;
        }
        return {Str(name), pos, values, static_cast<std::int32_t>(positions.size()), kvFormat};
    }

    // Two makers: "Alpha" with type "X<soft hyphen>Y" of sizes 20 and 25, "Beta" with "Plain" 15.
    static void AttachTo(CQuentorixDoc& doc) {
        auto owner = std::make_unique<PackedCatalogue>();
        // The builder holds a reference to the PackedCatalogue itself, not to the unique_ptr, so
        // its blocks go into the object that the document later takes over.
        LoadedCatalogue make(*owner);
        // One flat array holds the sizes of both types: Alpha's type takes the first two entries
        // and Beta's starts at sizes + 2. The type and count arrays are shared out in the same
        // way, so the order of entries here has to match the offsets below.
        auto* sizes = new ValveSize[3]{make.Size("20", {100, 200, 300}, {1.5, 2.5, 4.0}, 3),
                                       make.Size("25", {50, 150}, {10.25, 20.5}, 0),
                                       make.Size("15", {0}, {2.2}, 2)};
        owner->sizes.reset(sizes);
        auto* counts = new int[2]{1, 1};
        owner->typeCounts.reset(counts);
        auto* types = new ValveType[2]{{make.Str("X\xADY"), make.Str("XY"), sizes, 2},
                                       {make.Str("Plain"), make.Str("P"), sizes + 2, 1}};
        owner->types.reset(types);
        auto* makers = new Manufacturer[2]{{make.Str("Alpha"), types, counts},
                                           {make.Str("Beta"), types + 1, counts + 1}};
        owner->manufacturers.reset(makers);
        owner->nManufacturers = 2;
        owner->nTypes = 2;
        owner->nSizes = 3;
        // Drops any earlier loaded copy and resets step, row and selection before the new one goes
        // in. Otherwise a step left from the previous catalogue would shape the new rows.
        doc.FreeLoadedCatalogue();
        // Moving the unique_ptr hands over ownership without moving the blocks, so makers and
        // sizes still point at live data in the lines that follow.
        doc.m_pLoadedCatalogue = std::move(owner);
        doc.m_pManufacturers = makers;
        doc.m_nManufacturers = 2;
        doc.m_pSize = sizes;
        // Has to come last, because the rows are built from m_pSize. With no size selected,
        // BuildRows leaves zero rows.
        doc.BuildRows();
    }

  private:
    PackedCatalogue& m_owner;
};

TEST(QuentorixDoc, WorksOnALoadedCopyAndFreesItToAnEmptyCatalogue) {
    DocWithViews f;
    LoadedCatalogue::AttachTo(f.doc);
    EXPECT_EQ(f.doc.m_nRows, 3);
    EXPECT_STREQ(f.doc.GetTypeName(0, 0, '-'), "X->Y");
    f.doc.SelectSize(1, 0, 0, &f.tree);
    EXPECT_STREQ(f.doc.m_pSize->name, "15");
    // This size has a single point, at position 0, and its Kv is returned even for a position far
    // beyond it.
    EXPECT_EQ(f.doc.GetKv(7.0f), 2.2f);
    f.doc.SelectSize(0, 0, 1, &f.tree);
    EXPECT_EQ(f.doc.GetKvDecimals(), 4);  // from the last Kv, 20.5
    EXPECT_EQ(f.doc.GetKv(1.5f), 20.5f);
    // Size 25 spans 0.5 to 1.5, so step 10 gives 11 rows and row 3 is a valid selection. Step and
    // row are then both set, which gives FreeLoadedCatalogue something to reset.
    f.doc.SetStep(10);
    f.doc.SelectRow(3);

    f.doc.FreeLoadedCatalogue();
    EXPECT_EQ(f.doc.m_nManufacturers, 0);
    EXPECT_EQ(f.doc.m_pManufacturers, nullptr);
    EXPECT_EQ(f.doc.m_pSize, nullptr);
    EXPECT_EQ(f.doc.m_nRows, 0);
    EXPECT_EQ(f.doc.m_nStep, 0);
    EXPECT_EQ(f.doc.m_nSelRow, -1);
    EXPECT_EQ(f.doc.m_pLoadedCatalogue, nullptr);
}

// The built-in catalogue may replace a loaded copy that the document still owns; the copy's
// names are still released at the end (the leak checker of the sanitizer build sees to it).
TEST(QuentorixDoc, ALoadedCopyReplacedByTheBuiltInCatalogueIsStillReleased) {
    CQuentorixDoc doc;
    LoadedCatalogue::AttachTo(doc);
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.m_nManufacturers, 17);
    // OnNewDocument points the document back at the built-in table but keeps owning the loaded
    // copy, so a non-null m_pLoadedCatalogue does not mean that the copy is being shown.
    EXPECT_NE(doc.m_pLoadedCatalogue, nullptr);
    EXPECT_EQ(doc.m_nRows, 7);
}

TEST(QuentorixDoc, AnEmptyCatalogueIgnoresEverySelection) {
    TestClipboard clipboard;
    DocWithViews f;
    f.doc.FreeLoadedCatalogue();
    f.notices.clear();
    f.doc.SelectSize(0, 0, 0, &f.tree);
    f.doc.SetStep(10);
    f.doc.SelectRow(0);
    f.doc.BuildRows();
    EXPECT_TRUE(f.notices.empty());
    EXPECT_EQ(f.doc.m_nRows, 0);
    EXPECT_EQ(f.doc.m_nSelRow, -1);
    EXPECT_EQ(f.doc.m_pSize, nullptr);
    // With no catalogue there is no name to look up, and the call returns this text instead of
    // reading through a null manufacturer table.
    EXPECT_STREQ(f.doc.GetTypeName(0, 0, '-'), "Untitled");
    EXPECT_EQ(f.doc.GetKv(1.0f), 0.0f);
    EXPECT_EQ(f.doc.GetKvDecimals(), 0);
    EXPECT_EQ(f.doc.FindNearestRow(1.0f), -1);
    // Without a selected size, copying stops before it allocates the document's buffer or touches
    // the clipboard.
    f.doc.OnEditCopy();
    EXPECT_EQ(clipboard.calls, 0);
    EXPECT_EQ(f.doc.m_buffer.m_pData, nullptr);
}

TEST(QuentorixDoc, RouteCmdToViewsAsksTheViewsInOrderSkippingOne) {
    struct Case {
        std::vector<int> handlers;  // which of tree, chart, table handle the command
        int skip;                   // -1: none
        bool handled;
        std::vector<int> asked;
    };
    // The views are asked in the order tree, chart, table until one handles the command. With
    // chart and table as handlers and the chart skipped, the tree is asked and declines, then the
    // table takes it, so the offers are 0 and 2. A skipped view is not asked even when it is the
    // only handler.
    const Case cases[] = {
        {{}, -1, false, {0, 1, 2}}, {{1, 2}, -1, true, {0, 1}}, {{1, 2}, 1, true, {0, 2}},
        {{0}, 0, false, {1, 2}},    {{2}, 2, false, {0, 1}},    {{0, 1, 2}, -1, true, {0}},
    };
    for (const Case& c : cases) {
        DocWithViews f;
        TestView* views[] = {&f.tree, &f.chart, &f.table};
        for (const int v : c.handlers) {
            views[v]->commands = {res::ID_THICK_LINE};
        }
        fw::CmdUI ui(res::ID_THICK_LINE);
        fw::View* skip = c.skip < 0 ? nullptr : views[c.skip];
        EXPECT_EQ(f.doc.RouteCmdToViews(skip, res::ID_THICK_LINE, fw::CommandCode::Update, &ui),
                  c.handled);
        EXPECT_EQ(ui.m_bEnabled, c.handled);
        std::vector<const fw::View*> asked;
        for (const int v : c.asked) {
            asked.push_back(views[v]);
        }
        EXPECT_EQ(f.offers, asked);
    }
}

TEST(QuentorixDoc, SaveIsDisabledWithoutAFileOfItsOwnAndCopyEnabled) {
    DocWithViews f;
    auto query = [&](unsigned id) {
        fw::CmdUI ui(id);
        // Enabled beforehand, so that a command the document disables can be told from one it
        // leaves alone. Save comes back answered and disabled, while Save As comes back unanswered
        // and still enabled.
        ui.m_bEnabled = true;
        const bool answered = f.doc.OnCmdMsg(id, fw::CommandCode::Update, &ui);
        return std::pair(answered, ui.m_bEnabled);
    };
    // The states build on each other: a new document, the same one with its step changed, then one
    // holding a loaded copy. None of them has a file to save to, and changing the step does not
    // mark the document as modified.
    for (int state = 0; state < 3; ++state) {
        if (state == 1) {
            f.doc.SetStep(100);
        } else if (state == 2) {
            LoadedCatalogue::AttachTo(f.doc);
        }
        EXPECT_EQ(query(res::ID_FILE_SAVE), std::pair(true, false)) << state;
        EXPECT_EQ(query(res::ID_EDIT_COPY), std::pair(true, true)) << state;
        // Save As and New need a dialog or the frame: the application answers them.
        EXPECT_EQ(query(res::ID_FILE_SAVE_AS), std::pair(false, true)) << "not the document's";
        EXPECT_EQ(query(res::ID_FILE_NEW), std::pair(false, true)) << "not the document's";
        EXPECT_FALSE(f.doc.IsModified());
    }
    // Executing the command is refused as well, so Save does not rely on the menu item being
    // greyed.
    EXPECT_FALSE(f.doc.OnCmdMsg(res::ID_FILE_SAVE, fw::CommandCode::Execute, nullptr));
}

// Two makers as a user types them: a size of three points, one of two, one of one.
constexpr char kOwnCsv[] =
    "manufacturer,type,size,position,kv,source\n"
    "Alpha,X->Y,20,1,1.5,sheet A 2021\n"
    "Alpha,X->Y,20,2,2.5,\n"
    "Alpha,X->Y,20,3,4.25,\n"
    "Alpha,X->Y,25,0.5,10.2,\n"
    "Alpha,X->Y,25,1.5,20.5,\n"
    "Beta,Plain,15,0,2.2,\n";

// Gives each test a folder of its own and removes it with its contents afterwards. The process id
// in the name keeps test processes running at the same time apart.
class OpenDocument : public ::testing::Test {
  protected:
    OpenDocument()
        : dir(std::filesystem::temp_directory_path() / ("qx_open_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir);
    }
    ~OpenDocument() override { std::filesystem::remove_all(dir); }
    // Replaces any file of that name. Binary mode keeps the bytes as given, and the temporary
    // stream is closed at the end of its statement, so the file is complete when the path is
    // returned.
    std::string Write(const std::string& name, const std::string& bytes) const {
        const std::filesystem::path path = dir / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    // A file that cannot be opened reads as an empty string, not as an error.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The document's whole visible state, to show that a refused file changed none of it.
    struct State {
        const Manufacturer* manufacturers;
        int count, m, t, s, step, selRow, rows;
        const ValveSize* size;
        std::string path, title;
        doc::CatalogueSource source;
        // The catalogue and size pointers are compared by address, so a reload that produced equal
        // contents in new blocks would still count as a change.
        bool operator==(const State&) const = default;
    };
    static State StateOf(const CQuentorixDoc& d) {
        return {d.m_pManufacturers, d.m_nManufacturers, d.m_nManufacturer, d.m_nType,
                d.m_nSize,          d.m_nStep,          d.m_nSelRow,       d.m_nRows,
                d.m_pSize,          d.GetPathName(),    d.GetTitle(),      d.GetCatalogueSource()};
    }
    std::filesystem::path dir;
};

// Started with a file name, the document is opened without having been new.
TEST_F(OpenDocument, AtStartUpShowsTheFileFromItsFirstSize) {
    const std::string path = Write("own.csv", kOwnCsv);
    CQuentorixDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path)) << doc.LastOpenError();
    EXPECT_EQ(doc.m_nManufacturers, 2);
    EXPECT_STREQ(doc.m_pManufacturers[1].name, "Beta");
    EXPECT_STREQ(doc.GetTypeName(0, 0, '-'), "X->Y");
    EXPECT_STREQ(doc.m_pSize->name, "20");
    EXPECT_EQ(doc.m_nStep, 0);
    EXPECT_EQ(doc.m_nSelRow, -1);
    EXPECT_EQ(doc.m_nRows, 3);
    EXPECT_EQ(doc.GetKv(3.0f), 4.25f);
    EXPECT_EQ(doc.GetPathName(), path);
    // The title is the file name alone, while GetPathName keeps the full path.
    EXPECT_EQ(doc.GetTitle(), "own.csv");
    EXPECT_EQ(doc.GetCatalogueSource(), doc::CatalogueSource::CsvFile);
    EXPECT_TRUE(doc.LastOpenError().empty());
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(OpenDocument, LaterReplacesCatalogueAndSelectionAndNewGoesBack) {
    DocWithViews f;
    f.Select(kStad15);
    f.doc.SetStep(20);
    f.SelectRowAt(1.25f);
    ASSERT_TRUE(f.doc.OnOpenDocument(Write("own.csv", kOwnCsv)));
    EXPECT_EQ(f.doc.m_nManufacturers, 2);
    EXPECT_EQ(f.doc.m_nSize, 0);
    EXPECT_EQ(f.doc.m_nStep, 0);
    EXPECT_EQ(f.doc.m_nRows, 3);
    EXPECT_EQ(f.doc.m_nSelRow, -1);
    EXPECT_EQ(f.doc.GetTitle(), "own.csv");
    f.doc.SelectSize(0, 0, 1, nullptr);
    // Asks at 1.5 on purpose: the next file also has a point there, with Kv 9, so a cached answer
    // of 20.5 would show up.
    EXPECT_EQ(f.doc.GetKv(1.5f), 20.5f);
    // The Kv cache must not answer for records that went with the previous file.
    ASSERT_TRUE(f.doc.OnOpenDocument(Write("other.csv",
                                           "manufacturer,type,size,position,kv\n"
                                           "Gamma,G,32,0.5,7\nGamma,G,32,1.5,9\n")));
    EXPECT_EQ(f.doc.m_nManufacturers, 1);
    EXPECT_EQ(f.doc.GetKv(1.5f), 9.0f);

    ASSERT_TRUE(f.doc.OnNewDocument());
    EXPECT_EQ(f.doc.m_nManufacturers, 17);
    EXPECT_EQ(f.doc.m_pManufacturers, BuiltInCatalogue.manufacturers);
    EXPECT_EQ(f.doc.m_nRows, 7);
    EXPECT_EQ(f.doc.GetTitle(), "Untitled");
    EXPECT_EQ(f.doc.GetCatalogueSource(), doc::CatalogueSource::BuiltIn);
    // An opened file's catalogue is released when the document goes back to new, unlike a loaded
    // copy in m_pLoadedCatalogue, which stays owned.
    EXPECT_EQ(f.doc.m_pOpenedCatalogue, nullptr);
    EXPECT_FALSE(f.doc.CanSaveToOwnFile());
}

// Each way a file can fail leaves the document exactly as it was, and says why in one line
// that names the file (and the line at fault, for valve data).
TEST_F(OpenDocument, AFileThatCannotBeReadOrBreaksARuleChangesNothing) {
    struct Case {
        const char* name;
        const char* bytes;  // null: not written
        const char* said;
    };
    const Case cases[] = {
        {"missing.csv", nullptr, "missing.csv: "},
        {"descending.csv", "manufacturer,type,size,position,kv\nA,T,15,2,1\nA,T,15,1,2\n",
         "descending.csv:3: "},
        {"unknown_column.csv", "manufacturer,type,size,position,kv,colour\n",
         "unknown_column.csv:1: "},
        {"header_only.csv", "manufacturer,type,size,position,kv\n", "header_only.csv"},
        {"garbage.TSK", "not a catalogue at all", "garbage.TSK: "},
        {"broken.json", "[{\"name\": ", "broken.json"},
    };
    DocWithViews f;
    ASSERT_TRUE(f.doc.OnOpenDocument(Write("own.csv", kOwnCsv)));
    // Moves away from the first size and step 0, so that a failed open which reset the selection
    // could not pass for one that left it alone.
    f.doc.SelectSize(1, 0, 0, nullptr);
    f.doc.SetStep(10);
    for (const Case& c : cases) {
        const std::string path =
            c.bytes != nullptr ? Write(c.name, c.bytes) : (dir / c.name).string();
        const State before = StateOf(f.doc);
        // Read through the size's own arrays, whose contents the pointer comparison in State does
        // not look at.
        const float kv = f.doc.GetKv(0.0f);
        EXPECT_FALSE(f.doc.OnOpenDocument(path)) << c.name;
        EXPECT_TRUE(StateOf(f.doc) == before) << c.name;
        EXPECT_EQ(f.doc.GetKv(0.0f), kv) << c.name;
        const std::string& error = f.doc.LastOpenError();
        // rfind with start 0 matches only at the beginning, so this checks that the message starts
        // with the file's full path.
        EXPECT_EQ(error.rfind((dir / c.said).string(), 0), 0u) << c.name << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST_F(OpenDocument, SaveWritesTheFileItCameFromInItsFormat) {
    RecordingBoxes boxes;
    DocWithViews f;
    const std::string csv = Write("own.csv", kOwnCsv);
    ASSERT_TRUE(f.doc.OnOpenDocument(csv));
    ASSERT_TRUE(f.doc.CanSaveToOwnFile());
    // Overwrites the file with junk, so the good contents read back below can only have come from
    // Save.
    Write("own.csv", "spoilt");
    ASSERT_TRUE(f.doc.OnCmdMsg(res::ID_FILE_SAVE, fw::CommandCode::Execute, nullptr));
    const std::string saved = Read(csv);
    EXPECT_NE(saved.find("sheet A 2021"), std::string::npos) << "sources are kept";
    std::string error;
    std::unique_ptr<doc::OwnedCatalogue> back = doc::ReadCatalogueFile(csv, &error);
    ASSERT_NE(back, nullptr) << error;
    EXPECT_TRUE(SameCatalogue(back->View(), {f.doc.m_pManufacturers, f.doc.m_nManufacturers}));

    // Saved as a packed file, the document stands for it and Save writes the packed format.
    const std::string packed = (dir / "own.TSK").string();
    // A successful save under a new name also changes what the document stands for: path, title
    // and source move to the packed file, and the next Save goes there and not to the CSV.
    ASSERT_TRUE(f.doc.SaveCatalogueAs(packed, doc::CatalogueFileKind::Packed));
    EXPECT_EQ(f.doc.GetTitle(), "own.TSK");
    EXPECT_EQ(f.doc.GetCatalogueSource(), doc::CatalogueSource::PackedFile);
    Write("own.TSK", "spoilt");
    f.doc.OnFileSave();
    back = doc::ReadCatalogueFile(packed, &error);
    ASSERT_NE(back, nullptr) << error;
    EXPECT_TRUE(SameCatalogue(back->View(), {f.doc.m_pManufacturers, f.doc.m_nManufacturers}));
    EXPECT_TRUE(boxes.shown.empty());

    // A JSON file is not written back: Save is off, Save As picks a format.
    ASSERT_TRUE(f.doc.OnOpenDocument(Write("own.json", R"([{"name": "J", "types": [{"name": "T",
        "shortName": "T", "sizes": [{"name": "10", "pointCount": 1, "kvFormat": 3,
        "positions": [100], "kv": [1500]}]}]}])")))
        << f.doc.LastOpenError();
    EXPECT_EQ(f.doc.GetCatalogueSource(), doc::CatalogueSource::JsonFile);
    EXPECT_FALSE(f.doc.CanSaveToOwnFile());
}

TEST_F(OpenDocument, ASaveThatFailsKeepsTheDocumentAndTheFileAndSaysWhy) {
    RecordingBoxes boxes;
    DocWithViews f;
    const std::string csv = Write("own.csv", kOwnCsv);
    ASSERT_TRUE(f.doc.OnOpenDocument(csv));
    // The parent folder does not exist, so the file cannot be created, and the later exists()
    // check shows that the save did not make the folder either.
    const std::string nowhere = (dir / "no_such_folder" / "x.csv").string();
    EXPECT_FALSE(f.doc.SaveCatalogueAs(nowhere, doc::CatalogueFileKind::Csv));
    // A failed Save As must not switch the document to the new path, or the next Save would aim at
    // a file that was never written.
    EXPECT_EQ(f.doc.GetPathName(), csv);
    EXPECT_EQ(f.doc.GetCatalogueSource(), doc::CatalogueSource::CsvFile);
    EXPECT_FALSE(std::filesystem::exists(nowhere));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].first.rfind("Failed to save document.\n", 0), 0u);
    EXPECT_FALSE(f.doc.LastSaveError().empty());
    EXPECT_EQ(Read(csv), kOwnCsv);
}

// A packed file from outside may hold two types that differ only in letter case, which valve
// data refuses: saved as CSV, it would not open again, so the save is refused and the file kept.
TEST_F(OpenDocument, ACsvSaveThatWouldNotReadBackIsRefused) {
    RecordingBoxes boxes;
    DocWithViews f;
    TestCatalogue cat;
    cat.Add("TA", {{"STAD", "STAD", {cat.Size("15", {100, 200}, {50, 90})}},
                   {"stad", "stad", {cat.Size("15", {100, 200}, {60, 95})}}});
    doc::CByteBuffer image;
    doc::CPackedWriter writer;
    ASSERT_TRUE(writer.Pack(cat.Get(), 3, 0, image));
    // The length is passed explicitly because the packed image is binary and may contain zero
    // bytes, at which a string built from the pointer alone would end.
    const std::string packed = Write(
        "cased.TSK", std::string(reinterpret_cast<const char*>(image.m_pData), image.m_nLength));
    ASSERT_TRUE(f.doc.OnOpenDocument(packed)) << f.doc.LastOpenError();
    const std::string csv = Write("kept.csv", kOwnCsv);
    EXPECT_FALSE(f.doc.SaveCatalogueAs(csv, doc::CatalogueFileKind::Csv));
    // The target already existed and keeps its old bytes, so the read-back check has to succeed
    // before the file is replaced.
    EXPECT_EQ(Read(csv), kOwnCsv);
    EXPECT_EQ(f.doc.GetPathName(), packed);
    ASSERT_EQ(boxes.shown.size(), 1u);
    // The message names the path the user chose, followed by the reader's own complaint about the
    // two type names.
    EXPECT_NE(f.doc.LastSaveError().find("the CSV file would not read back: " + csv + ":"),
              std::string::npos)
        << f.doc.LastSaveError();
    EXPECT_NE(f.doc.LastSaveError().find("only in letter case"), std::string::npos);
}

}  // namespace
