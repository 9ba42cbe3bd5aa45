/*
 * Follows a Kv table from pasted text to catalogue: text is split into pairs of strings, a draft
 * of such pairs is read under the valve data rules, and WithKvTable puts a draft into a catalogue.
 * Cells stay strings up to that reading, so an error can quote what was typed. The last test is a
 * chain in which later calls take the catalogue an earlier one returned, so its steps cannot be
 * reordered.
 */
#include "document/valve_data/kv_table_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "document/valve_data/provenance.h"
#include "document/valve_data/valve_data_csv.h"

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

// The separator is the locale's decimal sign, not the one between cells; the expected rows hold a
// point whichever was used.
struct PasteCase {
    const char* name;
    const char* text;
    char separator;
    Rows rows;
};

// What a spreadsheet puts on the clipboard, in the formats and locales it comes in.
TEST(KvTableEdit, PastedRowsSplitAtTabsOrSemicolonsWithTheLocalesDecimal) {
    // The last case also shows that a tab at the end of a line adds no third cell, that a blank
    // line is skipped and that the last line needs no line end.
    const PasteCase cases[] = {
        {"tabs, point", "0.5\t0.127\n1\t0.212\n", '.', {{"0.5", "0.127"}, {"1", "0.212"}}},
        {"semicolons, comma, CRLF",
         "0,5;0,127\r\n1;0,212\r\n",
         ',',
         {{"0.5", "0.127"}, {"1", "0.212"}}},
        {"tabs, comma, trailing tab",
         "0,5\t0,127\t\n\n1,5\t0,314",
         ',',
         {{"0.5", "0.127"}, {"1.5", "0.314"}}},
    };
    for (const PasteCase& c : cases) {
        Rows rows;
        std::string error;
        ASSERT_TRUE(doc::ParsePastedRows(c.text, c.separator, &rows, &error)) << c.name << error;
        EXPECT_EQ(rows, c.rows) << c.name;
    }
    Rows rows = {{"kept", "as it was"}};
    std::string error;
    EXPECT_FALSE(doc::ParsePastedRows("0.5\t0.127\n2\n", '.', &rows, &error));
    EXPECT_EQ(error, "line 2: 1 cell where a position and its Kv are needed");
    EXPECT_EQ(rows, (Rows{{"kept", "as it was"}}));
}

struct RuleCase {
    const char* name;
    Rows rows;
    const char* error;
};

// The valve data rules, each fault named by its row as the editor shows the table.
TEST(KvTableEdit, EachRuleNamesTheRowAtFault) {
    // Rows count from 1 with no header, so the third pair is row 3. The draft's size "15" is named
    // DN15 in the messages.
    const RuleCase cases[] = {
        {"descending",
         {{"1", "0.2"}, {"2", "0.4"}, {"1.5", "0.3"}},
         "row 3: position 1.5 of Mine V DN15 is below the one before it, 2 in row 2 (positions "
         "ascend within a size)"},
        {"twice",
         {{"1", "0.2"}, {"1", "0.3"}},
         "row 2: position 1 of Mine V DN15 appears twice (first in row 1)"},
        {"not a number",
         {{"1", "0.2"}, {"2", "abc"}},
         "row 2: Kv \"abc\" is not a decimal number like 1.234"},
    };
    for (const RuleCase& c : cases) {
        doc::KvTableDraft draft{"Mine", "V", "15", "", c.rows};
        std::string error;
        EXPECT_EQ(doc::ReadKvTableDraft(draft, &error), nullptr) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
    // With no row to blame, an empty table gets a message of its own.
    std::string error;
    EXPECT_EQ(doc::ReadKvTableDraft({"Mine", "V", "15", "", {}}, &error), nullptr);
    EXPECT_EQ(error, "the table has no rows");
}

// A table goes into a file's catalogue in the place of the size edited, or after its type's
// sizes; every other size keeps its values and source, and a second size of the same name is
// refused.
TEST(KvTableEdit, TablesGoIntoTheCatalogueKeepingTheOthersNotes) {
    std::string error;
    const auto file = doc::ReadValveCsv(
        "manufacturer,type,size,position,kv,values,source\n"
        "Mine,V,15,1,0.5,published,sheet 1\n"
        "Mine,V,20,1,1.5,published,sheet 2\n",
        "f.csv", &error);
    ASSERT_NE(file, nullptr) << error;

    doc::KvTableDraft draft = doc::DraftOfSize(file->View(), file.get(), 0, 0, 1);
    EXPECT_EQ(draft.source, "sheet 2");
    EXPECT_EQ(draft.rows, (Rows{{"1", "1.5"}}));
    draft.rows = {{"0.5", "0.9"}, {"1", "1.6"}};
    draft.source = "sheet 2, 2nd edition";
    core::SizeIndex placed{};
    // Passing this index replaces that size; the calls with nullptr add a new one instead.
    const core::SizeIndex twenty{0, 0, 1};
    auto edited = doc::WithKvTable(file->View(), file.get(), draft, &twenty, &placed, &error);
    ASSERT_NE(edited, nullptr) << error;
    EXPECT_EQ(placed.size, 1);
    // The edited size turns from published to own, while size 15 keeps its line. Both new Kv
    // values have one decimal, hence kv_format 2, and the comma in the source makes the writer
    // quote it.
    EXPECT_EQ(doc::WriteValveCsv(edited->View(), edited.get()),
              "manufacturer,type,short_name,size,position,kv,kv_format,values,source\n"
              "Mine,V,V,15,1,0.5,2,published,sheet 1\n"
              "Mine,V,V,20,0.5,0.9,2,own,\"sheet 2, 2nd edition\"\n"
              "Mine,V,V,20,1,1.6,2,own,\"sheet 2, 2nd edition\"\n");

    const doc::KvTableDraft fresh{"Other", "W", "25", "", {{"1", "2.5"}, {"2", "4.0"}}};
    auto added = doc::WithKvTable(edited->View(), edited.get(), fresh, nullptr, &placed, &error);
    ASSERT_NE(added, nullptr) << error;
    EXPECT_EQ(placed.manufacturer, 1);
    EXPECT_EQ(doc::ProvenanceOf(added->View(), added.get(), 0, 0, 0).source, "sheet 1");
    EXPECT_EQ(core::GetPointKv(&added->View().manufacturers[1].types[0].sizes[0], 1), 4.0);

    // The same draft again, with no size named for replacement, meets the DN25 added above.
    EXPECT_EQ(doc::WithKvTable(added->View(), added.get(), fresh, nullptr, &placed, &error),
              nullptr);
    EXPECT_EQ(error, "Other W DN25 is in the catalogue already; edit its Kv table instead");

    // The first size of a new user catalogue.
    auto own =
        doc::WithKvTable(core::Catalogue{nullptr, 0}, nullptr, fresh, nullptr, &placed, &error);
    // An empty catalogue without an owner is a valid start: the count goes from 0 to 1.
    ASSERT_NE(own, nullptr) << error;
    EXPECT_EQ(own->View().count, 1);
}

}  // namespace
