/*
 * Runs the CSV field writer over a table of inputs and compares the result with the exact text
 * expected in one of two quoting modes.
 */
#include "document/csv_field.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Inner quotes are doubled before the field is wrapped. A leading # stays bare under kSpecial but
// is quoted under kReadBack, where a # further inside needs no quotes.
TEST(CsvField, QuotesWhatASpreadsheetWouldSplit) {
    const struct {
        const char* field;
        doc::CsvQuoting quoting;
        const char* written;
    } cases[] = {
        {"plain", doc::CsvQuoting::kSpecial, "plain"},
        {"", doc::CsvQuoting::kSpecial, ""},
        {"Boiler room, riser 1", doc::CsvQuoting::kSpecial, "\"Boiler room, riser 1\""},
        {"say \"high\"", doc::CsvQuoting::kSpecial, "\"say \"\"high\"\"\""},
        {"line\rbreak", doc::CsvQuoting::kSpecial, "\"line\rbreak\""},
        {"line\nbreak", doc::CsvQuoting::kSpecial, "\"line\nbreak\""},
        {"#1", doc::CsvQuoting::kSpecial, "#1"},
        {"#1", doc::CsvQuoting::kReadBack, "\"#1\""},
        {" padded ", doc::CsvQuoting::kReadBack, "\" padded \""},
        {"in # middle", doc::CsvQuoting::kReadBack, "in # middle"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(doc::CsvField(c.field, c.quoting), c.written) << c.field;
    }
}

}  // namespace
