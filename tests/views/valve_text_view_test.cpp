/*
 * Drives the valve table view with a document and a fake window, then checks what it draws, what
 * it asks of the window and what it changes in the document. The fixture attaches the view and a
 * second, hint-recording view to one document, so input to the table can be followed through the
 * document and back out as update hints. Painting goes to a recording device context whose flat
 * list of calls is regrouped into rows. Expected pixels come from the fake font's metrics and from
 * a layout with five header lines above row 0. Selecting a size puts the step back to 0, so tests
 * select the size first and set the step after it.
 */
#include "views/valve_text_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/catalogue.h"
#include "document/quentorix_doc.h"
#include "framework/command_target.h"
#include "framework/menu.h"
#include "res/command_ids.h"
#include "tests/support/builtin_lookup.h"
#include "tests/support/recording_dc.h"
#include "tests/support/test_clipboard.h"

using core::BuiltInCatalogue;
using core::Manufacturer;
using doc::CQuentorixDoc;
using doc::HINT_NEWROW;

namespace {

using fw::RecordingDC;
using fw::Rect;

// Red text marks a row at a table point and black text a row between them. Yellow is the
// background of the selected row, white that of the others.
constexpr fw::Color kRed = fw::Rgb(255, 0, 0);
constexpr fw::Color kBlack = fw::Rgb(0, 0, 0);
constexpr fw::Color kYellow = fw::Rgb(255, 255, 0);
constexpr fw::Color kWhite = fw::Rgb(255, 255, 255);

// Text metrics of the fake default font: "8" is 9 x 16, "." 3 wide, anything else 7 wide. An
// odd digit width shows whether half a digit is divided as an integer.
constexpr int kLine = 16;
constexpr int kDigit = 9;
constexpr int kPosColumn = 4 * 9 + 3;  // "88.88"
constexpr int kKvColumn = 6 * 9 + 3;   // "888.888"
// Integer division: 9 / 2 is 4, so a view that kept 4.5 or rounded up would miss by a pixel.
constexpr int kX0 = kDigit / 2;        // 4
// 4 + 39 + 9 = 52: the Kv column starts one digit width after the end of the position column.
constexpr int kXKv = kX0 + kPosColumn + kDigit;
// 4 + 18 + 39 + 57 = 118. The Kv column ends at 52 + 57 = 109, which leaves one digit width free
// at the right edge.
constexpr int kTable = kX0 + 2 * kDigit + kPosColumn + kKvColumn;

// Both the window's device context and the one used for painting measure with this function, so
// column widths and drawing agree. Because "." is narrower than "8", "88.88" is 39 wide; counting
// five digit widths would give 45 and fail.
fw::Size FakeMeasure(const fw::Font& font, const std::string& text) {
    (void)font;
    int width = 0;
    for (char c : text) {
        width += c == '8' ? 9 : c == '.' ? 3 : 7;
    }
    return {width, kLine};
}

// When whole is true the view passed no rectangle, and rect is then just a default value with no
// meaning.
struct Invalidation {
    bool whole;
    Rect rect;
    bool erase;
};

// The window around the view: records what the view asks of it and scrolls wherever it is told.
class FakeHost final : public fw::ViewHost {
  public:
    // 200 x 300 pixels hold 22 whole digits of 9 (198) and 18 whole lines of 16 (288). Neither
    // divides evenly, so the rounding shows in the page sizes.
    Rect client{0, 0, 200, 300};
    fw::Point scroll;
    std::vector<Invalidation> invalidations;
    fw::Size total, page, line;
    int scrollSizeCalls = 0;
    std::vector<fw::Point> scrollTos;
    int scrollToTops = 0;
    std::vector<bool> pages;
    std::optional<fw::Menu> shownMenu;
    fw::Point shownAt;
    unsigned choice = 0;
    std::vector<fw::Font> measuringFonts;

    Rect GetClientRect() const override { return client; }
    void Invalidate(const Rect* rect, bool erase) override {
        invalidations.push_back({rect == nullptr, rect != nullptr ? *rect : Rect{}, erase});
    }
    // Gives out a new context for measuring. What is recorded in it goes when the caller drops it,
    // so only drawing through OnDraw is looked at by the tests.
    std::unique_ptr<fw::DeviceContext> GetDC() override {
        auto dc = std::make_unique<RecordingDC>();
        dc->measure = FakeMeasure;
        return dc;
    }
    fw::Point GetScrollPosition() const override { return scroll; }
    void SetScrollSizes(fw::Size t, fw::Size p, fw::Size l) override {
        total = t;
        page = p;
        line = l;
        ++scrollSizeCalls;
    }
    // Moves the stored position at once, so a view that asks for the scroll position afterwards
    // gets the new one, and rectangles worked out after the scroll are shifted by it.
    void ScrollTo(fw::Point position) override {
        scroll = position;
        scrollTos.push_back(position);
    }
    // Counted apart from scrollTos, so a test can tell a jump to the top from a scroll to a chosen
    // point.
    void ScrollToTop() override {
        scroll = {};
        ++scrollToTops;
    }
    void ScrollPage(bool down) override { pages.push_back(down); }
    // Returns at once with the preset choice, so choice must be set before the menu is opened; 0
    // stands for a menu closed without choosing. The menu is copied so that it can be examined
    // after the view's handler has returned.
    unsigned TrackPopupMenu(const fw::Menu& menu, fw::Point screen) override {
        shownMenu = menu;
        shownAt = screen;
        return choice;
    }
};

// Another view of the document, to see which updates the table's input causes.
class HintSpy final : public fw::View {
  public:
    void OnUpdate(fw::View* sender, long hint) override {
        (void)sender;
        hints.push_back(hint);
    }
    std::vector<long> hints;
};

// One drawn row as the recording shows it.
struct DrawnRow {
    int top;
    std::string position;
    std::string kv;
    fw::Color text;
    fw::Color back;
    Rect backRect;
    Rect positionRect;
    Rect kvRect;
};

// Rows are drawn as a background fill followed by two right-aligned texts.
std::vector<DrawnRow> RowsOf(const RecordingDC& dc) {
    std::vector<DrawnRow> rows;
    const auto& calls = dc.calls;
    // Written as i + 2 < size() because size() - 2 would wrap round to a huge unsigned number for
    // an empty recording.
    for (std::size_t i = 0; i + 2 < calls.size(); ++i) {
        if (calls[i].op != RecordingDC::Op::FillRect) {
            continue;
        }
        const auto& pos = calls[i + 1];
        const auto& kv = calls[i + 2];
        EXPECT_EQ(pos.op, RecordingDC::Op::DrawText);
        EXPECT_EQ(kv.op, RecordingDC::Op::DrawText);
        EXPECT_EQ(pos.flags, fw::kDrawTextSingleLine | fw::kDrawTextRight);
        EXPECT_EQ(kv.flags, fw::kDrawTextSingleLine | fw::kDrawTextRight);
        EXPECT_EQ(pos.color, kv.color);
        rows.push_back({calls[i].rect.top, pos.text, kv.text, pos.color, calls[i].color,
                        calls[i].rect, pos.rect, kv.rect});
    }
    return rows;
}

// For "0.21" the dot is at 1 and the length 4, so 4 - 1 - 1 = 2 decimals. A number without a dot
// has 0.
int DecimalsOf(const std::string& number) {
    const std::size_t dot = number.find('.');
    return dot == std::string::npos ? 0 : static_cast<int>(number.size() - dot - 1);
}

// A row band in client pixels with the scroll position at the origin.
Rect RowBand(int row) {
    return {0, (row + 5) * kLine, kTable, (row + 6) * kLine};
}

class ValveTextViewTest : public ::testing::Test {
  protected:
    // The order matters: the view needs its document and host before OnCreate measures the font,
    // and its size before the initial update. A failed ASSERT here keeps the test body from
    // running.
    void SetUp() override {
        ASSERT_TRUE(doc.OnNewDocument());
        view.Attach(&doc, &host);
        // The spy gets a host of its own, so nothing it might ask of a window mixes with the
        // records of the view under test.
        spy.Attach(&doc, &spyHost);
        ASSERT_EQ(view.OnCreate(), 0);
        view.OnSize(host.client.Width(), host.client.Height());
        doc.SendInitialUpdate();
    }

    // The size is looked up by name, so tests don't depend on catalogue positions. A negative
    // index means it was not found; the ASSERT then leaves only this helper, and the calling test
    // runs on with the old selection.
    void Select(const char* manufacturer, const char* type, const char* size) {
        const SizeIndex index = FindBuiltInSize(manufacturer, type, size);
        ASSERT_GE(index.s, 0) << manufacturer << ' ' << type << ' ' << size;
        doc.SelectSize(index.m, index.t, index.s, nullptr);
    }
    void SelectStad15() { Select("TA", "STAD", "15"); }

    // The clip is in client pixels, after scrolling, and the scroll position is whatever
    // host.scroll holds at the time of the call.
    RecordingDC Paint(Rect clip) {
        RecordingDC dc;
        dc.measure = FakeMeasure;
        dc.clip = clip;
        view.OnDraw(&dc);
        return dc;
    }
    // 100000 pixels is far taller than the 351-row list of STAD 15, whose 357 lines take 5712
    // pixels, so the clip cuts off none of its rows.
    RecordingDC PaintAll() { return Paint({0, 0, 200, 100000}); }

    // Drops what was recorded but leaves state alone: the scroll position, the scroll sizes with
    // their call count, and the last menu stay. Call it after the setup steps, whose own repaints
    // and hints would otherwise be counted.
    void ClearRecords() {
        host.invalidations.clear();
        host.scrollTos.clear();
        host.pages.clear();
        host.scrollToTops = 0;
        spy.hints.clear();
    }

    // Members are destroyed in reverse order, so the views go first, while the document and the
    // hosts they were attached to still exist. Keep the views declared last.
    CQuentorixDoc doc;
    FakeHost host;
    FakeHost spyHost;
    CValveTextView view;
    HintSpy spy;
};

TEST_F(ValveTextViewTest, MeasuresColumnsFromTheDefaultFont) {
    EXPECT_EQ(view.m_cyLine, kLine);
    EXPECT_EQ(view.m_cxDigit, kDigit);
    EXPECT_EQ(view.m_cxPosColumn, kPosColumn);
    EXPECT_EQ(view.m_cxKvColumn, kKvColumn);
    EXPECT_EQ(view.m_cxTable, 4 + 18 + 39 + 57);
}

TEST_F(ValveTextViewTest, DrawsTheHeaderInTheDefaultFontAndColours) {
    SelectStad15();
    RecordingDC dc;
    dc.measure = FakeMeasure;
    dc.clip = {0, 0, 200, 300};
    // A colour that no row uses, so a header drawn in a colour set by the view rather than the
    // context's own would show.
    const fw::Color defaultText = fw::Rgb(1, 2, 3);
    dc.textColor = defaultText;
    view.OnDraw(&dc);

    const auto lines = dc.Calls(RecordingDC::Op::TextOut);
    ASSERT_EQ(lines.size(), 3u) << dc.Dump();
    const char* const texts[] = {"TA", "STAD", "DN15"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i].text, texts[i]);
        EXPECT_EQ(lines[i].rect.left, kX0);
        EXPECT_EQ(lines[i].rect.top, i * kLine);
        EXPECT_EQ(lines[i].color, defaultText);
    }
    // The captions are drawn before the rows, so they are the first two DrawText calls; the later
    // ones belong to rows.
    const auto texts2 = dc.Calls(RecordingDC::Op::DrawText);
    ASSERT_GE(texts2.size(), 2u);
    EXPECT_EQ(texts2[0].text, "Pos");
    EXPECT_EQ(texts2[0].rect, (Rect{kX0, 4 * kLine, kX0 + kPosColumn, 5 * kLine}));
    EXPECT_EQ(texts2[0].flags, fw::kDrawTextSingleLine | fw::kDrawTextLeft);
    EXPECT_EQ(texts2[1].text, "Kv");
    EXPECT_EQ(texts2[1].rect, (Rect{kXKv, 4 * kLine, kXKv + kKvColumn, 5 * kLine}));
    EXPECT_EQ(texts2[1].flags, fw::kDrawTextSingleLine | fw::kDrawTextLeft);
    for (const auto& call : dc.calls) {
        EXPECT_EQ(call.font, fw::Font{}) << "the table selects no font";
    }
}

TEST_F(ValveTextViewTest, ShowsASoftHyphenInATypeNameAsAnArrow) {
    // The literal is split after \xAD because a hex escape takes in as many hex digits as follow,
    // and "B" is one: joined up, it would read as \xADB.
    Select("Comap",
           "750 A\xAD"
           "B",
           "10");
    const auto lines = PaintAll().Calls(RecordingDC::Op::TextOut);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].text, "750 A->B");
}

// At step 0 the list holds just the size's table points, here 0.5 to 4.0 in halves, so 8 rows.
TEST_F(ValveTextViewTest, RowsAtTablePointsAreAllRedWithTheSizesOwnDecimals) {
    SelectStad15();
    const auto rows = RowsOf(PaintAll());
    const char* const positions[] = {"0.5", "1.0", "1.5", "2.0", "2.5", "3.0", "3.5", "4.0"};
    const char* const kvs[] = {"0.21", "0.38", "0.53", "1.05", "1.90", "3.00", "3.70", "4.20"};
    ASSERT_EQ(rows.size(), 8u);
    for (int r = 0; r < 8; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(rows[r].position, positions[r]);
        EXPECT_EQ(rows[r].kv, kvs[r]);
        EXPECT_EQ(rows[r].text, kRed);
        EXPECT_EQ(rows[r].back, kWhite);
        EXPECT_EQ(rows[r].backRect, RowBand(r));
        EXPECT_EQ(rows[r].positionRect,
                  (Rect{kX0, (r + 5) * kLine, kX0 + kPosColumn, (r + 6) * kLine}));
        EXPECT_EQ(rows[r].kvRect, (Rect{kXKv, (r + 5) * kLine, kXKv + kKvColumn, (r + 6) * kLine}));
    }
}

// Step 10 means ten rows per unit of position: from 0.5 to 4.0 that is 3.5 * 10 + 1 = 36 rows.
// Table points lie 0.5 apart, which is 5 rows, so rows 0, 5, up to 35 are red, 8 in all.
TEST_F(ValveTextViewTest, InAStepOnlyTheTablePointsAreRed) {
    SelectStad15();
    view.OnSettingsStep(10);
    const auto rows = RowsOf(PaintAll());
    ASSERT_EQ(rows.size(), 36u);
    int red = 0;
    for (int r = 0; r < 36; ++r) {
        SCOPED_TRACE(r);
        const bool tablePoint = r % 5 == 0;
        EXPECT_EQ(rows[r].text, tablePoint ? kRed : kBlack);
        red += rows[r].text == kRed ? 1 : 0;
    }
    EXPECT_EQ(red, 8);
    EXPECT_EQ(rows[1].position, "0.6");
    EXPECT_EQ(rows[35].position, "4.0");
    // The table's own 4.20 gains a third decimal in a step, even though this row is a table point.
    EXPECT_EQ(rows[35].kv, "4.200");
}

TEST_F(ValveTextViewTest, HighlightsOnlyTheSelectedRow) {
    SelectStad15();
    doc.SelectRow(2);
    const auto rows = RowsOf(PaintAll());
    ASSERT_EQ(rows.size(), 8u);
    for (int r = 0; r < 8; ++r) {
        EXPECT_EQ(rows[r].back, r == 2 ? kYellow : kWhite) << r;
        EXPECT_EQ(rows[r].text, kRed) << "the highlight keeps the text colour";
    }
}

// A count of -1 leaves that column unchecked. The step is the number of rows per unit of position,
// with 0 for the table points alone.
struct DecimalsCase {
    const char* manufacturer;
    const char* type;
    const char* size;
    int step;
    int positionDecimals;
    int kvDecimals;
};

TEST_F(ValveTextViewTest, ChoosesDecimalsForPositionsAndKv) {
    // STAD 15: positions need 1 decimal, Kv 2, last Kv 4.2. STAP 20: whole positions.
    // 737NEW 200 is stored as floats with a last Kv of 889.45.
    const DecimalsCase cases[] = {
        {"TA", "STAD", "15", 0, 1, 2},
        {"TA", "STAD", "15", 10, 1, 3},
        {"TA", "STAD", "15", 20, 2, 3},
        {"TA", "STAD", "15", 100, 2, 3},
        {"TA", "STAP", "20", 0, 0, -1},
        {"TA", "STAP", "20", 10, 1, -1},
        {"TA", "STAP", "20", 20, 2, -1},
        {"Hattersley", "737NEW", "200", 0, -1, 2},
        {"Hattersley", "737NEW", "200", 10, -1, 2},
    };
    for (const DecimalsCase& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.size + " step " + std::to_string(c.step));
        Select(c.manufacturer, c.type, c.size);
        // Must follow Select, which puts the step back to 0, even when the same size is selected
        // again.
        view.OnSettingsStep(c.step);
        const auto rows = RowsOf(PaintAll());
        ASSERT_FALSE(rows.empty());
        for (const DrawnRow& row : rows) {
            if (c.positionDecimals >= 0) {
                ASSERT_EQ(DecimalsOf(row.position), c.positionDecimals) << row.position;
            }
            if (c.kvDecimals >= 0) {
                ASSERT_EQ(DecimalsOf(row.kv), c.kvDecimals) << row.kv;
            }
        }
    }
}

// Searches the catalogue for a fitting size instead of naming one, so the test holds for whatever
// sizes it contains, as long as one fits each threshold.
TEST_F(ValveTextViewTest, RaisesKvDecimalsInStepsByTheLastKv) {
    // Sizes whose own Kv decimals are below what a step needs: with a last Kv under 100 a step
    // shows at least 3 decimals, under 1000 at least 2; at the table points the size's own.
    struct Threshold {
        double below;
        int atLeast;
    };
    const Threshold thresholds[] = {{100.0, 3}, {1000.0, 2}};
    for (const Threshold& threshold : thresholds) {
        SCOPED_TRACE(threshold.below);
        SizeIndex found;
        int ownDecimals = 0;
        // The break below leaves just the innermost loop; the two outer ones stop through found.s
        // < 0, which turns false once a size is found.
        for (int m = 0; m < BuiltInCatalogue.count && found.s < 0; ++m) {
            const Manufacturer& man = BuiltInCatalogue.manufacturers[m];
            for (int t = 0; t < *man.typeCount && found.s < 0; ++t) {
                for (int s = 0; s < man.types[t].sizeCount; ++s) {
                    doc.SelectSize(m, t, s, nullptr);
                    const double last = doc.GetLastKv();
                    // Takes one decade per threshold: a last Kv from 10 to under 100 for the
                    // first, from 100 to under 1000 for the second. The size's own decimals must
                    // be fewer than the step needs, or the test would pass without any raising.
                    if (last < threshold.below && last >= threshold.below / 10 &&
                        doc.GetKvDecimals() < threshold.atLeast && doc.m_nRows > 1) {
                        found = {m, t, s};
                        ownDecimals = doc.GetKvDecimals();
                        break;
                    }
                }
            }
        }
        ASSERT_GE(found.s, 0) << "the catalogue has such a size";
        doc.SelectSize(found.m, found.t, found.s, nullptr);
        for (const DrawnRow& row : RowsOf(PaintAll())) {
            ASSERT_EQ(DecimalsOf(row.kv), ownDecimals) << row.kv;
        }
        view.OnSettingsStep(10);
        for (const DrawnRow& row : RowsOf(PaintAll())) {
            ASSERT_EQ(DecimalsOf(row.kv), threshold.atLeast) << row.kv;
        }
    }
}

struct ClipCase {
    const char* what;
    int scrollY;
    Rect clip;  // client pixels
    bool header;
    int firstRow;
    int lastRow;
};

// The expected rows are the content lines touched by the clip, less 5, held within 0 to 350. For
// "rows 10 to 12" the clip runs from 243 to 273 with the bottom excluded: 243 / 16 = 15 gives row
// 10, and 272 / 16 = 17 gives row 12. Where the clip touches no row, the nearest one is still
// drawn.
TEST_F(ValveTextViewTest, DrawsOnlyTheRowsInTheClipBox) {
    SelectStad15();
    view.OnSettingsStep(100);  // 351 rows
    const ClipCase cases[] = {
        {"header only", 0, {0, 0, 200, 5 * kLine}, true, 0, 0},
        {"rows 10 to 12", 0, {0, 15 * kLine + 3, 200, 17 * kLine + 1}, false, 10, 12},
        {"ends on a row's bottom", 0, {0, 15 * kLine, 200, 18 * kLine}, false, 10, 12},
        {"scrolled into the header", 3 * kLine, {0, 0, 200, 3 * kLine}, true, 0, 0},
        {"scrolled rows", 100 * kLine, {0, 0, 200, 2 * kLine}, false, 95, 96},
        {"below the last row", 0, {0, 400 * kLine, 200, 401 * kLine}, false, 350, 350},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Set behind the view's back, so the view has to ask the host for the position when it
        // draws and can't rely on an earlier value.
        host.scroll = {0, c.scrollY};
        const RecordingDC dc = Paint(c.clip);
        // The three name lines are drawn together or not at all: scrolled by three lines, just the
        // blank line and the captions are in the clip, yet all three texts are expected.
        EXPECT_EQ(dc.Calls(RecordingDC::Op::TextOut).size(), c.header ? 3u : 0u);
        const auto rows = RowsOf(dc);
        ASSERT_FALSE(rows.empty()) << dc.Dump();
        EXPECT_EQ(rows.front().top, (c.firstRow + 5) * kLine - c.scrollY);
        EXPECT_EQ(rows.back().top, (c.lastRow + 5) * kLine - c.scrollY);
        EXPECT_EQ(rows.size(), static_cast<std::size_t>(c.lastRow - c.firstRow + 1));
    }
}

// Header and rows shift alike: the names start at 4 - 5 = -1 and the Kv column at 52 - 5 = 47.
TEST_F(ValveTextViewTest, DrawsShiftedByTheHorizontalScroll) {
    SelectStad15();
    host.scroll = {5, 0};
    const RecordingDC dc = Paint({0, 0, 200, 300});
    EXPECT_EQ(dc.Calls(RecordingDC::Op::TextOut)[0].rect.left, kX0 - 5);
    const auto rows = RowsOf(dc);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].backRect, RowBand(0).Offset(-5, 0));
    EXPECT_EQ(rows[0].kvRect.left, kXKv - 5);
}

TEST_F(ValveTextViewTest, DrawsNothingForAnEmptyCatalogue) {
    doc.FreeLoadedCatalogue();
    EXPECT_TRUE(PaintAll().calls.empty());
}

struct ScrollSizeCase {
    int width;
    int height;
    fw::Size page;
};

TEST_F(ValveTextViewTest, SetsScrollSizesOnANewSizeAndStep) {
    SelectStad15();
    // The height is the five header lines, the rows and one line more: 14 lines, or 224 pixels,
    // for 8 rows.
    EXPECT_EQ(host.total, (fw::Size{kTable, (8 + 6) * kLine}));
    EXPECT_EQ(host.line, (fw::Size{kDigit, kLine}));
    view.OnSettingsStep(10);
    EXPECT_EQ(host.total, (fw::Size{kTable, (36 + 6) * kLine}));

    // All whole digits and lines but one; a pane with room for fewer than two still pages by
    // one digit or line.
    const ScrollSizeCase cases[] = {
        {200, 300, {21 * kDigit, 17 * kLine}},
        {2 * kDigit, 2 * kLine, {kDigit, kLine}},
        {2 * kDigit - 1, 2 * kLine - 1, {kDigit, kLine}},
        {0, 0, {kDigit, kLine}},
    };
    for (const ScrollSizeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        host.client = {0, 0, c.width, c.height};
        view.OnSize(c.width, c.height);
        // Passes the new page size on to the host. From the second case on the step is 20 already,
        // so choosing the step in force must still set the scroll sizes.
        view.OnSettingsStep(20);
        EXPECT_EQ(host.page, c.page);
    }

    // A resize alone leaves the scroll sizes as they were.
    const int calls = host.scrollSizeCalls;
    view.OnSize(500, 500);
    EXPECT_EQ(host.scrollSizeCalls, calls);
}

TEST_F(ValveTextViewTest, NewSizeScrollsToTopAndRepaintsEverything) {
    SelectStad15();
    view.OnSettingsStep(10);
    doc.SelectRow(20);
    host.scroll = {0, 200};
    ClearRecords();

    // The same size again: selecting it counts as a new size and resets step, row and scroll just
    // as another one would.
    SelectStad15();
    EXPECT_EQ(host.scrollToTops, 1);
    EXPECT_EQ(host.scroll, (fw::Point{0, 0}));
    EXPECT_EQ(view.m_nStep, 0);
    EXPECT_EQ(view.m_nSelRow, -1);
    EXPECT_EQ(view.m_nRows, 8);
    ASSERT_FALSE(host.invalidations.empty());
    // Just the last repaint request has to cover the whole window; smaller ones before it are
    // allowed.
    EXPECT_TRUE(host.invalidations.back().whole);
    EXPECT_TRUE(host.invalidations.back().erase);
}

TEST_F(ValveTextViewTest, NewStepKeepsTheScrollAndShowsTheKeptRow) {
    SelectStad15();
    view.OnSettingsStep(10);
    // Row 8 at step 10 is 0.5 + 0.8 = 1.3. It lies 0.2 from 1.5 and 0.3 from 1.0, so back at the
    // table points the selection goes to 1.5, which is row 2.
    doc.SelectRow(8);  // 1.3
    ASSERT_EQ(view.m_nSelRow, 8);
    ClearRecords();

    view.OnSettingsStep(0);
    EXPECT_EQ(host.scrollToTops, 0);
    EXPECT_EQ(doc.m_nSelRow, 2);  // 1.5, the nearest table point
    EXPECT_EQ(view.m_nSelRow, 2);
    EXPECT_EQ(view.m_nRows, 8);
    const auto rows = RowsOf(PaintAll());
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[2].back, kYellow);
}

struct KeyCase {
    const char* what;
    int selected;  // before the key; -1 none
    fw::Key key;
    int expected;  // after; -2: no SelectRow at all
    int pages;     // page scrolls: 0 none, 1 down, -1 up
};

TEST_F(ValveTextViewTest, KeysMoveTheSelection) {
    // Differs from -1 because -1 is itself a selection value, meaning no row.
    constexpr int kNothing = -2;
    const KeyCase cases[] = {
        {"Up with no selection", -1, fw::Key::Up, kNothing, 0},
        {"Left with no selection", -1, fw::Key::Left, kNothing, 0},
        {"Up on the first row", 0, fw::Key::Up, kNothing, 0},
        {"Left on the first row", 0, fw::Key::Left, kNothing, 0},
        {"Up", 3, fw::Key::Up, 2, 0},
        {"Left", 3, fw::Key::Left, 2, 0},
        {"Down with no selection", -1, fw::Key::Down, 0, 0},
        {"Right with no selection", -1, fw::Key::Right, 0, 0},
        {"Down", 3, fw::Key::Down, 4, 0},
        {"Right", 3, fw::Key::Right, 4, 0},
        {"Down on the last row", 7, fw::Key::Down, kNothing, 0},
        {"Right on the last row", 7, fw::Key::Right, kNothing, 0},
        {"Home", 5, fw::Key::Home, 0, 0},
        {"Home with no selection", -1, fw::Key::Home, 0, 0},
        {"End", 2, fw::Key::End, 7, 0},
        {"End with no selection", -1, fw::Key::End, 7, 0},
        {"Page Down", 3, fw::Key::PageDown, kNothing, 1},
        {"Page Up", 3, fw::Key::PageUp, kNothing, -1},
        {"Page Down with no selection", -1, fw::Key::PageDown, kNothing, 1},
        {"any other key", 3, fw::Key::Other, kNothing, 0},
    };
    SelectStad15();
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        doc.SelectRow(c.selected);
        ClearRecords();
        view.OnKeyDown(c.key);
        // A key with nowhere to go must send no update at all; reselecting the same row would
        // leave m_nSelRow right but still show up as a hint.
        if (c.expected == kNothing) {
            EXPECT_TRUE(spy.hints.empty());
            EXPECT_EQ(doc.m_nSelRow, c.selected);
        } else {
            EXPECT_EQ(spy.hints, std::vector<long>{HINT_NEWROW});
            EXPECT_EQ(doc.m_nSelRow, c.expected);
            EXPECT_EQ(view.m_nSelRow, c.expected);
        }
        // The host records true for a page down and false for a page up. Paging moves the view and
        // leaves the selected row where it is.
        const std::vector<bool> pages =
            c.pages == 0 ? std::vector<bool>{} : std::vector<bool>{c.pages > 0};
        EXPECT_EQ(host.pages, pages);
    }
}

// With no rows, Home and Down must not select row 0, which doesn't exist here.
TEST_F(ValveTextViewTest, KeysOnAnEmptyListSelectNothing) {
    doc.FreeLoadedCatalogue();
    for (fw::Key key : {fw::Key::Home, fw::Key::End, fw::Key::Down, fw::Key::Up}) {
        view.OnKeyDown(key);
        EXPECT_EQ(doc.m_nSelRow, -1);
    }
}

struct ClickCase {
    const char* what;
    int scrollY;
    fw::Point point;
    int expected;
};

TEST_F(ValveTextViewTest, ClickSelectsTheRowUnderThePointer) {
    const ClickCase cases[] = {
        {"manufacturer line", 0, {10, 0}, -1},
        {"captions", 0, {10, 5 * kLine - 1}, -1},
        {"first row, top", 0, {10, 5 * kLine}, 0},
        {"first row, bottom", 0, {10, 6 * kLine - 1}, 0},
        {"second row", 0, {10, 6 * kLine}, 1},
        {"last row", 0, {10, 13 * kLine - 1}, 7},
        {"below the last row", 0, {10, 13 * kLine}, -1},
        {"x does not matter", 0, {1000, 7 * kLine}, 2},
        {"scrolled", 2 * kLine, {10, 3 * kLine}, 0},
    };
    SelectStad15();
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from a selected row, so a click outside the rows has to clear it to reach -1 and
        // can't pass by doing nothing.
        doc.SelectRow(4);
        host.scroll = {0, c.scrollY};
        spy.hints.clear();
        view.OnLButtonDown(c.point);
        EXPECT_EQ(doc.m_nSelRow, c.expected);
        EXPECT_EQ(spy.hints, std::vector<long>{HINT_NEWROW});
    }
}

struct StepCommandCase {
    unsigned id;
    int step;
};

// Each step is the reciprocal of the increment: 1 / 0.05 = 20. Step 0 stands for the table points.
constexpr StepCommandCase kStepCommands[] = {
    {res::ID_SETTINGS_TABLE, 0},       {res::ID_SETTINGS_STEP_0_1, 10},
    {res::ID_SETTINGS_STEP_0_05, 20},  {res::ID_SETTINGS_STEP_0_02, 50},
    {res::ID_SETTINGS_STEP_0_01, 100},
};

TEST_F(ValveTextViewTest, StepCommandsSetTheStepAndCheckIt) {
    SelectStad15();
    for (const StepCommandCase& command : kStepCommands) {
        SCOPED_TRACE(command.id);
        EXPECT_TRUE(view.OnCmdMsg(command.id, fw::CommandCode::Execute, nullptr));
        EXPECT_EQ(doc.m_nStep, command.step);
        // Queries all five commands after each choice, so a check mark left on the previous step
        // is caught as well as a missing one.
        for (const StepCommandCase& other : kStepCommands) {
            // The query comes through the document's routing, as from any pane.
            fw::CmdUI ui(other.id);
            EXPECT_TRUE(doc.RouteCmdToViews(nullptr, other.id, fw::CommandCode::Update, &ui));
            EXPECT_TRUE(ui.m_bEnabled);
            EXPECT_EQ(ui.m_nCheck, other.id == command.id ? 1 : 0) << other.id;
        }
    }
}

TEST_F(ValveTextViewTest, StepCommandsAreDisabledWithoutACatalogue) {
    doc.FreeLoadedCatalogue();
    for (const StepCommandCase& command : kStepCommands) {
        fw::CmdUI ui(command.id);
        // The view still answers the query with true; the missing catalogue shows in the disabled
        // state, not in an unhandled command.
        EXPECT_TRUE(view.OnCmdMsg(command.id, fw::CommandCode::Update, &ui));
        EXPECT_FALSE(ui.m_bEnabled) << command.id;
    }
}

TEST_F(ValveTextViewTest, ContextMenuChecksOnlyTheCurrentStep) {
    SelectStad15();
    for (const StepCommandCase& command : kStepCommands) {
        SCOPED_TRACE(command.id);
        view.OnSettingsStep(command.step);
        // Without the reset, the menu from the previous round would pass for a new one if none
        // were shown.
        host.shownMenu.reset();
        view.OnContextMenu({300, 400});
        ASSERT_TRUE(host.shownMenu.has_value());
        EXPECT_EQ(host.shownAt, (fw::Point{300, 400}));
        std::vector<unsigned> checked;
        for (const fw::MenuItem& item : host.shownMenu->items) {
            EXPECT_FALSE(item.grayed);
            if (item.checked) {
                checked.push_back(item.id);
            }
        }
        EXPECT_EQ(checked, std::vector<unsigned>{command.id});
        EXPECT_EQ(doc.m_nStep, command.step) << "nothing chosen, nothing changed";
    }
}

TEST_F(ValveTextViewTest, ContextMenuCarriesOutTheChosenCommand) {
    SelectStad15();
    host.choice = res::ID_SETTINGS_STEP_0_05;
    view.OnContextMenu({0, 0});
    EXPECT_EQ(doc.m_nStep, 20);

    // The object is handed to nobody, so it takes the copied data just by being alive; it must
    // exist before the menu carries out Copy.
    TestClipboard clipboard;
    host.choice = res::ID_EDIT_COPY;
    view.OnContextMenu({0, 0});
    EXPECT_EQ(clipboard.calls, 1) << "Copy reaches the document";
    EXPECT_FALSE(clipboard.bytes.empty());
}

TEST_F(ValveTextViewTest, ResizePaneCallsTheFramesHandler) {
    fw::CmdUI ui(res::ID_RESIZE_PANE);
    EXPECT_TRUE(view.OnCmdMsg(res::ID_RESIZE_PANE, fw::CommandCode::Update, &ui));
    EXPECT_TRUE(ui.m_bEnabled);
    EXPECT_TRUE(view.OnCmdMsg(res::ID_RESIZE_PANE, fw::CommandCode::Execute, nullptr))
        << "without a handler the command does nothing";

    int calls = 0;
    // The handler refers to a local variable, while the view lives on until the fixture is
    // destroyed, so the command must not be run after the test body ends.
    view.SetResizePaneHandler([&calls] { ++calls; });
    EXPECT_TRUE(view.OnCmdMsg(res::ID_RESIZE_PANE, fw::CommandCode::Execute, nullptr));
    EXPECT_EQ(calls, 1);
}

struct ScrollIntoViewCase {
    const char* what;
    fw::Point scroll;
    int row;
    std::optional<fw::Point> scrolledTo;  // none: no scroll
};

// A hidden row is moved to y 142 in the pane, and the result is held between 0 and 5412. Row 13
// covers 288 to 304: at scroll 4 the pane ends at 304 and shows it whole, while at scroll 3 one
// pixel is cut off and the view scrolls to 288 - 142 = 146. Row 350 would want 5538 and gets 5412;
// row 0 would want -62 and gets 0.
TEST_F(ValveTextViewTest, SelectingAHiddenRowScrollsItToTheMiddle) {
    // Step 0.01 gives 351 rows; the content is 357 lines high and the pane 300 pixels.
    const int middle = (300 - kLine) / 2;
    const int maxY = 357 * kLine - 300;
    const ScrollIntoViewCase cases[] = {
        {"visible row", {0, 0}, 3, std::nullopt},
        {"bottom on the pane's edge", {0, 4}, 13, std::nullopt},
        {"one pixel past the bottom", {0, 3}, 13, fw::Point{0, 18 * kLine - middle}},
        {"top on the pane's edge", {0, 15 * kLine}, 10, std::nullopt},
        {"one pixel above the top", {0, 15 * kLine + 1}, 10, fw::Point{0, 15 * kLine - middle}},
        {"far row, left edge brought back", {7, 0}, 200, fw::Point{0, 205 * kLine - middle}},
        {"near the end", {0, 0}, 350, fw::Point{0, maxY}},
        {"near the start", {3, 3000}, 0, fw::Point{0, 0}},
    };
    SelectStad15();
    view.OnSettingsStep(100);
    ASSERT_EQ(view.m_nRows, 351);
    for (const ScrollIntoViewCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the selection first, so that selecting the row is a real change in each case, and
        // does so before the scroll is set, as a selection may itself scroll.
        doc.SelectRow(-1);
        host.scroll = c.scroll;
        ClearRecords();
        doc.SelectRow(c.row);
        if (c.scrolledTo) {
            EXPECT_EQ(host.scrollTos, std::vector<fw::Point>{*c.scrolledTo});
        } else {
            EXPECT_TRUE(host.scrollTos.empty());
        }
        // The new row is repainted where it now stands.
        ASSERT_EQ(host.invalidations.size(), 2u);
        // Compared with the position after any scroll: a view that worked out the band before
        // scrolling would repaint the wrong place.
        EXPECT_EQ(host.invalidations[1].rect,
                  RowBand(c.row).Offset(-host.scroll.x, -host.scroll.y));
    }
}

// The old row's band comes first, then the new one's. Neither needs erasing, because drawing a row
// fills its whole band with its background colour.
TEST_F(ValveTextViewTest, MovingTheSelectionRepaintsOnlyTheTwoRows) {
    SelectStad15();
    doc.SelectRow(3);
    ClearRecords();
    view.OnKeyDown(fw::Key::Down);
    ASSERT_EQ(host.invalidations.size(), 2u);
    EXPECT_FALSE(host.invalidations[0].whole);
    EXPECT_FALSE(host.invalidations[0].erase);
    EXPECT_EQ(host.invalidations[0].rect, RowBand(3));
    EXPECT_FALSE(host.invalidations[1].whole);
    EXPECT_FALSE(host.invalidations[1].erase);
    EXPECT_EQ(host.invalidations[1].rect, RowBand(4));
    EXPECT_TRUE(host.scrollTos.empty());

    // From no selection the first band repainted is the captions line.
    doc.SelectRow(-1);
    ClearRecords();
    view.OnKeyDown(fw::Key::Down);
    ASSERT_EQ(host.invalidations.size(), 2u);
    // The old selection -1 goes through the same sum as a real row: (-1 + 5) * 16 = 64, the top of
    // the captions line.
    EXPECT_EQ(host.invalidations[0].rect, RowBand(-1));
    EXPECT_EQ(host.invalidations[1].rect, RowBand(0));
}

}  // namespace
