/*
 * Checks the SYLK text that the Copy command puts on the clipboard. Most tests prepare a document,
 * copy through a test clipboard and split the bytes into records, which are compared with a golden
 * file or with the layout expected for the size and step. That layout is 19 header records, then
 * four records for a table point or two for a row in between, then the closing E. The remaining
 * tests cover what surrounds the text: the locale, the untouched document state, and the release
 * of the document's buffer after success, refusal or an exception.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "document/quentorix_doc.h"
#include "res/command_ids.h"
#include "tests/support/doc_test_support.h"
#include "tests/support/test_clipboard.h"

using doc::CQuentorixDoc;

namespace {

// Binary mode keeps the CR LF pairs as they are stored. A file that cannot be opened yields an
// empty string, which shows up as a failed comparison in the caller.
std::string ReadFixture(const char* name) {
    std::ifstream in(std::string(QX_FIXTURES_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The records of a SYLK text; fails the test unless every record ends with CR LF.
std::vector<std::string> Records(const std::string& text) {
    std::vector<std::string> records;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        // An unterminated rest is reported and left out, so the caller still gets the complete
        // records before it.
        if (end == std::string::npos) {
            ADD_FAILURE() << "text does not end with CR LF: " << text.substr(start);
            break;
        }
        records.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    for (const std::string& r : records) {
        // The explicit length 3 is needed to get the NUL into the search set; without it the
        // string would end before that character. A lone CR or LF inside a record fails here too.
        EXPECT_EQ(r.find_first_of(std::string("\r\n\0", 3)), std::string::npos) << r;
    }
    return records;
}

// Copies the selected size through the Copy command and returns what the clipboard got.
std::string Copy(CQuentorixDoc& doc) {
    // The clipboard lives only for this call, so its bytes are copied into the returned string.
    // They remain readable although the document's buffer is already freed.
    TestClipboard clipboard;
    EXPECT_TRUE(doc.OnCmdMsg(res::ID_EDIT_COPY, fw::CommandCode::Execute, nullptr));
    EXPECT_EQ(clipboard.calls, 1);
    EXPECT_EQ(clipboard.format, fw::ClipboardFormat::Sylk);
    EXPECT_EQ(doc.m_buffer.m_pData, nullptr) << "the buffer is freed after the command";
    EXPECT_EQ(doc.m_buffer.m_nLength, 0u);
    return {clipboard.bytes.begin(), clipboard.bytes.end()};
}

std::string CopyOf(const SizeIndex& size, int step) {
    DocWithViews f;
    f.doc.SelectSize(size.m, size.t, size.s, nullptr);
    f.doc.SetStep(step);
    return Copy(f.doc);
}

TEST(SylkExport, TaStad10MatchesTheGoldenFileRecordByRecord) {
    CQuentorixDoc doc;
    doc.OnNewDocument();
    const std::string text = Copy(doc);
    const std::string golden = ReadFixture("stad10.slk");
    // Guards the fixture itself: a missing file, or one whose line ends were converted, stops the
    // test before anything is compared with it.
    ASSERT_EQ(golden.size(), 635u);
    EXPECT_EQ(text.size(), 635u);
    const std::vector<std::string> got = Records(text);
    const std::vector<std::string> want = Records(golden);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i], want[i]) << "record " << i + 1;
    }
    // The published parts of the example, independent of the fixture.
    const std::vector<std::string> head = {
        "ID;PQuentorix",     "P;PGeneral",       "P;P0.0",          "P;P0.00",
        "P;P[Red]0.0",       "P;P[Red]0.00",     "B;Y12;X2",        "O;L",
        "F;SM8;R1",          "F;SM8;R2",         "F;SM8;R3",        "F;SD;R5",
        "F;P1;FF1G;C1",      "F;P2;FF2G;C2",     "C;Y1;X1;K\"TA\"", "C;Y2;X1;K\"STAD\"",
        "C;Y3;X1;K\"DN10\"", "C;Y5;X1;K\"Pos\"", "C;X2;K\"Kv\"",    "F;P3;FF1G;Y6;X1",
        "C;K1.000000",       "F;P4;FF2G;X2",     "C;K0.090000",
    };
    // The std::equal calls below take no end for the copied records, so enough of them must exist
    // first. The head covers the 19 header records and the four of the first point.
    ASSERT_GE(got.size(), head.size() + 4);
    EXPECT_TRUE(std::equal(head.begin(), head.end(), got.begin()));
    const std::vector<std::string> tail = {"F;P3;FF1G;Y12;X1", "C;K4.000000", "F;P4;FF2G;X2",
                                           "C;K2.000000", "E"};
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), got.end() - 5));
}

// The numbers are written with a point whatever the user's locale says.
TEST(SylkExport, IgnoresTheLocalesDecimalSeparator) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // The string must be copied, since a later setlocale call may overwrite the one returned.
    const std::string saved = previous != nullptr ? previous : "C";
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr &&
        std::setlocale(LC_ALL, "fr_FR.UTF-8") == nullptr) {
        GTEST_SKIP() << "no locale with a decimal comma installed";
    }
    CQuentorixDoc doc;
    doc.OnNewDocument();
    const std::string text = Copy(doc);
    // Restored before the comparison, so the decimal comma does not reach later tests in this
    // process.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(text, ReadFixture("stad10.slk"));
}

struct SylkCase {
    const char* name;
    SizeIndex size;
    int step;
    // Counts every data row, the table points of pointRows included. The rows between points are
    // the difference of the two.
    int rows;
    int pointRows;
    std::vector<std::string> lines;  // records that must appear, in this order
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in messages
// instead of its raw bytes.
void PrintTo(const SylkCase& c, std::ostream* os) {
    *os << c.name;
}

class SylkCases : public ::testing::TestWithParam<SylkCase> {};

TEST_P(SylkCases, WritesTheRowsWithTheirFormats) {
    const SylkCase& c = GetParam();
    // The lookups run while the case array is initialised, where a miss cannot fail a test, so it
    // is caught here.
    ASSERT_NE(c.size.m, -1);
    const std::vector<std::string> records = Records(CopyOf(c.size, c.step));
    // For 31 rows with 7 table points this is 19 + 28 + 48 + 1 = 96 records.
    ASSERT_EQ(records.size(), 19u + 4u * c.pointRows + 2u * (c.rows - c.pointRows) + 1u);
    // Data starts in sheet row 6, below three titles, a blank row and the column heads, so the
    // last row is rows + 5: Y12 for 7 rows.
    EXPECT_EQ(records[6], "B;Y" + std::to_string(c.rows + 5) + ";X2");
    EXPECT_EQ(records.back(), "E");
    // Red records come in pairs before a table point's cells, plain rows carry their row number.
    int red = 0;
    int plain = 0;
    // Index of the first record after the header. It moves by four or two per row, while k counts
    // the rows themselves.
    std::size_t i = 19;
    for (int k = 0; k < c.rows; ++k) {
        const std::string row = std::to_string(k + 6);
        // A table point's format record carries the row and column, so the cell record after it
        // has only a value. A plain row has no format record and gives its coordinates in the cell
        // itself.
        if (records[i].starts_with("F;P3;FF")) {
            EXPECT_TRUE(records[i].ends_with("G;Y" + row + ";X1")) << records[i];
            EXPECT_TRUE(records[i + 1].starts_with("C;K"));
            EXPECT_TRUE(records[i + 2].starts_with("F;P4;FF") && records[i + 2].ends_with("G;X2"));
            EXPECT_TRUE(records[i + 3].starts_with("C;K"));
            ++red;
            i += 4;
        } else {
            EXPECT_TRUE(records[i].starts_with("C;Y" + row + ";X1;K")) << records[i];
            EXPECT_TRUE(records[i + 1].starts_with("C;X2;K")) << records[i + 1];
            ++plain;
            i += 2;
        }
    }
    EXPECT_EQ(red, c.pointRows);
    EXPECT_EQ(plain, c.rows - c.pointRows);
    auto at = records.begin();
    for (const std::string& line : c.lines) {
        // Each search starts where the last one matched, so other records may lie between the
        // expected ones, but the order must hold. After a miss the position stays at the end and
        // the following lines are reported as well.
        at = std::find(at, records.end(), line);
        EXPECT_NE(at, records.end()) << "missing or out of order: " << line;
    }
}

// The soft hyphen name is written as two adjacent literals because the B after \xAD would
// otherwise be read as another hex digit.
const SylkCase kSylkCases[] = {
    {"StadStep01",
     FindBuiltInSize("TA", "STAD", "10"),
     10,
     31,
     7,
     {"P;P0.0", "P;P0.00", "F;P1;FF1G;C1", "F;P3;FF1G;Y6;X1", "C;K1.000000", "C;Y7;X1;K1.100000",
      "F;P3;FF1G;Y11;X1", "C;K1.500000", "F;P3;FF1G;Y36;X1", "C;K4.000000"}},
    {"StapWholeUnits",
     FindBuiltInSize("TA", "STAP", "20"),
     0,
     4,
     4,
     {"P;P0.", "P;P0.00", "P;P[Red]0.", "P;P[Red]0.00", "F;P1;FF0G;C1", "F;P2;FF2G;C2",
      "F;P3;FF0G;Y6;X1", "C;K1.000000"}},
    {"StapStep005",
     FindBuiltInSize("TA", "STAP", "20"),
     20,
     61,
     4,
     {"P;P0.00", "F;P1;FF2G;C1", "C;Y7;X1;K1.050000"}},
    // A float-coded size takes b from its last Kv, 889.45, written unrounded from the float.
    {"FloatCoded",
     FindBuiltInSize("Hattersley", "737NEW", "200"),
     0,
     7,
     7,
     {"P;P0.00", "P;P[Red]0.00", "F;P2;FF2G;C2", "C;K3.500000", "C;K195.100006", "C;K14.000000",
      "C;K889.450012"}},
    // Kv values go out in double precision: 35300 / 1000 is not the float 35.299999.
    {"DoubleKv",
     FindBuiltInSize("Hattersley", "1700", "50"),
     0,
     8,
     8,
     {"P;P0.00", "P;P0.000", "F;P1;FF2G;C1", "F;P2;FF3G;C2", "C;K2.250000", "C;K3.042000",
      "C;K9.000000", "C;K35.300000"}},
    {"SoftHyphenAsArrow",
     FindBuiltInSize("Comap",
                     "750 A\xAD"
                     "B",
                     "10"),
     100,
     3501,
     36,
     {"C;Y1;X1;K\"Comap\"", "C;Y2;X1;K\"750 A->B\"", "C;Y3;X1;K\"DN10\"", "C;Y7;X1;K5.010000",
      "F;P3;FF2G;Y3506;X1", "C;K40.000000"}},
    {"SinglePoint",
     FindBuiltInSize("Heimeier", "Strato A", "10"),
     100,
     1,
     1,
     {"B;Y6;X2", "C;K0.000000", "C;K2.200000"}},
};

INSTANTIATE_TEST_SUITE_P(Sizes, SylkCases, ::testing::ValuesIn(kSylkCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(SylkExport, AccentedNamesGoOutAsTheirSingleBytes) {
    // The accented letter must stay the one byte E9; as UTF-8 it would take two.
    const std::string text = CopyOf(FindBuiltInSize("Stabiflo", "taraud\xE9", "15"), 0);
    EXPECT_NE(text.find("C;Y2;X1;K\"taraud\xE9\"\r\n"), std::string::npos);
}

TEST(SylkExport, CopyChangesNothingInTheDocument) {
    DocWithViews f;
    f.doc.SelectSize(0, 0, 2, &f.tree);
    f.doc.SetStep(20);
    f.doc.SelectRow(5);
    // Selecting and stepping may have sent notices of their own; clearing them leaves only those
    // the copy would cause.
    f.notices.clear();
    // Only the 71 rows in use at step 20 are saved for the comparison.
    const std::vector<float> rows(f.doc.m_aRowPos.begin(), f.doc.m_aRowPos.begin() + 71);
    Copy(f.doc);
    EXPECT_EQ(f.doc.m_nStep, 20);
    EXPECT_EQ(f.doc.m_nSelRow, 5);
    EXPECT_EQ(f.doc.m_nRows, 71);
    EXPECT_TRUE(std::equal(rows.begin(), rows.end(), f.doc.m_aRowPos.begin()));
    EXPECT_TRUE(f.notices.empty());
}

TEST(SylkExport, ARefusingClipboardKeepsItsContentsAndTheBufferIsFreed) {
    TestClipboard clipboard;
    clipboard.bytes = {'o', 'l', 'd'};
    clipboard.fail = true;
    CQuentorixDoc doc;
    doc.OnNewDocument();
    doc.OnEditCopy();
    // One call proves that the copy did reach the clipboard and was refused there, not skipped
    // earlier.
    EXPECT_EQ(clipboard.calls, 1);
    EXPECT_EQ(clipboard.bytes, (std::vector<std::uint8_t>{'o', 'l', 'd'}));
    EXPECT_EQ(doc.m_buffer.m_pData, nullptr);
    EXPECT_EQ(doc.m_buffer.m_nCapacity, 0u);
    EXPECT_EQ(doc.m_buffer.m_nLength, 0u);
}

// A clipboard that throws stands for running out of memory on the way.
TEST(SylkExport, TheBufferIsFreedWhenTheCommandIsLeftByAnException) {
    class ThrowingClipboard final : public fw::Clipboard {
      public:
        bool SetData(fw::ClipboardFormat, const std::uint8_t*, std::size_t) override {
            throw std::bad_alloc();
        }
    } clipboard;
    // The earlier services are kept because this clipboard is a local object and must not stay
    // registered after the test. EXPECT_THROW catches the exception, so the restoring call below
    // is reached.
    const fw::Services previous = fw::SetServices({&clipboard, nullptr, nullptr, nullptr});
    CQuentorixDoc doc;
    doc.OnNewDocument();
    EXPECT_THROW(doc.OnEditCopy(), std::bad_alloc);
    fw::SetServices(previous);
    EXPECT_EQ(doc.m_buffer.m_pData, nullptr);
}

TEST(SylkExport, BuildSylkAppendsToTheBuffer) {
    CQuentorixDoc doc;
    doc.OnNewDocument();
    // The arguments are the decimals of the positions and of the Kv values; 1 and 2 are those of
    // the golden file.
    doc.BuildSylk(1, 2);
    const std::string built(reinterpret_cast<const char*>(doc.m_buffer.m_pData),
                            doc.m_buffer.m_nLength);
    EXPECT_EQ(built, ReadFixture("stad10.slk"));
    // BuildSylk leaves its bytes in the buffer, so it is emptied here to let the record indexes
    // below count from the start of the second text.
    doc.m_buffer.Free();
    doc.BuildSylk(3, 0);
    const std::vector<std::string> records = Records(
        std::string(reinterpret_cast<const char*>(doc.m_buffer.m_pData), doc.m_buffer.m_nLength));
    EXPECT_EQ(records[2], "P;P0.000");
    // Zero decimals still leave the point in the picture, "0." and not "0", while the column
    // format says FF0G.
    EXPECT_EQ(records[3], "P;P0.");
    EXPECT_EQ(records[12], "F;P1;FF3G;C1");
    EXPECT_EQ(records[13], "F;P2;FF0G;C2");
}

}  // namespace
