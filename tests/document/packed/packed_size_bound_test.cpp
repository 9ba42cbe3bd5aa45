#include "document/packed/packed_size_bound.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "document/byte_buffer.h"
#include "document/packed/packed_format.h"
#include "document/packed/packed_writer.h"
#include "tests/support/packed_test_support.h"

using core::ValveSize;
using doc::CByteBuffer;
using doc::CPackedWriter;
using doc::PackedSizeLowerBound;

namespace {

// The bytes the writer lays out for the catalogue, whether it fits or not.
int WriterTotal(const core::Catalogue& catalogue) {
    const RecordingBoxes boxes;
    CByteBuffer out;
    CPackedWriter writer;
    return writer.Pack(catalogue, 3, 0, out) ? writer.GetChunkTotal() : writer.GetNeededBytes();
}

struct BoundCase {
    const char* name;
    std::function<void(TestCatalogue&)> fill;
};

class PackedSizeBound : public testing::TestWithParam<BoundCase> {};

// The bound may never exceed what the writer lays out, or a catalogue that fits would be
// refused; sharing of every kind only makes the writer's total smaller than the plain sum.
TEST_P(PackedSizeBound, NeverExceedsTheWritersTotal) {
    TestCatalogue cat;
    GetParam().fill(cat);
    const int total = WriterTotal(cat.Get());
    ASSERT_GT(total, 0);
    EXPECT_LE(PackedSizeLowerBound(cat.Get()), total);
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, PackedSizeBound,
    testing::Values(
        BoundCase{"PrefixKvAndTakeOver",
                  [](TestCatalogue& c) {
                      c.Add("M",
                            {{"T",
                              "T",
                              {c.Size("a", {10, 20}, {1, 2}), c.Size("b", {30, 40, 50}, {1, 2, 3}),
                               c.Size("c", {60}, {1})}}});
                  }},
        BoundCase{"RunsThatMerge",
                  [](TestCatalogue& c) {
                      c.Add("M",
                            {{"T",
                              "T",
                              {c.Size("a", {100, 200}, {1, 2}), c.Size("b", {300, 400}, {3, 4}),
                               c.Size("c", {200, 300}, {5, 6}),
                               c.Size("d", {50, 100, 150}, {7, 8, 9})}}});
                  }},
        BoundCase{"EqualTablesAndNamesOfMakers",
                  [](TestCatalogue& c) {
                      const std::vector<ValveSize> sizes = {c.Distinct("15", 3, 1),
                                                            c.Distinct("20", 3, 9)};
                      c.Add("Alpha", {{"Beta", "Alpha", sizes}, {"Gamma", "G", sizes}});
                      c.Add("Beta", {{"Alpha", "A", {sizes[0]}}});
                  }},
        BoundCase{"FloatsWithSignedZeroAndNaN",
                  [](TestCatalogue& c) {
                      c.Add("M",
                            {{"T",
                              "T",
                              {c.FloatSize("a", {0, 5}, {0.0f, 1.5f}),
                               c.FloatSize("b", {7, 9}, {-0.0f, 1.5f}),
                               c.FloatSize("c", {11}, {kNaN}), c.FloatSize("d", {12}, {kNaN})}}});
                  }},
        BoundCase{"OneByteOverTheLimit",
                  [](TestCatalogue& c) {
                      std::vector<ValveSize> sizes;
                      sizes.reserve(31);
                      for (int i = 0; i < 31; ++i) {
                          sizes.push_back(c.Distinct(std::to_string(100 + i), 255, i + 1));
                      }
                      c.Add("M", {{"T", "T", sizes}});
                  }}),
    [](const auto& test) { return std::string(test.param.name); });

// With nothing to share, the bound is the writer's total: header 10, the maker's record and
// type count 10, name "M" 2, two type records 20, type names "A", "a", "B", "b" 8, size names
// "1", "2", "3" 6, positions 2 + 2 + 4, Kv 2 + 2 + 4, and size tables 11 and 22.
TEST(PackedSizeBoundExact, EqualsTheTotalWhenNothingIsShared) {
    TestCatalogue cat;
    cat.Add("M", {{"A", "a", {cat.Size("1", {10}, {5})}},
                  {"B", "b", {cat.Size("2", {20}, {6}), cat.Size("3", {30, 40}, {7, 8})}}});
    EXPECT_EQ(WriterTotal(cat.Get()), 105);
    EXPECT_EQ(PackedSizeLowerBound(cat.Get()), 105);
}

// The built-in catalogue fits, and its bound says so.
TEST(PackedSizeBoundExact, BuiltInCatalogueIsBelowItsTotal) {
    const int total = WriterTotal(core::BuiltInCatalogue);
    EXPECT_LE(PackedSizeLowerBound(core::BuiltInCatalogue), total);
    EXPECT_LE(total, doc::packed::kMaxChunkTotal);
}

}  // namespace
