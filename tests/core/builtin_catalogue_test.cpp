// Guards the catalogue compiled into the program: that it is its data file, with the record
// sharing the data file declares, that every size keeps what the evaluation and the packed file
// rely on, and the sizes given in full.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/catalogue.h"
#include "tests/support/builtin_lookup.h"

using core::BuiltInCatalogue;
using core::GetPointKv;
using core::KvFloat;
using core::KvU16;
using core::Manufacturer;
using core::ValveSize;
using core::ValveType;

namespace {

// One size as the data file lists it, its names already in the program's bytes.
struct DataSize {
    // shares is empty, "maker|type" when the whole type uses another type's sizes, or
    // "maker|type|size" when this one size uses another size's arrays. values is "given" or
    // "illustrative". size and values are kept as read, without conversion.
    std::string maker, type, shortName, size, values, shares;
    // -1 lies outside the formats 0 to 4, so a size whose format was never read cannot match a
    // compiled one.
    int kvFormat = -1;
    // In hundredths. positions and kv grow together, one entry for each data line, so an index
    // names the same point in both.
    std::vector<std::uint16_t> positions;
    // Kept as text because the comparison parses it differently for float-coded and integer-coded
    // sizes.
    std::vector<std::string> kv;  // as written
};

// The UTF-8 of the data file as Windows-1252 bytes, the arrow "->" as the soft hyphen. The
// catalogue's names use only letters of U+00A0..U+00FF, where both agree.
std::string ToCp1252(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The arrow has to be tested before the ASCII branch, which would otherwise copy '-' and
        // '>' as two characters. The extra step of i skips the '>'.
        if (c == '-' && i + 1 < text.size() && text[i + 1] == '>') {
            out += '\xAD';
            ++i;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < text.size()) {
            // Joins a two-byte UTF-8 sequence: the low two bits of the lead byte become the top
            // two bits of the result. For C3 A9 that is (3 << 6) | 0x29 = 0xE9.
            out += static_cast<char>(((c & 0x03) << 6) | (text[++i] & 0x3F));
        } else {
            // The failure is recorded but does not stop the conversion: the byte is dropped and
            // the loop goes on.
            ADD_FAILURE() << "no Latin-1 letter in " << text;
        }
    }
    return out;
}

// Starts with one empty field and adds one for each comma outside quotes, so a trailing comma
// yields a last empty field and empty columns keep their place.
std::vector<std::string> SplitCsvLine(const std::string& line) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // A doubled quote inside a quoted field stands for one quote character. It is tested
        // before the single quote, which would only toggle the state and lose the character:
        // "1/2""" reads as 1/2".
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            fields.back() += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.emplace_back();
        } else if (c != '\r') {
            // Dropping the carriage return keeps it out of the last field when the file has CRLF
            // line ends.
            fields.back() += c;
        }
    }
    // A quote still open means a field that runs over a line break, which reading line by line
    // cannot join.
    EXPECT_FALSE(quoted) << line;
    return fields;
}

// The data file's sizes in tree order: grouped by (maker, type, size) in order of first line.
const std::vector<DataSize>& DataFileSizes() {
    // Read once, on the first call, and then shared by the tests. A failure inside the lambda is
    // therefore reported in whichever test asks first.
    static const std::vector<DataSize> sizes = [] {
        std::vector<DataSize> all;
        std::ifstream in(QX_CATALOGUE_CSV);
        // If the file cannot be opened, the loop reads nothing and the list stays empty, so the
        // callers' size comparison fails too.
        EXPECT_TRUE(in) << QX_CATALOGUE_CSV;
        std::string line;
        std::vector<std::string> header;
        std::map<std::string, std::size_t> index;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#' || line == "\r") {
                continue;
            }
            const std::vector<std::string> fields = SplitCsvLine(line);
            // The first line that is neither blank nor a remark names the columns. Cells are
            // looked up by these names, so the column order in the file does not matter.
            if (header.empty()) {
                header = fields;
                continue;
            }
            std::map<std::string, std::string> row;
            for (std::size_t i = 0; i < header.size() && i < fields.size(); ++i) {
                row[header[i]] = fields[i];
            }
            const std::string key = row["manufacturer"] + "|" + row["type"] + "|" + row["size"];
            // all.size() is the index the new size is about to get, so this must come before the
            // push_back. For a known key, emplace leaves the stored index alone. An index is kept
            // instead of a pointer because push_back can move the elements.
            auto [at, added] = index.emplace(key, all.size());
            if (added) {
                // What belongs to the size and not to a point is taken from its first line; later
                // lines with the same key add only a position and a Kv.
                DataSize s;
                s.maker = ToCp1252(row["manufacturer"]);
                s.type = ToCp1252(row["type"]);
                s.shortName = ToCp1252(row["short_name"].empty() ? row["type"] : row["short_name"]);
                s.size = row["size"];
                s.values = row["values"];
                s.shares = ToCp1252(row["shares"]);
                s.kvFormat = std::stoi(row["kv_format"]);
                all.push_back(s);
            }
            DataSize& s = all[at->second];
            // Rounded, not truncated: 1.15 * 100 is 114.99999999999999 in double and would
            // otherwise become 114.
            s.positions.push_back(
                static_cast<std::uint16_t>(std::lround(std::stod(row["position"]) * 100)));
            s.kv.push_back(row["kv"]);
        }
        return all;
    }();
    return sizes;
}

// Borrowed pointers into BuiltInCatalogue; nothing here is owned.
struct CompiledSize {
    const Manufacturer* maker;
    const ValveType* type;
    const ValveSize* size;
};

// Flattens the tree by maker, type and size, the order DataFileSizes() also has, so entry i of one
// list pairs with entry i of the other. Types that share one size table list the same ValveSize
// pointers again, each time under their own type.
std::vector<CompiledSize> CompiledSizes() {
    std::vector<CompiledSize> all;
    for (int m = 0; m < BuiltInCatalogue.count; ++m) {
        const Manufacturer& maker = BuiltInCatalogue.manufacturers[m];
        for (int t = 0; t < *maker.typeCount; ++t) {
            for (int s = 0; s < maker.types[t].sizeCount; ++s) {
                all.push_back({&maker, &maker.types[t], &maker.types[t].sizes[s]});
            }
        }
    }
    return all;
}

// Text without a bar, empty text included, gives one part. The sharing test relies on this: two
// parts name a type, three name a size.
std::vector<std::string> SplitBars(const std::string& text) {
    std::vector<std::string> parts(1);
    for (const char c : text) {
        if (c == '|') {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

TEST(BuiltInCatalogueTest, HasItsCountsAndTreeOrder) {
    ASSERT_EQ(BuiltInCatalogue.count, 17);
    int types = 0;
    for (int m = 0; m < BuiltInCatalogue.count; ++m) {
        types += *BuiltInCatalogue.manufacturers[m].typeCount;
    }
    EXPECT_EQ(types, 68);
    // Counts a shared size table once for every type that uses it, not once for each distinct
    // record.
    EXPECT_EQ(CompiledSizes().size(), 529u);
    // Documents and tests open on the first size of the tree.
    EXPECT_STREQ(BuiltInCatalogue.manufacturers[0].name, "TA");
    EXPECT_STREQ(BuiltInCatalogue.manufacturers[0].types[0].name, "STAD");
    EXPECT_STREQ(BuiltInCatalogue.manufacturers[0].types[0].sizes[0].name, "10");
    EXPECT_STREQ(BuiltInCatalogue.manufacturers[16].name, "Vexve");
}

// A generator fault (a size out of order, a wrong kvFormat, a value rounded into another unit)
// shows here, size by size, against the data file it was made from.
TEST(BuiltInCatalogueTest, IsItsDataFile) {
    const std::vector<DataSize>& data = DataFileSizes();
    const std::vector<CompiledSize> compiled = CompiledSizes();
    // The loop pairs the lists by index, so unequal lengths would read past an end or leave sizes
    // unchecked.
    ASSERT_EQ(compiled.size(), data.size());
    for (std::size_t i = 0; i < data.size(); ++i) {
        const DataSize& d = data[i];
        const CompiledSize& c = compiled[i];
        SCOPED_TRACE(d.maker + " " + d.type + " " + d.size);
        // The three names are asserted, not just expected: once the order has slipped by one,
        // every later comparison would fail and hide the place where it began.
        ASSERT_EQ(c.maker->name, d.maker);
        ASSERT_EQ(c.type->name, d.type);
        ASSERT_EQ(c.size->name, d.size);
        EXPECT_EQ(c.type->shortName, d.shortName);
        // Count and format must be right before the loop: the count bounds both arrays and the
        // format chooses how kv is read.
        ASSERT_EQ(c.size->pointCount, static_cast<int>(d.positions.size()));
        ASSERT_EQ(c.size->kvFormat, d.kvFormat);
        for (int p = 0; p < c.size->pointCount; ++p) {
            EXPECT_EQ(c.size->positions[p], d.positions[p]) << "point " << p;
            if (d.kvFormat == 0) {
                // strtof rounds the decimal text straight to the nearest float, so exact equality
                // can be asked for; going through double could round twice.
                EXPECT_EQ(KvFloat(c.size)[p], std::strtof(d.kv[p].c_str(), nullptr))
                    << "point " << p;
            } else {
                // Integer formats store Kv times the format's divisor. In format 4, for instance,
                // 35.3 is stored as 35300; lround removes the small error of the multiplication.
                EXPECT_EQ(KvU16(c.size)[p],
                          std::lround(std::stod(d.kv[p]) * core::KvDivisor[d.kvFormat]))
                    << "point " << p;
            }
        }
    }
}

TEST(BuiltInCatalogueTest, EverySizeIsValid) {
    for (const CompiledSize& c : CompiledSizes()) {
        const ValveSize* s = c.size;
        SCOPED_TRACE(std::string(c.maker->name) + " " + c.type->name + " " + s->name);
        ASSERT_NE(s->positions, nullptr);
        ASSERT_NE(s->kv, nullptr);
        // One point is enough: Heimeier Strato A 10 has only position 0.
        ASSERT_GE(s->pointCount, 1);
        ASSERT_GE(s->kvFormat, 0);
        // 0 is float and 1 to 4 are scaled 16-bit integers. Asserted before GetPointKv is called
        // on the size below.
        ASSERT_LE(s->kvFormat, 4);
        // Strictly rising, so two equal positions fail as well.
        for (int i = 1; i < s->pointCount; ++i) {
            EXPECT_LT(s->positions[i - 1], s->positions[i]) << "point " << i;
        }
        for (int i = 0; i < s->pointCount; ++i) {
            // The finite check is needed beside the next one, because infinity would pass as not
            // below zero. A Kv of exactly zero is allowed.
            EXPECT_TRUE(std::isfinite(GetPointKv(s, i))) << "point " << i;
            EXPECT_GE(GetPointKv(s, i), 0.0) << "point " << i;
        }
    }
}

// The packed file and the tree see one record where the data file declares sharing, and no
// sharing the data file does not declare.
TEST(BuiltInCatalogueTest, SharesExactlyTheRecordsItsDataFileDeclares) {
    const std::vector<DataSize>& data = DataFileSizes();
    const std::vector<CompiledSize> compiled = CompiledSizes();
    ASSERT_EQ(compiled.size(), data.size());
    // Kv arrays that a size-level declaration names as shared; the second loop accepts undeclared
    // reuse of no others.
    std::set<const void*> declaredKv;
    int sizeShares = 0;
    int typeShares = 0;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const DataSize& d = data[i];
        SCOPED_TRACE(d.maker + " " + d.type + " " + d.size + " shares " + d.shares);
        const std::vector<std::string> parts = SplitBars(d.shares);
        // The whole type is shared: both types must point at the same size table. Since this runs
        // once per size, typeShares counts sizes, not types.
        if (parts.size() == 2) {
            const ValveType* other = FindBuiltInType(parts[0].c_str(), parts[1].c_str());
            ASSERT_NE(other, nullptr);
            EXPECT_EQ(compiled[i].type->sizes, other->sizes);
            EXPECT_EQ(compiled[i].type->sizeCount, other->sizeCount);
            ++typeShares;
        } else if (parts.size() == 3) {
            const ValveSize* owner =
                FindBuiltInSizeRecord(parts[0].c_str(), parts[1].c_str(), parts[2].c_str());
            ASSERT_NE(owner, nullptr);
            // A size-level share has a record of its own that points at the owner's arrays. It may
            // use fewer points than the owner, that is, only the beginning of the arrays, but
            // never more.
            EXPECT_EQ(compiled[i].size->positions, owner->positions);
            EXPECT_EQ(compiled[i].size->kv, owner->kv);
            EXPECT_LE(compiled[i].size->pointCount, owner->pointCount);
            declaredKv.insert(owner->kv);
            ++sizeShares;
        } else {
            // One part is right only when nothing is declared; a lone word or four parts fail
            // here.
            ASSERT_TRUE(d.shares.empty());
        }
    }
    // Without these two, a data file that lost its shares column would leave the branches above
    // unvisited and unnoticed.
    EXPECT_GT(sizeShares, 0);
    EXPECT_GT(typeShares, 0);

    // Apart from declared sharing, each size record has a Kv array of its own.
    std::map<const void*, const ValveSize*> kvOwner;
    for (const CompiledSize& c : CompiledSizes()) {
        const auto [at, added] = kvOwner.emplace(c.size->kv, c.size);
        // Meeting the same ValveSize again is normal, since types can share a whole table. Only a
        // different record with the same Kv array needs a declaration.
        if (!added && at->second != c.size) {
            EXPECT_EQ(declaredKv.count(c.size->kv), 1u)
                << c.maker->name << " " << c.type->name << " " << c.size->name
                << " uses another size's Kv array undeclared";
        }
    }
}

// The names that carry Windows-1252 bytes above 0x7F hold them as single bytes, where the
// packed file, the SYLK text and the decoder at the Qt boundary expect them.
TEST(BuiltInCatalogueTest, KeepsTheWindows1252BytesOfItsNames) {
    struct Case {
        const char* maker;
        const char* type;
        const char* shortName;
    };
    // The literals are split after \xAD because a hex escape takes in every hex digit that
    // follows: "\xADB" would be read as one escape.
    const Case kCases[] = {
        {"Comap",
         "750 A\xAD"
         "B",
         "750 A\xAD"
         "B"},
        {"Comap",
         "750 B\xAD"
         "A",
         "750 B\xAD"
         "A"},
        {"Comap",
         "750R A\xAD"
         "B",
         "750RA\xAD"
         "B"},
        {"Comap",
         "750R B\xAD"
         "A",
         "750RB\xAD"
         "A"},
        {"Stabiflo", "taraud\xE9", "Stbflo"},
        {"Stabiflo", "\xE0 bride", "Stbflo"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.type);
        const ValveType* type = FindBuiltInType(c.maker, c.type);
        ASSERT_NE(type, nullptr);
        EXPECT_STREQ(type->shortName, c.shortName);
    }
}

// Values as they lie in memory: positions in hundredths and stored before division by the format's
// divisor. kvFormat 0 fills floats, the others fill stored.
struct GivenSize {
    const char* maker;
    const char* type;
    const char* size;
    int kvFormat;
    std::vector<std::uint16_t> positions;
    std::vector<std::uint16_t> stored;  // empty for float-coded sizes
    std::vector<float> floats;
};

TEST(BuiltInCatalogueTest, GivenSizesAreExact) {
    const GivenSize kGiven[] = {
        {"TA",
         "STAD",
         "15",
         3,
         {50, 100, 150, 200, 250, 300, 350, 400},
         {21, 38, 53, 105, 190, 300, 370, 420},
         {}},
        {"Hattersley",
         "1700",
         "50",
         4,
         {225, 300, 400, 500, 600, 700, 800, 900},
         {3042, 6573, 11780, 18410, 26650, 30980, 33390, 35300},
         {}},
        {"Hattersley",
         "737NEW",
         "200",
         0,
         {350, 400, 600, 800, 1000, 1200, 1400},
         {},
         {195.1f, 218.7f, 335.1f, 483.5f, 651.9f, 791.3f, 889.45f}},
        {"Heimeier", "Strato A", "10", 2, {0}, {22}, {}},
    };
    // Collected from kGiven and compared at the end with the data file's marks, so a size added to
    // the table must also be marked "given" there, and the reverse.
    std::set<std::string> expected;
    for (const GivenSize& given : kGiven) {
        SCOPED_TRACE(std::string(given.maker) + " " + given.type + " " + given.size);
        expected.insert(std::string(given.maker) + "|" + given.type + "|" + given.size);
        const ValveSize* s = FindBuiltInSizeRecord(given.maker, given.type, given.size);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->kvFormat, given.kvFormat);
        // The vector is built with the record's own pointCount, so a missing or extra point fails
        // here too.
        EXPECT_EQ(std::vector<std::uint16_t>(s->positions, s->positions + s->pointCount),
                  given.positions);
        if (s->kvFormat == 0) {
            EXPECT_EQ(std::vector<float>(KvFloat(s), KvFloat(s) + s->pointCount), given.floats);
        } else {
            EXPECT_EQ(std::vector<std::uint16_t>(KvU16(s), KvU16(s) + s->pointCount), given.stored);
        }
    }
    // Hattersley 1700 50 goes above 32767: the stored values read unsigned.
    EXPECT_DOUBLE_EQ(GetPointKv(FindBuiltInSizeRecord("Hattersley", "1700", "50"), 7), 35.3);

    // These, and only these, are what the data file marks as the manufacturer's data.
    std::set<std::string> marked;
    for (const DataSize& d : DataFileSizes()) {
        // The column knows two words; anything else, an empty cell included, fails in the other
        // branch.
        if (d.values == "given") {
            marked.insert(d.maker + "|" + d.type + "|" + d.size);
        } else {
            EXPECT_EQ(d.values, "illustrative") << d.maker << " " << d.type << " " << d.size;
        }
    }
    EXPECT_EQ(marked, expected);
}

}  // namespace
