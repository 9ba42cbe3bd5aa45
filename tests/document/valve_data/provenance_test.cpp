#include "document/valve_data/provenance.h"

#include <gtest/gtest.h>

#include <string>

#include "document/valve_data/valve_data_csv.h"

namespace {

struct BuiltInCase {
    int m, t, s;
    core::ValuesKind values;
};

// The four sizes the data file marks given, and neighbours of theirs that are illustrative.
TEST(Provenance, BuiltInSizesAreGivenOrIllustrative) {
    const BuiltInCase cases[] = {
        {0, 0, 2, core::ValuesKind::Given},         // TA STAD 15
        {0, 0, 1, core::ValuesKind::Illustrative},  // TA STAD 10/09
        {3, 1, 0, core::ValuesKind::Given},         // Heimeier Strato A 10
        {3, 1, 1, core::ValuesKind::Illustrative},
        {7, 0, 6, core::ValuesKind::Given},  // Hattersley 1700 50
        {7, 2, 6, core::ValuesKind::Given},  // Hattersley 737NEW 200
        {16, 0, 0, core::ValuesKind::Illustrative},
    };
    for (const BuiltInCase& c : cases) {
        const doc::Provenance p = doc::ProvenanceOf(core::BuiltInCatalogue, nullptr, c.m, c.t, c.s);
        EXPECT_EQ(p.values, c.values) << c.m << "," << c.t << "," << c.s;
        EXPECT_TRUE(p.builtIn);
        EXPECT_EQ(p.source, "");
    }
    EXPECT_EQ(doc::DescribeProvenance(doc::ProvenanceOf(core::BuiltInCatalogue, nullptr, 0, 0, 0)),
              "built-in catalogue (illustrative values; check every value against the data "
              "sheet)");
}

// A file's values column decides; without it, or for records nothing is known about, the
// values are the user's own.
TEST(Provenance, ValveDataSaysWhatItsValuesAre) {
    std::string error;
    const auto owned = doc::ReadValveCsv(
        "manufacturer,type,size,position,kv,values,source\n"
        "M,P,15,1,0.5,published,sheet 7\n"
        "M,P,15,2,0.9,published,\n"
        "M,O,20,1,1.5,,\n"
        "M,I,25,1,2.5,illustrative,\n"
        "M,W,32,1,3.5,own,my notes\n",
        "t.csv", &error);
    ASSERT_NE(owned, nullptr) << error;
    const core::Catalogue& c = owned->View();
    const struct {
        int t;
        core::ValuesKind values;
        const char* source;
        const char* text;
    } cases[] = {
        {0, core::ValuesKind::Published, "sheet 7", "published: sheet 7"},
        {1, core::ValuesKind::Own, "", "own data"},
        {2, core::ValuesKind::Illustrative, "",
         "Illustrative values; check every value against the data sheet"},
        {3, core::ValuesKind::Own, "my notes", "own data: my notes"},
    };
    for (const auto& k : cases) {
        const doc::Provenance p = doc::ProvenanceOf(c, owned.get(), 0, k.t, 0);
        EXPECT_EQ(p.values, k.values) << k.t;
        EXPECT_EQ(p.source, k.source) << k.t;
        EXPECT_EQ(doc::DescribeProvenance(p), k.text) << k.t;
    }
    // The same records without their owner, as a packed file's image has them.
    EXPECT_EQ(doc::ProvenanceOf(c, nullptr, 0, 0, 0).values, core::ValuesKind::Own);
}

}  // namespace
