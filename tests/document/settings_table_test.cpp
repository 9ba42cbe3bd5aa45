/*
 * Checks the settings table of a valve size, that is the strings, decimals and row count shown for
 * a chosen step. Built-in sizes run through a parameterized test that compares a few rows per
 * case, and a size made by hand covers the one-point edge. A table can be built from catalogue
 * entries or from a document, and the tests expect the same text from both. The last tests follow
 * the table through step names, the Copy command and a document whose catalogue has been freed.
 */
#include "document/settings_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/catalogue.h"
#include "document/quentorix_doc.h"
#include "tests/support/builtin_lookup.h"
#include "tests/support/test_clipboard.h"

using doc::SettingsTable;

namespace {

// One expected row. The index counts from zero, and the two values are the displayed strings, so a
// wrong number of decimals fails as surely as a wrong number.
struct Row {
    int index;
    const char* position;
    const char* kv;
    bool isPoint;
};

struct Case {
    const char* name;
    const char* manufacturer;
    const char* type;  // as stored, a soft hyphen for the arrow
    const char* size;
    // Rows per unit of position, or 0 for the table's own points only. STAD 10 runs from 1.0 to
    // 4.0, so step 10 gives 3 * 10 + 1 = 31 rows and step 50 gives 151.
    int step;
    // Zero means the count is not checked for this case.
    int rows;
    int positionDecimals;
    int kvDecimals;
    const char* typeLine;
    Row first;
    Row other;
};

// Sizes whose decimals change with the step in each way the table knows: positions gain
// decimals below 0.1, Kv values gain them in every step mode, float-stored Kv has its own.
const Case kCases[] = {
    {"PointsOnly",
     "TA",
     "STAD",
     "10",
     0,
     7,
     1,
     2,
     "STAD",
     {0, "1.0", "0.09", true},
     {6, "4.0", "2.00", true}},
    {"StepTenthShowsAThirdKvDecimal",
     "TA",
     "STAD",
     "10",
     10,
     31,
     1,
     3,
     "STAD",
     {0, "1.0", "0.090", true},
     {2, "1.2", "0.123", false}},
    {"StepHundredthShowsTwoPositionDecimals",
     "TA",
     "STAD",
     "10",
     100,
     301,
     2,
     3,
     "STAD",
     {0, "1.00", "0.090", true},
     {1, "1.01", "0.092", false}},
    {"StepFiftieth",
     "TA",
     "STAD",
     "10",
     50,
     151,
     2,
     3,
     "STAD",
     {0, "1.00", "0.090", true},
     {1, "1.02", "0.093", false}},
    {"FloatKv",
     "ARI",
     "Astra",
     "200",
     10,
     0,
     1,
     2,
     "Astra",
     {0, "0.1", "20.60", true},
     {1, "0.2", "22.00", true}},
    {"ArrowInTheTypeLine",
     "Comap",
     "750 A\xAD"
     "B",
     "15",
     20,
     0,
     2,
     3,
     "750 A->B",
     {0, "5.00", "0.185", true},
     {1, "5.05", "0.186", false}},
};

class SettingsTableCase : public ::testing::TestWithParam<Case> {};

TEST_P(SettingsTableCase, RowsDecimalsAndTitlesAreWhatTheTableShows) {
    const Case& c = GetParam();
    // A failed lookup must stop the test here, because the indexes are used on the catalogue
    // arrays right below.
    const SizeIndex i = FindBuiltInSize(c.manufacturer, c.type, c.size);
    ASSERT_GE(i.s, 0);
    const core::Manufacturer& maker = core::BuiltInCatalogue.manufacturers[i.m];
    const core::ValveType& type = maker.types[i.t];
    const SettingsTable table(maker, type, type.sizes[i.s], c.step);

    if (c.rows > 0) {
        EXPECT_EQ(table.Rows(), c.rows);
    }
    EXPECT_EQ(table.Step(), c.step);
    EXPECT_EQ(table.PositionDecimals(), c.positionDecimals);
    EXPECT_EQ(table.KvDecimals(), c.kvDecimals);
    EXPECT_EQ(table.ManufacturerLine(), c.manufacturer);
    EXPECT_EQ(table.TypeLine(), c.typeLine);
    std::string sizeLine = "DN";
    sizeLine += c.size;
    EXPECT_EQ(table.SizeLine(), sizeLine);
    for (const Row& row : {c.first, c.other}) {
        ASSERT_LT(row.index, table.Rows());
        EXPECT_EQ(table.PositionText(row.index), row.position) << row.index;
        EXPECT_EQ(table.KvText(row.index), row.kv) << row.index;
        EXPECT_EQ(table.IsTablePoint(row.index), row.isPoint) << row.index;
    }

    // The document's table over its own rows is the very same table.
    doc::CQuentorixDoc document;
    // The document needs its size and step set before the table is built from it. Comparing the
    // tab text covers titles and rows in one go.
    ASSERT_TRUE(document.OnNewDocument());
    document.SelectSize(i.m, i.t, i.s, nullptr);
    document.SetStep(c.step);
    const SettingsTable fromDocument(document);
    EXPECT_EQ(fromDocument.TabText(), table.TabText());
}

// The case name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sizes, SettingsTableCase, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

// A size of one point keeps one row at every step: no step walks past its only position.
TEST(SettingsTable, OnePointSizeHasOneRowAtEveryStep) {
    // Both arrays hold hundredths here: 250 reads back as position 2.5 and 1234 as Kv 12.34.
    static const std::uint16_t positions[] = {250};
    static const std::uint16_t kv[] = {1234};
    const core::ValveSize size{"15", positions, kv, 1, 3};
    const core::ValveType type{"One", "One", &size, 1};
    const std::int32_t typeCount = 1;
    const core::Manufacturer maker{"Maker", &type, &typeCount};
    for (const doc::TableStep& step : doc::kTableSteps) {
        const SettingsTable table(maker, type, size, step.step);
        ASSERT_EQ(table.Rows(), 1) << step.name;
        EXPECT_TRUE(table.IsTablePoint(0));
        EXPECT_FLOAT_EQ(table.Position(0), 2.5f);
        EXPECT_FLOAT_EQ(table.Kv(0), 12.34f);
    }
}

TEST(SettingsTable, StepsAreFoundByTheirNamesOnly) {
    // The match is exact: "0.10" equals 0.1 as a number and "Table" differs only in case, yet both
    // give -1. For a known name the step is the reciprocal, so "0.05" gives 20.
    const struct {
        const char* name;
        int step;
    } cases[] = {{"table", 0},  {"0.1", 10},  {"0.05", 20}, {"0.02", 50},
                 {"0.01", 100}, {"0.10", -1}, {"", -1},     {"Table", -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(doc::FindTableStep(c.name), c.step) << c.name;
    }
}

// The clipboard's text carries the table's strings: at step 0.1 the Kv keeps its third
// decimal, which the SYLK cells' number format rounds away.
TEST(SettingsTable, CopyOffersTheShownStringsAsTabText) {
    TestClipboard clipboard;
    doc::CQuentorixDoc document;
    ASSERT_TRUE(document.OnNewDocument());
    const SizeIndex i = FindBuiltInSize("TA", "STAD", "10");
    document.SelectSize(i.m, i.t, i.s, nullptr);
    document.SetStep(10);
    document.OnEditCopy();
    const std::string start = "TA\nSTAD\nDN10\n\nPos\tKv\n1.0\t0.090\n1.1\t0.106\n1.2\t0.123\n";
    EXPECT_EQ(clipboard.text.substr(0, start.size()), start);
    // The last row is exactly ten characters long, counting the tab and the line feed.
    EXPECT_EQ(clipboard.text.substr(clipboard.text.size() - 10), "4.0\t2.000\n");
    // One copy fills both forms: the SYLK bytes and the tab text.
    const std::string sylk(clipboard.bytes.begin(), clipboard.bytes.end());
    EXPECT_NE(sylk.find("F;P2;FF2G;C2\r\n"), std::string::npos) << "cells keep two decimals";
}

TEST(SettingsTable, DocumentWithoutCatalogueGivesAnEmptyTable) {
    doc::CQuentorixDoc document;
    ASSERT_TRUE(document.OnNewDocument());
    document.FreeLoadedCatalogue();
    const SettingsTable table(document);
    EXPECT_EQ(table.Rows(), 0);
    // The three title lines stay as empty lines, followed by the blank separator and the column
    // heads, so the layout matches that of a filled table.
    EXPECT_EQ(table.TabText(), "\n\n\n\nPos\tKv\n");
}

}  // namespace
