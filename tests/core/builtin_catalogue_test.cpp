// Guards the catalogue compiled into the program: its tables, the invariants the evaluation and
// the packed file rely on, the shared arrays, and the values other parts of the program use.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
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

// One type as the catalogue lists it. Sizes read "name (points; kvFormat), ..."; "=Maker|Type"
// means the type uses the very same size records as that type.
struct TypeRow {
    const char* maker;
    const char* name;
    const char* shortName;
    const char* sizes;
};

const TypeRow kTypeRows[] = {
    {"TA", "STAD", "STAD",
     "10 (7; 3), 10/09 (7; 4), 15 (8; 3), 15/14 (8; 4), 20 (8; 3), 25 (8; 3), 32 (8; 3), "
     "40 (8; 3), 50 (8; 3)"},
    {"TA", "STA-DR", "STA-DR", "15 (9; 3), 20 (9; 3), 25 (8; 3)"},
    {"TA", "STAF", "STAF",
     "20 (8; 2), 25 (8; 2), 32 (8; 2), 40 (8; 2), 50 (8; 2), 65 (16; 2), 65-2 (16; 2), "
     "80 (16; 2), 100 (16; 2), 125 (16; 2), 150 (16; 2), 200 (22; 2), 250 (22; 2), 300 (28; 1)"},
    {"TA", "STA-FR", "STA-FR", "65 (16; 3), 80 (16; 2), 100 (16; 2), 125 (16; 2), 150 (16; 2)"},
    {"TA", "STAP", "STAP", "15 (7; 3), 20 (4; 3), 25 (4; 3), 32 (4; 3)"},
    {"TA", "STAM", "STAM", "=TA|STAP"},
    {"Oventrop", "Hydroctrl", "Hydctrl",
     "10 (64; 3), 15 (64; 3), 20 (64; 3), 25 (64; 3), 32 (94; 3), 40 (94; 3), 50 (93; 3), "
     "65 (111; 2)"},
    {"Oventrop", "HydroctrF", "HctrlF",
     "20 (64; 3), 25 (64; 3), 32 (94; 3), 40 (94; 3), 50 (93; 3), 65 (72; 3), 80 (72; 3), "
     "100 (73; 3), 125 (73; 3), 150 (73; 3), 200 (101; 2)"},
    {"Oventrop", "RF-93", "RF-93",
     "20 (64; 3), 25 (64; 3), 32 (94; 3), 40 (94; 3), 50 (93; 3), 65 (72; 3), 80 (72; 3), "
     "100 (73; 3), 125 (73; 3), 150 (73; 3)"},
    {"Oventrop", "G-86", "G-86",
     "10 (64; 3), 15 (64; 3), 20 (64; 3), 25 (64; 3), 32 (94; 3), 40 (94; 3), 50 (93; 3), "
     "65 (111; 3)"},
    {"Econosto", "2600", "2600", "=Oventrop|Hydroctrl"},
    {"Econosto", "2601V", "2601V",
     "15 (8; 3), 20 (14; 3), 25 (12; 3), 32 (12; 3), 40 (14; 3), 50 (11; 3)"},
    {"Econosto", "2620", "2620",
     "20 (64; 3), 25 (64; 3), 32 (94; 3), 40 (94; 3), 50 (93; 3), 65 (72; 3), 80 (72; 3), "
     "100 (73; 3), 125 (73; 3), 150 (73; 3), 200 (101; 2), 250 (101; 2), 300 (101; 1)"},
    {"Econosto", "2920", "2920",
     "65 (10; 3), 80 (13; 2), 100 (10; 3), 125 (7; 2), 150 (7; 2), 200 (8; 1), 250 (10; 1), "
     "300 (10; 2)"},
    {"Econosto", "2920Z", "2920Z",
     "65 (14; 3), 80 (17; 3), 100 (17; 3), 125 (16; 2), 150 (19; 2), 200 (26; 2), "
     "250 (32; 1), 300 (10; 2)"},
    {"Heimeier", "Strato R", "StratoR",
     "10 (15; 3), 15 (15; 3), 20 (15; 3), 25 (20; 3), 32 (25; 3), 40 (25; 3), 50 (27; 3)"},
    {"Heimeier", "Strato A", "StratoA",
     "10 (1; 2), 15 (1; 2), 20 (1; 2), 25 (1; 2), 32 (1; 2), 40 (1; 2), 50 (1; 2)"},
    {"ARI", "Astra", "Astra",
     "15 (62; 3), 20 (62; 3), 25 (62; 3), 32 (62; 3), 40 (71; 3), 50 (71; 3), 65 (96; 3), "
     "80 (110; 3), 100 (106; 3), 125 (121; 2), 150 (161; 2), 200 (166; 2), 250 (11; 0), "
     "300 (14; 0), 350 (12; 0), 400 (14; 0)"},
    {"ARI", "EURO-WEDI", "EuWedi",
     "15 (9; 2), 20 (8; 2), 25 (8; 2), 32 (8; 2), 40 (8; 2), 50 (8; 3), 65 (8; 1), 80 (8; 2), "
     "100 (8; 2), 125 (8; 2), 150 (10; 2), 200 (9; 1)"},
    {"ARI", "FABA II", "FabaII",
     "15 (8; 3), 20 (7; 3), 25 (9; 3), 32 (9; 3), 40 (13; 3), 50 (13; 3), 65 (16; 3), "
     "80 (20; 3), 100 (12; 2), 125 (15; 2), 150 (19; 2), 200 (15; 2)"},
    {"Comap",
     "750 A\xAD"
     "B",
     "750 A\xAD"
     "B",
     "10 (36; 4), 15 (36; 4), 20 (36; 4), 25 (36; 3), 32 (36; 3), 40 (36; 3), 50 (36; 3)"},
    {"Comap",
     "750 B\xAD"
     "A",
     "750 B\xAD"
     "A",
     "10 (36; 4), 15 (36; 4), 20 (36; 4), 25 (36; 3), 32 (36; 3), 40 (36; 3), 50 (36; 3)"},
    {"Comap",
     "750R A\xAD"
     "B",
     "750RA\xAD"
     "B",
     "15 (31; 4), 20 (31; 4), 25 (36; 4)"},
    {"Comap",
     "750R B\xAD"
     "A",
     "750RB\xAD"
     "A",
     "15 (31; 4), 20 (31; 4), 25 (36; 4)"},
    {"Comap", "750B", "750B",
     "50 (7; 2), 65 (8; 1), 80 (8; 1), 100 (10; 1), 125 (12; 1), 150 (14; 1), 200 (12; 1), "
     "250 (6; 1), 300 (7; 1), 350 (6; 1), 400 (7; 1)"},
    {"Comap", "751B", "751B",
     "15 (62; 3), 20 (62; 3), 25 (62; 3), 32 (62; 3), 40 (71; 3), 50 (71; 3), 65 (96; 3), "
     "80 (116; 3), 100 (106; 3), 125 (121; 2), 150 (161; 2), 200 (166; 2)"},
    {"Comap", "1751", "1751", "10 (15; 4), 15 (15; 3), 20 (15; 3)"},
    {"Tecofi", "RC2103 AB", "2103 AB",
     "=Comap|750 A\xAD"
     "B"},
    {"Tecofi", "RC2103 BA", "2103 BA",
     "=Comap|750 B\xAD"
     "A"},
    {"Tecofi", "RC2103RAB", "2103RAB",
     "=Comap|750R A\xAD"
     "B"},
    {"Tecofi", "RC2103RBA", "2103RBA",
     "=Comap|750R B\xAD"
     "A"},
    {"Tecofi", "RC2104 AB", "2104 AB",
     "=Comap|750 A\xAD"
     "B"},
    {"Tecofi", "RC2104 BA", "2104 BA",
     "=Comap|750 B\xAD"
     "A"},
    {"Tecofi", "RC2104RAB", "2104RAB",
     "=Comap|750R A\xAD"
     "B"},
    {"Tecofi", "RC2104RBA", "2104RBA",
     "=Comap|750R B\xAD"
     "A"},
    {"Tecofi", "RC3242", "RC3242",
     "40 (12; 3), 50 (16; 3), 65 (20; 3), 80 (21; 3), 100 (17; 2), 125 (17; 2), 150 (20; 2), "
     "200 (27; 2), 250 (32; 2), 300 (33; 2)"},
    {"Tecofi", "RC3243", "RC3243", "=Comap|751B"},
    {"Hattersley", "1700", "1700",
     "15L (8; 4), 15 (8; 4), 20 (9; 4), 25 (8; 4), 32 (8; 4), 40 (7; 4), 50 (8; 4)"},
    {"Hattersley", "1710", "1710",
     "15 (12; 3), 20 (12; 3), 25 (14; 3), 32 (14; 3), 40 (14; 3), 50 (13; 3)"},
    {"Hattersley", "737NEW", "737NEW",
     "50 (7; 3), 65 (7; 3), 80 (7; 3), 100 (7; 3), 125 (7; 3), 150 (7; 2), 200 (7; 0), "
     "250 (7; 1), 300 (7; 1)"},
    {"Hattersley", "1000", "1000",
     "15L (1; 4), 15M (1; 4), 15 (1; 4), 20 (1; 4), 25 (1; 3), 32 (1; 3), 40 (1; 3), 50 (1; 2)"},
    {"Hattersley", "2000", "2000",
     "50 (1; 3), 65 (1; 3), 80 (1; 2), 100 (1; 2), 125 (1; 2), 150 (1; 2), 200 (1; 2), "
     "250 (1; 1), 300 (1; 1), 350 (1; 1), 400 (1; 1), 450 (1; 1), 500 (1; 1), 600 (1; 1)"},
    {"Hattersley", "5000", "5000",
     "50 (1; 3), 65 (1; 3), 80 (1; 2), 100 (1; 2), 125 (1; 2), 150 (1; 2), 200 (1; 2), "
     "250 (1; 1), 300 (1; 1)"},
    {"Danfoss", "MSV", "MSV", "15 (8; 2), 20 (8; 2), 25 (8; 2), 32 (8; 2), 40 (8; 2), 50 (8; 2)"},
    {"Danfoss", "MSV-F", "MSV-F",
     "65 (8; 2), 80 (9; 2), 100 (9; 3), 125 (8; 2), 150 (8; 2), 200 (8; 2), 250 (6; 1), "
     "300 (7; 1), 350 (6; 1), 400 (7; 1)"},
    {"Danfoss", "ASV", "ASV", "15 (8; 2), 20 (8; 2), 25 (8; 2), 32 (8; 2), 40 (8; 2)"},
    {"Danfoss", "2640", "2640", "65 (75; 3), 80 (75; 3), 100 (75; 3), 125 (75; 2), 150 (75; 2)"},
    {"ESBE", "2630", "2630",
     "10 (75; 4), 15 (75; 4), 20 (75; 4), 25 (75; 4), 32 (75; 4), 40 (75; 3), 50 (75; 3)"},
    {"ESBE", "2640", "2640", "65 (75; 3), 80 (75; 3), 100 (75; 3), 125 (75; 2), 150 (75; 2)"},
    {"ESBE", "2640C", "2640C", "200 (17; 1), 250 (17; 1), 300 (19; 1)"},
    {"ESBE", "2650", "2650",
     "10 (40; 3), 15 (40; 3), 20 (40; 3), 25 (40; 3), 32 (40; 3), 40 (40; 3), 50 (40; 2)"},
    {"ESBE", "2730", "2730",
     "15L (1; 2), 15 (1; 2), 20 (1; 2), 25 (1; 2), 32 (1; 1), 40 (1; 1), 50 (1; 1)"},
    {"ESBE", "2740", "2740",
     "65 (1; 1), 80 (1; 1), 100 (1; 1), 125 (1; 1), 150 (1; 1), 200 (1; 1), 250 (1; 1), "
     "300 (1; 1)"},
    {"MMA", "STV", "STV",
     "10 (40; 3), 15 (40; 3), 20 (40; 3), 25 (40; 3), 32 (40; 3), 40 (40; 3), 50 (40; 2), "
     "65 (75; 3), 80 (75; 3), 100 (75; 3), 125 (75; 2), 150 (75; 2)"},
    {"MMA", "STVC", "STVC", "=ESBE|2640C"},
    {"MMA", "MRL", "MRL", "15L (1; 2)"},
    {"MMA", "MR", "MR",
     "15 (1; 2), 20 (1; 2), 25 (1; 2), 32 (1; 1), 40 (1; 1), 50 (1; 1), 65 (1; 1), 80 (1; 1), "
     "100 (1; 1), 125 (1; 1), 150 (1; 1), 200 (1; 1), 250 (1; 1), 300 (1; 1)"},
    {"Stabiflo", "taraud\xE9", "Stbflo", "=ESBE|2650"},
    {"Stabiflo",
     "\xE0"
     " bride",
     "Stbflo",
     "65 (75; 3), 80 (75; 3), 100 (75; 3), 125 (75; 2), 150 (75; 2), 200 (17; 1), "
     "250 (17; 1), 300 (19; 1)"},
    {"Crane", "D930", "D930",
     "10 (9; 3), 15 (8; 3), 20 (8; 2), 25 (8; 2), 32 (8; 2), 40 (8; 2), 50 (8; 2)"},
    {"Crane", "DM930", "DM930",
     "20 (8; 2), 25 (8; 2), 32 (8; 2), 40 (8; 2), 50 (8; 2), 65 (16; 2), 80 (16; 2), "
     "100 (16; 2), 125 (16; 2), 150 (16; 2), 200 (17; 1), 250 (17; 1), 300 (19; 1)"},
    {"Armstrong", "CBV-I", "CBV-I",
     "15 (36; 3), 20 (36; 3), 25 (36; 3), 32 (36; 3), 40 (36; 3), 50 (36; 3)"},
    {"Armstrong", "CBV-II", "CBV-II",
     "65 (76; 3), 80 (76; 3), 100 (76; 3), 125 (76; 3), 150 (76; 3), 200 (101; 0), "
     "250 (101; 0), 300 (131; 0)"},
    {"Oras", "LSV", "LSV",
     "10 (11; 3), 15 (13; 3), 20 (11; 3), 25 (11; 3), 32 (11; 3), 40 (13; 3), 50 (13; 3), "
     "65 (8; 2), 80 (8; 2), 100 (10; 2), 125 (8; 2), 150 (8; 2)"},
    {"Oras", "LVK", "LVK", "15/12 (9; 3), 15/15 (13; 3), 20/18 (11; 3), 20/22 (11; 3)"},
    {"Naval", "Naval", "Naval",
     "15/20 (9; 3), 25/32 (9; 3), 40 (9; 2), 50 (9; 2), 65 (9; 2), 80 (9; 2), 100 (9; 2), "
     "125 (9; 2), 150 (9; 2), 200 (9; 2), 250 (9; 2), 300 (9; 2)"},
    {"Naval", "NavalTrim", "NTrim",
     "15/20 (9; 3), 25/32 (9; 3), 40 (9; 3), 50 (9; 3), 65 (9; 2), 80 (9; 2), 100 (9; 2), "
     "125 (9; 2), 150 (9; 2), 200 (9; 2), 250 (9; 2), 300 (9; 2)"},
    {"Vexve", "140", "140",
     "15/20 (15; 3), 25 (16; 3), 32 (17; 3), 40 (17; 3), 50 (17; 3), 65 (17; 3), 80 (17; 3), "
     "100 (17; 3), 125 (17; 3), 150 (17; 3), 200 (17; 2), 250 (17; 2), 300 (17; 2)"},
};

struct SizeRow {
    std::string name;
    int points;
    int kvFormat;
};

std::vector<SizeRow> ParseSizes(const std::string& text) {
    std::vector<SizeRow> rows;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find(" (", at);
        const std::size_t semi = text.find("; ", open);
        const std::size_t close = text.find(')', semi);
        rows.push_back({text.substr(at, open - at),
                        std::stoi(text.substr(open + 2, semi - open - 2)),
                        std::stoi(text.substr(semi + 2, close - semi - 2))});
        at = text.find_first_not_of(", ", close + 1);
        if (at == std::string::npos) {
            break;
        }
    }
    return rows;
}

// Every size of the catalogue as the tree walks it, with a "Maker|Type|Size" label.
struct WalkedSize {
    std::string label;
    const ValveSize* size;
};

std::vector<WalkedSize> AllSizes() {
    std::vector<WalkedSize> all;
    for (int m = 0; m < BuiltInCatalogue.count; ++m) {
        const Manufacturer& maker = BuiltInCatalogue.manufacturers[m];
        for (int t = 0; t < *maker.typeCount; ++t) {
            const ValveType& type = maker.types[t];
            for (int s = 0; s < type.sizeCount; ++s) {
                all.push_back({std::string(maker.name) + "|" + type.name + "|" + type.sizes[s].name,
                               &type.sizes[s]});
            }
        }
    }
    return all;
}

std::vector<std::uint16_t> Positions(const ValveSize* s) {
    return std::vector<std::uint16_t>(s->positions, s->positions + s->pointCount);
}

std::vector<std::uint16_t> StoredKv(const ValveSize* s) {
    return std::vector<std::uint16_t>(KvU16(s), KvU16(s) + s->pointCount);
}

std::vector<std::uint16_t> Grid(int first, int step, int count) {
    std::vector<std::uint16_t> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(static_cast<std::uint16_t>(first + i * step));
    }
    return values;
}

TEST(BuiltInCatalogueTest, HoldsTheTablesInTheirOrder) {
    ASSERT_EQ(BuiltInCatalogue.count, 17);
    const int kTypeCounts[17] = {6, 4, 5, 2, 3, 7, 10, 6, 4, 6, 4, 2, 2, 2, 2, 2, 1};
    int row = 0;
    int sizes = 0;
    for (int m = 0; m < BuiltInCatalogue.count; ++m) {
        const Manufacturer& maker = BuiltInCatalogue.manufacturers[m];
        ASSERT_EQ(*maker.typeCount, kTypeCounts[m]) << maker.name;
        for (int t = 0; t < *maker.typeCount; ++t, ++row) {
            ASSERT_LT(row, 68);
            const TypeRow& expected = kTypeRows[row];
            const ValveType& type = maker.types[t];
            EXPECT_STREQ(maker.name, expected.maker);
            EXPECT_STREQ(type.name, expected.name);
            EXPECT_STREQ(type.shortName, expected.shortName);
            EXPECT_LE(std::strlen(type.shortName), 7u) << type.name;
            sizes += type.sizeCount;
            const std::string text = expected.sizes;
            if (text[0] == '=') {
                // The same records, not copies: the tree and the packed file see one array.
                const std::size_t bar = text.find('|');
                const ValveType* other =
                    FindBuiltInType(text.substr(1, bar - 1).c_str(), text.substr(bar + 1).c_str());
                ASSERT_NE(other, nullptr) << text;
                EXPECT_EQ(type.sizes, other->sizes) << type.name;
                EXPECT_EQ(type.sizeCount, other->sizeCount) << type.name;
                continue;
            }
            const std::vector<SizeRow> rows = ParseSizes(text);
            ASSERT_EQ(type.sizeCount, static_cast<int>(rows.size())) << type.name;
            for (int s = 0; s < type.sizeCount; ++s) {
                EXPECT_EQ(type.sizes[s].name, rows[s].name) << type.name;
                EXPECT_EQ(type.sizes[s].pointCount, rows[s].points)
                    << type.name << " " << rows[s].name;
                EXPECT_EQ(type.sizes[s].kvFormat, rows[s].kvFormat)
                    << type.name << " " << rows[s].name;
            }
        }
    }
    EXPECT_EQ(row, 68);
    EXPECT_EQ(sizes, 529);
}

TEST(BuiltInCatalogueTest, EverySizeKeepsTheInvariants) {
    // Sizes whose stored 16-bit values go above 32767, read unsigned.
    const std::set<std::string> kAbove16Bit = {
        "Oventrop|HydroctrF|150", "Oventrop|RF-93|150",    "Econosto|2620|150",
        "Hattersley|1700|50",     "Hattersley|737NEW|125", "Armstrong|CBV-II|125",
        "Armstrong|CBV-II|150",   "Naval|NavalTrim|300",   "Vexve|140|150"};
    const std::set<std::string> kFloatCoded = {"ARI|Astra|250",         "ARI|Astra|300",
                                               "ARI|Astra|350",         "ARI|Astra|400",
                                               "Hattersley|737NEW|200", "Armstrong|CBV-II|200",
                                               "Armstrong|CBV-II|250",  "Armstrong|CBV-II|300"};
    // The only points whose Kv lies below the one before them.
    const std::map<std::string, int> kFalling = {{"ARI|Astra|250", 10},
                                                 {"ARI|Astra|400", 13},
                                                 {"Comap|750 B\xAD"
                                                  "A|50",
                                                  17},
                                                 {"Tecofi|RC2103 BA|50", 17},
                                                 {"Tecofi|RC2104 BA|50", 17}};
    const std::vector<WalkedSize> all = AllSizes();
    ASSERT_EQ(all.size(), 529u);
    int singlePoints = 0;
    int floatCoded = 0;
    int above16Bit = 0;
    std::uint16_t largest = 0;
    int longestRun = 0;
    for (const WalkedSize& w : all) {
        SCOPED_TRACE(w.label);
        const ValveSize* s = w.size;
        ASSERT_TRUE(s->pointCount == 1 || (s->pointCount >= 4 && s->pointCount <= 166));
        ASSERT_GE(s->kvFormat, 0);
        ASSERT_LE(s->kvFormat, 4);
        ASSERT_NE(s->positions, nullptr);
        ASSERT_NE(s->kv, nullptr);
        const std::vector<std::uint16_t> pos = Positions(s);
        EXPECT_LE(pos.back(), 4000);
        for (std::size_t i = 1; i < pos.size(); ++i) {
            EXPECT_LT(pos[i - 1], pos[i]) << "point " << i;
        }
        longestRun = std::max(longestRun, pos.back() - pos.front());
        if (s->pointCount == 1) {
            ++singlePoints;
            EXPECT_EQ(pos[0], 0);
        }
        EXPECT_EQ(s->kvFormat == 0, kFloatCoded.count(w.label) == 1);
        if (s->kvFormat == 0) {
            ++floatCoded;
            // Several hundred, with digits after the point.
            EXPECT_GT(GetPointKv(s, s->pointCount - 1), 100.0);
            bool fractional = false;
            for (int i = 0; i < s->pointCount; ++i) {
                fractional = fractional || KvFloat(s)[i] != std::floor(KvFloat(s)[i]);
            }
            EXPECT_TRUE(fractional);
        } else {
            const std::vector<std::uint16_t> kv = StoredKv(s);
            const std::uint16_t top = *std::max_element(kv.begin(), kv.end());
            largest = std::max(largest, top);
            EXPECT_EQ(top > 32767, kAbove16Bit.count(w.label) == 1) << top;
            above16Bit += top > 32767 ? 1 : 0;
        }
        const auto falling = kFalling.find(w.label);
        for (int i = 1; i < s->pointCount; ++i) {
            const bool falls = GetPointKv(s, i) <= GetPointKv(s, i - 1);
            EXPECT_EQ(falls, falling != kFalling.end() && falling->second == i) << "point " << i;
        }
        EXPECT_GT(GetPointKv(s, 0), 0.0);
    }
    EXPECT_EQ(singlePoints, 68);
    EXPECT_EQ(floatCoded, 8);
    EXPECT_EQ(above16Bit, 9);
    EXPECT_EQ(largest, 48737);
    // Comap 750 A-B 10 has the longest row list at step 0.01: 5.00 to 40.00, 3501 rows.
    EXPECT_EQ(longestRun, 3500);
}

TEST(BuiltInCatalogueTest, KvSuitsTheNominalSize) {
    // Kv at full opening of a typical valve of each size, in m3/h; a wrong kvFormat or a value in
    // the wrong unit lands far outside a factor of three.
    const std::map<int, double> kNominal = {
        {10, 1.8},     {15, 3.6},     {20, 6.2},     {25, 9.5},     {32, 16.0},
        {40, 24.0},    {50, 40.0},    {65, 80.0},    {80, 120.0},   {100, 190.0},
        {125, 285.0},  {150, 400.0},  {200, 700.0},  {250, 1100.0}, {300, 1700.0},
        {350, 2300.0}, {400, 3000.0}, {450, 3800.0}, {500, 4700.0}, {600, 6800.0}};
    for (const WalkedSize& w : AllSizes()) {
        SCOPED_TRACE(w.label);
        const ValveSize* s = w.size;
        double top = 0.0;
        for (int i = 0; i < s->pointCount; ++i) {
            top = std::max(top, GetPointKv(s, i));
        }
        const std::string name = s->name;
        double nominal = kNominal.at(std::stoi(name));
        if (name.back() == 'L' || name.back() == 'M') {
            nominal *= 0.35;  // the low-flow variants of the size
        }
        if (w.label == "TA|STA-FR|65") {
            nominal /= 10.0;  // reads STAF 65's stored numbers in hundredths
        }
        EXPECT_GT(top, nominal / 3.0);
        EXPECT_LT(top, nominal * 3.0);
        // Rising from a small first opening.
        if (s->pointCount > 1) {
            EXPECT_LT(GetPointKv(s, 0), top / 3.0);
        }
    }
}

// Sizes that carry one characteristic: the same position and Kv arrays.
struct Sharing {
    const char* first;   // "Maker|Type|size size ..."
    const char* second;  // the same sizes in another type, matched one by one
};

const Sharing kSharing[] = {
    {"TA|STAF|65 80 100 125 150", "TA|STA-FR|65 80 100 125 150"},
    {"TA|STA-DR|15", "TA|STA-DR|20"},
    {"Oventrop|HydroctrF|20 25 32 40 50 65 80 100 125 150 200",
     "Econosto|2620|20 25 32 40 50 65 80 100 125 150 200"},
    {"Oventrop|RF-93|20 25 32 40 65 80 100 125 150",
     "Oventrop|HydroctrF|20 25 32 40 65 80 100 125 150"},
    {"Oventrop|RF-93|20 25 32 40 65 80 100 125 150", "Econosto|2620|20 25 32 40 65 80 100 125 150"},
    {"Econosto|2920|300", "Econosto|2920Z|300"},
    {"ARI|Astra|15 20 25 32 40 50 65 80 100 125 150 200",
     "Comap|751B|15 20 25 32 40 50 65 80 100 125 150 200"},
    {"Comap|751B|15 20 25 32 40 50 65 80 100 125 150 200",
     "Tecofi|RC3243|15 20 25 32 40 50 65 80 100 125 150 200"},
    {"Danfoss|MSV|15 20 25 32 40", "Danfoss|ASV|15 20 25 32 40"},
    {"Danfoss|2640|65 80 100 125 150", "ESBE|2640|65 80 100 125 150"},
    {"Danfoss|2640|65 80 100 125 150", "MMA|STV|65 80 100 125 150"},
    {"Danfoss|2640|65 80 100 125 150",
     "Stabiflo|\xE0"
     " bride|65 80 100 125 150"},
    {"ESBE|2640C|200 250 300", "MMA|STVC|200 250 300"},
    {"ESBE|2640C|200 250 300",
     "Stabiflo|\xE0"
     " bride|200 250 300"},
    {"ESBE|2640C|200 250 300", "Crane|DM930|200 250 300"},
    {"ESBE|2650|10 15 20 25 32 40 50", "MMA|STV|10 15 20 25 32 40 50"},
    {"ESBE|2650|10 15 20 25 32 40 50", "Stabiflo|taraud\xE9|10 15 20 25 32 40 50"},
    {"Hattersley|5000|50 65 80 100 125 150 200 250 300",
     "Hattersley|2000|50 65 80 100 125 150 200 250 300"},
    {"MMA|MRL|15L", "ESBE|2730|15L"},
    {"MMA|MR|15 20 25 32 40 50", "ESBE|2730|15 20 25 32 40 50"},
    {"MMA|MR|65 80 100 125 150 200 250 300", "ESBE|2740|65 80 100 125 150 200 250 300"},
    {"Oras|LSV|15 20 20", "Oras|LVK|15/15 20/18 20/22"},
    {"Naval|Naval|15/20 25/32", "Naval|NavalTrim|15/20 25/32"},
    {"Comap|750 A\xAD"
     "B|10 50",
     "Tecofi|RC2104 AB|10 50"},
    {"Comap|750 B\xAD"
     "A|50",
     "Tecofi|RC2103 BA|50"},
};

std::vector<const ValveSize*> SharingSizes(const std::string& entry) {
    const std::size_t bar1 = entry.find('|');
    const std::size_t bar2 = entry.find('|', bar1 + 1);
    const std::string maker = entry.substr(0, bar1);
    const std::string type = entry.substr(bar1 + 1, bar2 - bar1 - 1);
    std::vector<const ValveSize*> sizes;
    std::size_t at = bar2 + 1;
    while (at <= entry.size()) {
        std::size_t end = entry.find(' ', at);
        if (end == std::string::npos) {
            end = entry.size();
        }
        sizes.push_back(
            FindBuiltInSizeRecord(maker.c_str(), type.c_str(), entry.substr(at, end - at).c_str()));
        at = end + 1;
    }
    return sizes;
}

TEST(BuiltInCatalogueTest, SharedCharacteristicsUseTheSameArrays) {
    std::set<std::pair<const void*, const void*>> shared;
    for (const Sharing& sharing : kSharing) {
        SCOPED_TRACE(std::string(sharing.first) + " = " + sharing.second);
        const std::vector<const ValveSize*> first = SharingSizes(sharing.first);
        const std::vector<const ValveSize*> second = SharingSizes(sharing.second);
        ASSERT_EQ(first.size(), second.size());
        for (std::size_t i = 0; i < first.size(); ++i) {
            ASSERT_NE(first[i], nullptr);
            ASSERT_NE(second[i], nullptr);
            SCOPED_TRACE(first[i]->name);
            EXPECT_EQ(first[i]->positions, second[i]->positions);
            EXPECT_EQ(first[i]->kv, second[i]->kv);
            shared.insert({first[i], second[i]});
            shared.insert({second[i], first[i]});
            if (std::strcmp(first[i]->name, "65") == 0 &&
                std::string(sharing.second).rfind("TA|STA-FR", 0) == 0) {
                continue;  // checked below: the same numbers in another unit
            }
            if (std::string(sharing.first).rfind("ARI|Astra", 0) == 0 &&
                std::strcmp(first[i]->name, "80") == 0) {
                continue;  // checked below: the first points of a longer table
            }
            EXPECT_EQ(first[i]->pointCount, second[i]->pointCount);
            EXPECT_EQ(first[i]->kvFormat, second[i]->kvFormat);
        }
    }

    // STA-FR 65 reads STAF 65's stored numbers in hundredths instead of tenths.
    const ValveSize* staf65 = FindBuiltInSizeRecord("TA", "STAF", "65");
    const ValveSize* stafr65 = FindBuiltInSizeRecord("TA", "STA-FR", "65");
    EXPECT_EQ(staf65->kvFormat, 2);
    EXPECT_EQ(stafr65->kvFormat, 3);
    EXPECT_EQ(staf65->pointCount, stafr65->pointCount);
    for (int i = 0; i < staf65->pointCount; ++i) {
        EXPECT_DOUBLE_EQ(GetPointKv(stafr65, i) * 10.0, GetPointKv(staf65, i));
    }
    // ARI Astra 80 uses the first 110 of the 116 points of Comap 751B 80.
    EXPECT_EQ(FindBuiltInSizeRecord("ARI", "Astra", "80")->pointCount, 110);
    EXPECT_EQ(FindBuiltInSizeRecord("Comap", "751B", "80")->pointCount, 116);

    // Every other size has a Kv array of its own.
    std::map<const void*, std::vector<const ValveSize*>> byKv;
    std::map<const ValveSize*, std::string> labels;
    for (const WalkedSize& w : AllSizes()) {
        if (labels.emplace(w.size, w.label).second) {
            byKv[w.size->kv].push_back(w.size);
        }
    }
    for (const auto& [kv, users] : byKv) {
        for (std::size_t i = 1; i < users.size(); ++i) {
            const bool listed = std::any_of(users.begin(), users.begin() + i, [&](auto* other) {
                return shared.count({other, users[i]}) == 1;
            });
            EXPECT_TRUE(listed) << labels[users[i]] << " uses the Kv array of " << labels[users[0]];
        }
    }
}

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
        {"TA", "STAD", "15", 3, Grid(50, 50, 8), {21, 38, 53, 105, 190, 300, 370, 420}, {}},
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
    for (const GivenSize& given : kGiven) {
        SCOPED_TRACE(std::string(given.maker) + " " + given.type + " " + given.size);
        const ValveSize* s = FindBuiltInSizeRecord(given.maker, given.type, given.size);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->kvFormat, given.kvFormat);
        EXPECT_EQ(Positions(s), given.positions);
        if (s->kvFormat == 0) {
            EXPECT_EQ(std::vector<float>(KvFloat(s), KvFloat(s) + s->pointCount), given.floats);
        } else {
            EXPECT_EQ(StoredKv(s), given.stored);
        }
    }
}

TEST(BuiltInCatalogueTest, HoldsTheValuesOtherPartsUse) {
    // The first size of the tree: 1.00 to 4.00 in half units inside STAD 15's 0.50 to 4.00.
    const ValveSize* stad10 = &BuiltInCatalogue.manufacturers[0].types[0].sizes[0];
    EXPECT_STREQ(stad10->name, "10");
    EXPECT_EQ(Positions(stad10), Grid(100, 50, 7));
    EXPECT_EQ(stad10->kvFormat, 3);
    EXPECT_EQ(StoredKv(stad10).front(), 9);
    EXPECT_EQ(StoredKv(stad10).back(), 200);
    for (int i = 0; i < stad10->pointCount; ++i) {
        EXPECT_LT(GetPointKv(stad10, i), 10.0);
    }

    std::vector<std::uint16_t> econosto = {66};
    for (int turn = 1; turn <= 12; ++turn) {
        econosto.push_back(static_cast<std::uint16_t>(turn * 100));
    }
    econosto.push_back(1333);
    EXPECT_EQ(Positions(FindBuiltInSizeRecord("Econosto", "2920Z", "65")), econosto);
    EXPECT_EQ(Positions(FindBuiltInSizeRecord("TA", "STAP", "20")), Grid(100, 100, 4));
    const ValveSize* comap10 = FindBuiltInSizeRecord("Comap",
                                                     "750 A\xAD"
                                                     "B",
                                                     "10");
    ASSERT_NE(comap10, nullptr);
    EXPECT_EQ(Positions(comap10), Grid(500, 100, 36));

    // The largest stored value reads unsigned, in hundredths.
    const ValveSize* largest = FindBuiltInSizeRecord("Econosto", "2620", "150");
    ASSERT_EQ(largest->kvFormat, 3);
    const std::vector<std::uint16_t> kv = StoredKv(largest);
    const auto top = std::max_element(kv.begin(), kv.end());
    ASSERT_EQ(*top, 48737);
    EXPECT_DOUBLE_EQ(GetPointKv(largest, static_cast<int>(top - kv.begin())), 487.37);
    // NavalTrim 300 is in tenths, so its Kv exceeds 3276.7.
    const ValveSize* navalTrim = FindBuiltInSizeRecord("Naval", "NavalTrim", "300");
    EXPECT_GT(GetPointKv(navalTrim, navalTrim->pointCount - 1), 3276.7);
}

}  // namespace
