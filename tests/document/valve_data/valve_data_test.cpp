/*
 * Exercises the catalogue readers, the CSV writer, the copying of catalogues and the guess at a
 * file's kind. Broken input sits in tables beside the complete error text, because a refusal is a
 * null result plus that text. Accepted input is checked field by field, or written out, read again
 * and compared through ExpectSameCatalogue. Text holds names in UTF-8 while the records hold them
 * in Windows-1252, so expected names are spelled differently on the two sides. View() refers to
 * records of the owning catalogue, so tests keep the returned pointer while they look at them.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/catalogue.h"
#include "document/valve_data/owned_catalogue.h"
#include "document/valve_data/valve_data.h"
#include "document/valve_data/valve_data_csv.h"
#include "document/valve_data/valve_data_json.h"

namespace {

constexpr char kHeader[] = "manufacturer,type,size,position,kv\n";

// Every name, count, position and stored Kv (floats by their bits) of two catalogues agree.
void ExpectSameCatalogue(const core::Catalogue& a, const core::Catalogue& b) {
    // A failed ASSERT leaves this helper only, and the calling test goes on. Counts are compared
    // before the loops because the indexes into b are bounded by a's counts.
    ASSERT_EQ(a.count, b.count);
    for (int m = 0; m < a.count; ++m) {
        const core::Manufacturer& ma = a.manufacturers[m];
        const core::Manufacturer& mb = b.manufacturers[m];
        ASSERT_STREQ(ma.name, mb.name);
        ASSERT_EQ(*ma.typeCount, *mb.typeCount) << ma.name;
        for (int t = 0; t < *ma.typeCount; ++t) {
            const core::ValveType& ta = ma.types[t];
            const core::ValveType& tb = mb.types[t];
            ASSERT_STREQ(ta.name, tb.name);
            ASSERT_STREQ(ta.shortName, tb.shortName);
            ASSERT_EQ(ta.sizeCount, tb.sizeCount) << ta.name;
            for (int s = 0; s < ta.sizeCount; ++s) {
                const core::ValveSize& sa = ta.sizes[s];
                const core::ValveSize& sb = tb.sizes[s];
                const std::string where = std::string(ma.name) + " " + ta.name + " " + sa.name;
                ASSERT_STREQ(sa.name, sb.name) << where;
                ASSERT_EQ(sa.pointCount, sb.pointCount) << where;
                // The format must agree before the values are read, since it decides whether kv
                // holds floats (0) or 16-bit whole numbers (the others).
                ASSERT_EQ(sa.kvFormat, sb.kvFormat) << where;
                for (int i = 0; i < sa.pointCount; ++i) {
                    ASSERT_EQ(sa.positions[i], sb.positions[i]) << where;
                    if (sa.kvFormat == 0) {
                        // Comparing bits is stricter than comparing floats: 0.0 and -0.0 would be
                        // equal as numbers but differ here.
                        ASSERT_EQ(std::bit_cast<std::uint32_t>(core::KvFloat(&sa)[i]),
                                  std::bit_cast<std::uint32_t>(core::KvFloat(&sb)[i]))
                            << where << " point " << i;
                    } else {
                        ASSERT_EQ(core::KvU16(&sa)[i], core::KvU16(&sb)[i])
                            << where << " point " << i;
                    }
                }
            }
        }
    }
}

// Fixes the file name that begins the expected messages; the number after it is the line at fault.
std::unique_ptr<doc::OwnedCatalogue> Csv(const std::string& text, std::string* error) {
    return doc::ReadValveCsv(text, "t.csv", error);
}

std::string Lines(const std::string& header, const std::string& line, int n,
                  const std::function<std::string(int)>& vary) {
    std::string text = header;
    for (int i = 0; i < n; ++i) {
        text += vary(i) + line;
    }
    return text;
}

// One refusal per rule, each naming the line at fault.
struct Refusal {
    const char* rule;
    std::string text;
    std::string message;  // the whole error
};

std::vector<Refusal> Refusals() {
    // A std::string, so that the cases can join it to literals with +, which two literals do not
    // allow.
    const std::string h = kHeader;
    // The numeric cases follow from storage. Positions are 16-bit hundredths, so 655.35 is 65535
    // and 655.36 no longer fits; duplicates are found by value, so 1.00 repeats 1. A kv_format
    // from 1 to 4 keeps one decimal fewer than its number: format 3 would store 1.234 as 123.4,
    // which is not whole, and format 1 stops at 65535, below 70000. Lines with far too many commas
    // get "more than" the allowed fields instead of a count.
    return {
        {"positions ascend", h + "A,T,15,1,0.5\nA,T,15,2,0.6\nA,T,15,1.5,0.7\n",
         "t.csv:4: position 1.5 of A T DN15 is below the one before it, 2 on line 3 "
         "(positions ascend within a size)"},
        {"a size's lines apart", h + "A,T,15,1,0.5\nA,T,20,1,0.6\nA,T,15,2,0.7\n",
         "t.csv:4: A T DN15 continues here, but its lines before end on line 2 and other sizes "
         "come between (a size's lines go together)"},
        {"a size's lines apart, once with DN",
         h + "A,T,DN15,1,0.5\nA,T,15,2,0.6\nB,T,15,1,0.6\nA,T,DN15,3,0.7\n",
         "t.csv:5: A T DN15 continues here, but its lines before end on line 3 and other sizes "
         "come between (a size's lines go together)"},
        {"DN taken once", h + "A,T,DNDN15,1,0.5\n",
         "t.csv:2: size name \"DNDN15\" holds \"DN\" twice"},
        {"blank before a size", h + "A,T, 15,1,0.5\n",
         "t.csv:2: size name \" 15\" has blanks before or after it"},
        {"blank after a type", h + "A,STAD ,15,1,0.5\n",
         "t.csv:2: type name \"STAD \" has blanks before or after it"},
        {"blank around a manufacturer", "manufacturer,type,size,position,kv\n\" TA\",T,15,1,0.5\n",
         "t.csv:2: manufacturer name \" TA\" has blanks before or after it"},
        {"types differing in letter case", h + "TA,STAD,15,1,0.5\nTA,stad,15,1,0.5\n",
         "t.csv:3: type \"stad\" differs from \"STAD\" on line 2 only in letter case, which "
         "makes them ambiguous"},
        {"makers differing in letter case", h + "Caf\xC3\xA9,T,15,1,0.5\nCAF\xC3\x89,T,15,1,0.5\n",
         "t.csv:3: manufacturer \"CAF\xC3\x89\" differs from \"Caf\xC3\xA9\" on line 2 only in "
         "letter case, which makes them ambiguous"},
        {"a field beyond the header's", h + "A,T,15,1,0.5,x\n",
         "t.csv:2: more than 5 fields, but the header has 5"},
        {"a line of commas", h + std::string(100000, ','),
         "t.csv:2: more than 5 fields, but the header has 5"},
        {"a header of commas", std::string(100000, ','),
         "t.csv:1: more than 10 fields, but a line has at most 10"},
        {"a field too long", h + "A,T," + std::string(4097, '1') + ",1,0.5\n",
         "t.csv:2: field 3 is longer than 4096 bytes"},
        {"a quoted field too long", h + "A,\"" + std::string(5000, 'x') + "\",15,1,0.5\n",
         "t.csv:2: field 2 is longer than 4096 bytes"},
        {"more sizes than a packed file holds",
         Lines(h, ",1,0.5\n", 65536,
               [](int i) {
                   return std::string("A").append(std::to_string(i / 65025)) + ",T" +
                          std::to_string(i / 255 % 255) + "," + std::to_string(i % 255);
               }),
         "t.csv:65537: more than 65535 sizes, which a packed catalogue file cannot hold"},
        {"duplicate point", h + "A,T,15,1,0.5\nA,T,15,1.00,0.6\n",
         "t.csv:3: position 1 of A T DN15 appears twice (first on line 2)"},
        {"position above 655.35", h + "A,T,15,655.36,0.5\n",
         "t.csv:2: position 655.36 is above 655.35"},
        {"position with three decimals", h + "A,T,15,1.005,0.5\n",
         "t.csv:2: position \"1.005\" has more than two decimals"},
        {"position negative", h + "A,T,15,-1,0.5\n", "t.csv:2: position \"-1\" is negative"},
        {"position not a number", h + "A,T,15,1e2,0.5\n",
         "t.csv:2: position \"1e2\" is not a decimal number like 2.5"},
        {"Kv negative", h + "A,T,15,1,-0.5\n", "t.csv:2: Kv \"-0.5\" is negative"},
        {"Kv not finite", h + "A,T,15,1,inf\n",
         "t.csv:2: Kv \"inf\" is not a decimal number like 1.234"},
        {"Kv beyond a float", h + "A,T,15,1,1" + std::string(40, '0') + "\n",
         "t.csv:2: Kv 1" + std::string(40, '0') + " of A T DN15 is too large for a 32-bit float"},
        {"no points at all", "# nothing yet\n" + h, "t.csv:2: no table points follow the header"},
        {"256 points in a size",
         Lines(h, ",0.5\n", 256,
               [](int i) { return std::string("A,T,15,").append(std::to_string(i)); }),
         "t.csv:257: more than 255 points in A T DN15"},
        {"256 sizes in a type",
         Lines(h, ",1,0.5\n", 256,
               [](int i) { return std::string("A,T,").append(std::to_string(i)); }),
         "t.csv:257: more than 255 sizes of A T"},
        {"256 types of a manufacturer",
         Lines(h, ",15,1,0.5\n", 256,
               [](int i) { return std::string("A,T").append(std::to_string(i)); }),
         "t.csv:257: more than 255 types of A"},
        {"256 manufacturers",
         Lines(h, ",T,15,1,0.5\n", 256,
               [](int i) { return std::string("A").append(std::to_string(i)); }),
         "t.csv:257: more than 255 manufacturers"},
        {"empty name", h + "A,,15,1,0.5\n", "t.csv:2: type name is empty"},
        {"not Windows-1252", h + "A,\xE4\xB8\xAD,15,1,0.5\n",
         "t.csv:2: type name holds \"\xE4\xB8\xAD\" (U+4E2D), which Windows-1252 cannot hold"},
        {"control character", h + "\"A\tB\",T,15,1,0.5\n",
         "t.csv:2: manufacturer name holds the control character U+0009"},
        {"C1 control character", h + "A,T,\xC2\x85,1,0.5\n",
         "t.csv:2: size name holds the control character U+0085"},
        {"invalid UTF-8", h + "A\xFF,T,15,1,0.5\n",
         "t.csv:2: manufacturer name is not valid UTF-8"},
        {"name too long", h + std::string(64, 'M') + ",T,15,1,0.5\n",
         "t.csv:2: manufacturer name \"" + std::string(64, 'M') +
             "\" is longer than 63 characters"},
        {"size name too long", h + "A,T," + std::string(32, '1') + ",1,0.5\n",
         "t.csv:2: size name \"" + std::string(32, '1') + "\" is longer than 31 characters"},
        {"two arrows", h + "A,A->B->C,15,1,0.5\n",
         "t.csv:2: type name \"A->B->C\" holds more than one arrow \"->\""},
        {"soft hyphen outside a type", h + "A\xC2\xAD,T,15,1,0.5\n",
         "t.csv:2: manufacturer name holds a soft hyphen, which only a type name may hold (as "
         "\"->\")"},
        {"unknown column", "# comment\nmanufacturer,type,size,position,kv,colour\n",
         "t.csv:2: unknown column \"colour\" (columns: manufacturer, type, size, position, kv, "
         "short_name, kv_format, source, values, shares)"},
        {"missing column", "manufacturer,type,position,kv\nA,T,1,0.5\n",
         "t.csv:1: the header lacks the required column \"size\""},
        {"unknown column quoted over lines", "manufacturer,type,size,position,kv,\"a\nb\"\n",
         "t.csv:1: unknown column \"a\\nb\" (columns: manufacturer, type, size, position, kv, "
         "short_name, kv_format, source, values, shares)"},
        {"column twice", "manufacturer,type,size,position,kv,kv\n",
         "t.csv:1: column \"kv\" appears twice"},
        {"no header", "# only a comment\n", "t.csv:2: no header line"},
        {"field count", h + "A,T,15,1\n", "t.csv:2: 4 fields, but the header has 5"},
        {"quote never closed", h + "A,T,15,1,0.5\n\"A,T,15,2,0.6\n",
         "t.csv:3: field 1 opens a quote that is never closed"},
        {"text after a closing quote", h + "\"A\"x,T,15,1,0.5\n",
         "t.csv:2: field 1 has text after its closing quote"},
        {"kv_format not exact",
         "manufacturer,type,size,position,kv,kv_format\nA,T,15,1,0.5,3\nA,T,15,2,1.234,3\n",
         "t.csv:3: Kv 1.234 of A T DN15 is not exactly representable in kv_format 3 (2 "
         "decimals, at most 655.35)"},
        {"kv_format too small for the value",
         "manufacturer,type,size,position,kv,kv_format\nA,T,15,1,70000,1\n",
         "t.csv:2: Kv 70000 of A T DN15 is not exactly representable in kv_format 1 (0 "
         "decimals, at most 65535)"},
        {"kv_format out of range", "manufacturer,type,size,position,kv,kv_format\nA,T,15,1,1,5\n",
         "t.csv:2: kv_format \"5\" is not 0, 1, 2, 3 or 4"},
        {"kv_format differs within a size",
         "manufacturer,type,size,position,kv,kv_format\nA,T,15,1,1,3\nA,T,15,2,1,2\n",
         "t.csv:3: kv_format 2, but 3 on line 2 of A T DN15"},
        {"short name differs within a type",
         "manufacturer,type,short_name,size,position,kv\nA,T,S,15,1,1\nA,T,U,20,1,1\n",
         "t.csv:3: short name \"U\" differs from \"S\" on line 2 of the same type"},
        {"values unknown", "manufacturer,type,size,position,kv,values\nA,T,15,1,1,maybe\n",
         "t.csv:2: values \"maybe\" is not \"illustrative\", \"given\", \"published\" or \"own\""},
    };
}

TEST(ValveCsv, RefusesEachBrokenRuleNamingItsLine) {
    for (const Refusal& r : Refusals()) {
        // Declared anew for each case, so a message left by the case before cannot pass for this
        // one's.
        std::string error;
        // EXPECT lets the remaining cases run after a mismatch, and the rule's name tells which
        // case failed.
        EXPECT_EQ(Csv(r.text, &error), nullptr) << r.rule;
        EXPECT_EQ(error, r.message) << r.rule;
    }
}

TEST(ValveCsv, ReadsWhatSpreadsheetsWrite) {
    // A BOM, CRLF line ends, comments, blank and empty-field lines, quoted names with commas
    // and quotes, columns in any order, a type's sizes split over the file, the arrow, a size
    // written with and without "DN".
    const std::string text =
        "\xEF\xBB\xBF# my valves\r\n"
        "kv,position,size,type,manufacturer,source\r\n"
        "0.5,1,15,\"750 A->B\",\"Maker, \"\"Ltd\"\"\",sheet 3\r\n"
        "\r\n"
        ",,,,,\r\n"
        "1.20,2,DN15,\"750 A->B\",\"Maker, \"\"Ltd\"\"\",\r\n"
        "# between\r\n"
        "2.5,3,15,\"750 A->B\",\"Maker, \"\"Ltd\"\"\",\r\n"
        "7.25,1,15,Caf\xC3\xA9,Other,\"two\nlines\"\r\n"
        "3,1,20,\"750 A->B\",\"Maker, \"\"Ltd\"\"\",\r\n";
    std::string error;
    const auto read = Csv(text, &error);
    ASSERT_NE(read, nullptr) << error;
    const core::Catalogue& c = read->View();
    ASSERT_EQ(c.count, 2);
    // Doubled quotes inside a quoted field stand for one quote, and the comma there does not end
    // the field.
    EXPECT_STREQ(c.manufacturers[0].name, "Maker, \"Ltd\"");
    const core::ValveType& arrow = c.manufacturers[0].types[0];
    // The text's "->" is stored as the single soft hyphen byte 0xAD. The literal is split so that
    // B is not read as part of the hex escape.
    EXPECT_STREQ(arrow.name,
                 "750 A\xAD"
                 "B");
    EXPECT_STREQ(arrow.shortName, arrow.name);  // short_name defaults to the type name
    // "DN15" joined the size "15" instead of making a third one, and the size 20 line found its
    // type again although another manufacturer's line comes between.
    ASSERT_EQ(arrow.sizeCount, 2);
    const core::ValveSize& dn15 = arrow.sizes[0];
    ASSERT_EQ(dn15.pointCount, 3);
    EXPECT_EQ(dn15.kvFormat, 3);  // "1.20" asks for two decimals
    EXPECT_EQ(std::vector<int>(dn15.positions, dn15.positions + 3),
              (std::vector<int>{100, 200, 300}));
    // With two decimals kept, 0.5, 1.20 and 2.5 are stored as 50, 120 and 250.
    EXPECT_EQ(std::vector<int>(core::KvU16(&dn15), core::KvU16(&dn15) + 3),
              (std::vector<int>{50, 120, 250}));
    // The format is worked out for each size by itself: this size's single Kv, 3, has no decimals,
    // while its neighbour of the same type needs two.
    EXPECT_EQ(arrow.sizes[1].kvFormat, 1);
    // The two UTF-8 bytes C3 A9 become the one Windows-1252 byte E9.
    EXPECT_STREQ(c.manufacturers[1].types[0].name, "Caf\xE9");
    // Sources are kept for each point, not for the size, so lines with an empty source field keep
    // an empty entry and the list stays in step with the points.
    EXPECT_EQ(read->Notes(0, 0, 0)->sources, (std::vector<std::string>{"sheet 3", "", ""}));
    EXPECT_EQ(read->Notes(1, 0, 0)->sources, (std::vector<std::string>{"two\nlines"}));
}

// The most decimals written in a size, trailing zeros included, choose the format, as long as
// every value then fits 16 bits; otherwise the size falls back to floats, format 0. "65.535" is
// stored as 65535 in format 4, but "65.536" would be 65536 and becomes a float. In "1.5 65535" the
// one decimal would turn 65535 into 655350, so both values are floats. Four decimals, as in
// "0.0001", are more than a whole-number format keeps.
TEST(ValveCsv, InfersKvFormatFromTheDecimalsWritten) {
    struct Case {
        const char* kvs;  // the size's Kv values, separated by spaces
        int kvFormat;
    } cases[] = {
        {"1 2 30", 1},  {"0.5 1", 2},   {"0.5 1.25", 3}, {"1.20 2", 3},
        {"0.001 1", 4}, {"65.535", 4},  {"65.536", 0},   {"70000", 0},
        {"0.0001", 0},  {"0 0.000", 4}, {"6553.5 1", 2}, {"1.5 65535", 0},
    };
    for (const Case& c : cases) {
        std::string text = kHeader;
        std::istringstream kvs(c.kvs);
        std::string kv;
        // The counter doubles as the position, which makes the points ascend as the reader
        // demands.
        for (int i = 1; kvs >> kv; ++i) {
            text += "A,T,15," + std::to_string(i) + "," + kv + "\n";
        }
        std::string error;
        const auto read = Csv(text, &error);
        ASSERT_NE(read, nullptr) << c.kvs << ": " << error;
        const core::ValveSize& size = read->View().manufacturers[0].types[0].sizes[0];
        EXPECT_EQ(size.kvFormat, c.kvFormat) << c.kvs;
        // A second stream over the same values, since the first has been read to its end.
        std::istringstream again(c.kvs);
        for (int i = 0; again >> kv; ++i) {
            // A float-stored value has lost digits, so the expected number has to pass through
            // float as well: 65.536 as a double is not the 65.536 a float holds. The whole-number
            // formats are compared with the decimal as written.
            EXPECT_DOUBLE_EQ(core::GetPointKv(&size, i),
                             static_cast<double>(c.kvFormat == 0 ? std::stof(kv) : std::stod(kv)))
                << c.kvs;
        }
    }
}

// Compares the records first and the text second. The second export also passes the owner, which
// brings its notes along, and must still give the text that was written without one.
TEST(ValveCsv, BuiltInCatalogueRoundTripsThroughCsv) {
    const std::string csv = doc::WriteValveCsv(core::BuiltInCatalogue);
    std::string error;
    const auto read = Csv(csv, &error);
    ASSERT_NE(read, nullptr) << error;
    ExpectSameCatalogue(read->View(), core::BuiltInCatalogue);
    // Written again, the copy gives the same text.
    EXPECT_EQ(doc::WriteValveCsv(read->View(), read.get()), csv);
}

TEST(ValveCsv, FloatsReadBackBitForBit) {
    static const std::uint16_t positions[] = {0, 100, 200, 300, 400, 500};
    // Values whose text is easily got wrong: 0.1f and 1e-7f have no exact binary form, 3e10f and
    // 1e-7f invite an exponent, and 16777217.0f is already rounded to 16777216, as a float holds
    // 24 significant bits.
    static const float kv[] = {0.1f, 1e-7f, 123456.789f, 3e10f, 16777217.0f, 0.0f};
    // The final 0 is the kvFormat, which makes the records' kv pointer mean floats.
    static const core::ValveSize size{"15", positions, kv, 6, 0};
    static const core::ValveType type{"T", "T", &size, 1};
    // Needs a variable of its own because Manufacturer points to its type count, unlike the sizes
    // and points, whose counts are plain members.
    static const std::int32_t count = 1;
    static const core::Manufacturer maker{"A", &type, &count};
    const core::Catalogue c{&maker, 1};
    const std::string csv = doc::WriteValveCsv(c);
    // Searches for the sign together with the letter, as a bare "e" occurs in the header's column
    // names.
    EXPECT_EQ(csv.find("e-"), std::string::npos) << csv;
    EXPECT_EQ(csv.find("e+"), std::string::npos) << csv;
    std::string error;
    const auto read = Csv(csv, &error);
    ASSERT_NE(read, nullptr) << error;
    ExpectSameCatalogue(read->View(), c);
}

TEST(ValveCsv, SourcesAndValuesSurviveAnExport) {
    const std::string text =
        "manufacturer,type,size,position,kv,values,source\n"
        "A,T,15,1,0.5,given,\"sheet 4, 2021\"\n"
        "A,T,15,2,0.75,given,\n";
    std::string error;
    const auto read = Csv(text, &error);
    ASSERT_NE(read, nullptr) << error;
    const std::string out = doc::WriteValveCsv(read->View(), read.get());
    // 0.5 comes back as 0.50 because 0.75 gives the whole size two decimals, format 3. The source
    // with a comma is quoted again, and the empty one of the second point stays empty instead of
    // taking over its neighbour's.
    EXPECT_EQ(out,
              "manufacturer,type,short_name,size,position,kv,kv_format,values,source\n"
              "A,T,T,15,1,0.50,3,given,\"sheet 4, 2021\"\n"
              "A,T,T,15,2,0.75,3,given,\n");
}

// The short name defaults to the type name, so the longest type name must survive an export
// that writes it out as a short name as well.
TEST(ValveCsv, LongestNamesSurviveAnExport) {
    // These are the greatest lengths accepted; the refusal table has a manufacturer name and a
    // size name one character longer.
    const std::string maker(63, 'M');
    const std::string type(63, 'T');
    const std::string size(31, '1');
    std::string error;
    const auto read =
        Csv(std::string(kHeader) + maker + "," + type + "," + size + ",1,1\n", &error);
    ASSERT_NE(read, nullptr) << error;
    const auto again = Csv(doc::WriteValveCsv(read->View(), read.get()), &error);
    ASSERT_NE(again, nullptr) << error;
    // Both catalogues must still be alive here, as the comparison reads the records behind each
    // view.
    ExpectSameCatalogue(again->View(), read->View());
}

TEST(OwnedCatalogue, CopyOfTheBuiltInCatalogueSharesWhatItShares) {
    const auto copy = doc::CopyCatalogue(core::BuiltInCatalogue);
    ExpectSameCatalogue(copy->View(), core::BuiltInCatalogue);
    // Look-alike types keep pointing to one run of size records.
    const core::Catalogue& c = copy->View();
    // Counts pairs of types of one manufacturer whose size pointers are equal, each pair once
    // because u stays below t. The comparison yields 0 or 1, which is added up.
    int shared = 0;
    for (int m = 0; m < c.count; ++m) {
        for (int t = 1; t < *c.manufacturers[m].typeCount; ++t) {
            for (int u = 0; u < t; ++u) {
                shared += c.manufacturers[m].types[t].sizes == c.manufacturers[m].types[u].sizes;
            }
        }
    }
    // A copy that gave each type its own records would still pass ExpectSameCatalogue but leave
    // this at 0. The test asks for more than 0, not for an exact number, so it does not depend on
    // how many types share.
    EXPECT_GT(shared, 0);
}

struct JsonRefusal {
    const char* rule;
    std::string text;
    std::string message;
};

TEST(ValveJson, RefusesWhatListJsonNeverWrites) {
    // A correct size on a single line, so that cases built from it fail for what surrounds it and
    // not for the size itself. Its numbers are in stored form: position 100 is 1.00, and kv 50 in
    // format 3 is 0.5.
    const std::string size15 =
        "{\"name\": \"15\", \"pointCount\": 2, \"kvFormat\": 3, \"positions\": [100, 200], "
        "\"kv\": [50, 75]}";
    const auto maker = [](const std::string& sizes) {
        return "[\n  {\"name\": \"A\",\n   \"types\": [{\"name\": \"T\", \"shortName\": \"T\",\n"
               "     \"sizes\": [\n" +
               sizes + "]}]}\n]\n";
    };
    // JSON carries the stored numbers, so the limits apply to them directly: 65536 is refused for
    // a 16-bit format whatever its decimals. The rules on blanks, letter case and "DN" match those
    // for CSV. The last text, 100 opening brackets, is also unfinished JSON, but the depth is what
    // gets reported.
    const JsonRefusal cases[] = {
        {"not JSON", "[\n{\"name\": }\n]", "t.json:2: unexpected character in JSON"},
        {"not an array", "{}", "t.json:1: the catalogue is not a JSON array"},
        {"empty", "[]", "t.json:1: the catalogue is empty"},
        {"unknown member", "[\n{\"name\": \"A\", \"types\": [], \"x\": 1}]",
         "t.json:2: a manufacturer has the unknown member \"x\""},
        {"missing member", "[\n{\"name\": \"A\"}]",
         "t.json:2: a manufacturer lacks the member \"types\""},
        {"point count",
         maker("{\"name\": \"15\", \"pointCount\": 3, \"kvFormat\": 3, "
               "\"positions\": [100, 200], \"kv\": [50, 75]}"),
         "t.json:5: A T DN15: pointCount 3, but 2 positions and 2 kv values"},
        {"positions descend",
         maker("{\"name\": \"15\", \"pointCount\": 2, \"kvFormat\": 3, "
               "\"positions\": [200, 100], \"kv\": [50, 75]}"),
         "t.json:5: positions of A T DN15 do not ascend: 200 then 100 hundredths"},
        {"stored kv too large",
         maker("{\"name\": \"15\", \"pointCount\": 1, \"kvFormat\": 2, "
               "\"positions\": [100], \"kv\": [65536]}"),
         "t.json:5: stored kv of A T DN15 65536 is not a whole number from 0 to 65535"},
        {"float kv negative",
         maker("{\"name\": \"15\", \"pointCount\": 1, \"kvFormat\": 0, "
               "\"positions\": [100], \"kv\": [-1.5]}"),
         "t.json:5: kv of A T DN15 -1.5 is not a finite number from 0 that a 32-bit float "
         "holds"},
        {"duplicate size", maker(size15 + ",\n" + size15), "t.json:6: size A T DN15 appears twice"},
        {"one size with and without DN",
         maker(size15 + ",\n" +
               "{\"name\": \"DN15\", \"pointCount\": 1, \"kvFormat\": 3, \"positions\": "
               "[100], \"kv\": [50]}"),
         "t.json:6: size A T DN15 appears twice"},
        {"blank after a size",
         maker("{\"name\": \"15 \", \"pointCount\": 1, \"kvFormat\": 3, \"positions\": [100], "
               "\"kv\": [50]}"),
         "t.json:5: size name \"15 \" has blanks before or after it"},
        {"types differing in letter case",
         "[\n{\"name\": \"A\", \"types\": [{\"name\": \"Stad\", \"shortName\": \"S\", \"sizes\": "
         "[" +
             size15 + "]},\n{\"name\": \"STAD\", \"shortName\": \"S\", \"sizes\": [" + size15 +
             "]}]}]",
         "t.json:3: type A \"STAD\" differs from \"Stad\" only in letter case, which makes them "
         "ambiguous"},
        {"unrepresentable name", "[\n{\"name\": \"\\u4e2d\", \"types\": []}]",
         "t.json:2: manufacturer name holds \"\xE4\xB8\xAD\" (U+4E2D), which Windows-1252 "
         "cannot hold"},
        {"too deep", std::string(100, '['), "t.json:1: JSON nested too deeply"},
    };
    for (const JsonRefusal& r : cases) {
        std::string error;
        EXPECT_EQ(doc::ReadValveJson(r.text, "t.json", &error), nullptr) << r.rule;
        EXPECT_EQ(error, r.message) << r.rule;
    }
}

TEST(ValveJson, ReadsTheSoftHyphenAndTheArrow) {
    const std::string text =
        "[{\"name\": \"C\", \"types\": [{\"name\": \"750 A\\u00adB\", \"shortName\": \"750A->B\", "
        "\"sizes\": [{\"name\": \"15\", \"pointCount\": 1, \"kvFormat\": 0, \"positions\": [0], "
        "\"kv\": [1.5e3]}]}]}]";
    std::string error;
    const auto read = doc::ReadValveJson(text, "t.json", &error);
    ASSERT_NE(read, nullptr) << error;
    const core::ValveType& type = read->View().manufacturers[0].types[0];
    EXPECT_STREQ(type.name,
                 "750 A\xAD"
                 "B");
    EXPECT_STREQ(type.shortName,
                 "750A\xAD"
                 "B");
    EXPECT_EQ(core::KvFloat(&type.sizes[0])[0], 1500.0f);
}

TEST(ValveData, TellsTheKindOfAFile) {
    using doc::CatalogueFileKind;
    EXPECT_EQ(doc::GuessCatalogueFileKind("a.TSK", ""), doc::CatalogueFileKind::Packed);
    // The extension is matched without regard to letter case and outranks the content, which here
    // begins like JSON.
    EXPECT_EQ(doc::GuessCatalogueFileKind("a.Csv", "["), doc::CatalogueFileKind::Csv);
    EXPECT_EQ(doc::GuessCatalogueFileKind("a.json", ""), doc::CatalogueFileKind::Json);
    // With no extension the first bytes decide.
    EXPECT_EQ(doc::GuessCatalogueFileKind("data", "\xEB\xBA\x01"), doc::CatalogueFileKind::Packed);
    // A byte order mark and blanks before the bracket are passed over.
    EXPECT_EQ(doc::GuessCatalogueFileKind("data", "\xEF\xBB\xBF \n[{"),
              doc::CatalogueFileKind::Json);
    // The dot belongs to the directory, so this path has no extension, and text that looks like
    // neither of the other kinds is taken as CSV.
    EXPECT_EQ(doc::GuessCatalogueFileKind("d.x/data", "manufacturer,"),
              doc::CatalogueFileKind::Csv);
}

TEST(ValveData, MissingFileIsNamed) {
    std::string error;
    EXPECT_EQ(doc::ReadCatalogueFile("/nonexistent/v.csv", &error), nullptr);
    // The reason after the path is the system's own wording for a file that does not exist.
    EXPECT_EQ(error, "/nonexistent/v.csv: cannot open the file: No such file or directory");
}

// The built-in catalogue's own data file, where the tree has one, reads as that catalogue.
TEST(ValveData, BuiltInDataFileReadsAsTheBuiltInCatalogue) {
    const std::string path = QX_FIXTURES_DIR "/../../data/catalogue/builtin.csv";
    // Opens the file only to see whether it can be read; without this check a tree lacking it
    // would fail at the ASSERT below instead of skipping.
    if (!std::ifstream(path)) {
        GTEST_SKIP() << "no " << path;
    }
    std::string error;
    const auto read = doc::ReadValveData(path, &error);
    ASSERT_NE(read, nullptr) << error;
    ExpectSameCatalogue(read->View(), core::BuiltInCatalogue);
}

}  // namespace
