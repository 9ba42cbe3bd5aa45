/*
 * Packs small catalogues and the built-in one with CPackedWriter and reads the bytes back through
 * ImageView, following the references from manufacturer to type to size and on to names, positions
 * and Kv values. Sharing is checked by comparing references: two records that use the same chunk
 * hold the same offset, or offsets into the same run. Tests of the layout and of sharing pack
 * through PackOrFail, while tests of refusals call Pack themselves and look at the message and the
 * emptied buffer. The tables of cases fix how the writer chooses between chunks, since another
 * choice would give other bytes for the same catalogue.
 */
#include "document/packed/packed_writer.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "document/byte_buffer.h"
#include "framework/services.h"
#include "tests/support/packed_test_support.h"

using core::BuiltInCatalogue;
using core::Catalogue;
using core::ValveSize;
using doc::CByteBuffer;
using doc::CPackedWriter;
using doc::Crc16;
using doc::kTooManyEntriesMessage;
using doc::kUnpackableEntryMessage;

namespace {

// Both ends are included: Run(100, 400, 50) gives seven values and Run(0, 255, 1) gives 256. The
// step must be positive, or the loop does not end.
std::vector<std::uint16_t> Run(int from, int to, int step) {
    std::vector<std::uint16_t> v;
    for (int x = from; x <= to; x += step) {
        v.push_back(static_cast<std::uint16_t>(x));
    }
    return v;
}

// Positions of n points that no other tag's positions merge with.
std::vector<std::uint16_t> Positions(int n, int tag) {
    std::vector<std::uint16_t> v;
    v.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Positions(4, 2) is 0, 2001, 2002, 2003. Runs of two or more points thus agree in their
        // first value and part at the second, which keeps them separate. The values must stay
        // within 65535, so the tag can go up to 65.
        v.push_back(static_cast<std::uint16_t>(i == 0 ? 0 : 1000 * tag + i));
    }
    return v;
}

// Uses EXPECT, because ASSERT cannot return from a function with a result. A failed pack is
// therefore reported, and the calling test still goes on with the image it gets.
ImageView PackOrFail(const Catalogue& c, int selected = 0, int* total = nullptr) {
    CByteBuffer out;
    CPackedWriter writer;
    EXPECT_TRUE(writer.Pack(c, 3, selected, out));
    if (total != nullptr) {
        *total = writer.GetChunkTotal();
    }
    return ImageView(out);
}

TEST(PackedWriter, BuiltInImageStartsWithTheDocumentedBytes) {
    const ImageView img = PackOrFail(BuiltInCatalogue);
    EXPECT_EQ(img.U16(0), 0xEBBAu);
    // These are the header bytes at offsets 6 to 9. The third, at offset 8, is the selected
    // manufacturer, and the last, 0x11, is the 17 manufacturers that the loop below visits.
    EXPECT_EQ(std::vector<std::uint8_t>(img.bytes.begin() + 6, img.bytes.begin() + 10),
              (std::vector<std::uint8_t>{0x0A, 0x03, 0x00, 0x11}));
    for (int m = 0; m < 17; ++m) {
        // A manufacturer record is 9 bytes long: three references of 3 bytes each, for the name,
        // the types and the type count, and each of them begins with 0x01.
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(img.bytes[img.Manufacturer(m) + 3 * r], 0x01) << m << " " << r;
        }
    }

    // The records end at 10 + 9 * 17 = 163, and one count byte for each manufacturer follows. The
    // 17 counts add up to the catalogue's 68 types.
    const std::size_t counts = 10 + 9 * 17;
    EXPECT_EQ(
        std::vector<std::uint8_t>(img.bytes.begin() + counts, img.bytes.begin() + counts + 17),
        (std::vector<std::uint8_t>{0x06, 0x04, 0x05, 0x02, 0x03, 0x07, 0x0A, 0x06, 0x04, 0x06, 0x04,
                                   0x02, 0x02, 0x02, 0x02, 0x02, 0x01}));
    // The third reference of a record leads to the manufacturer's own count byte, so the last one
    // points 16 bytes beyond the first.
    EXPECT_EQ(img.Ref(img.Manufacturer(0) + 6), counts);
    EXPECT_EQ(img.Ref(img.Manufacturer(16) + 6), counts + 16);

    const std::size_t stad = img.Type(0, 0);
    // The long and the short name are both STAD, so the two references at the start of the type
    // record are the same.
    EXPECT_EQ(img.Ref(stad), img.Ref(stad + 3));
    EXPECT_EQ(img.StringAt(img.Ref(stad)), "STAD");
    // Byte 9 of a type record, after its three references, is the number of sizes.
    EXPECT_EQ(img.bytes[stad + 9], 0x09);

    const std::size_t stad10 = img.Size(0, 0, 0);
    // The first string chunk follows the type counts directly.
    EXPECT_EQ(img.Ref(stad10), counts + 17);
    EXPECT_EQ(img.StringAt(img.Ref(stad10)), "10");
    const std::size_t positions = img.Ref(stad10 + 3);
    // The positions of this size start inside a longer run: the value just before its first one is
    // 50, which the size itself does not have. The reference points at the size's own first value
    // and not at the start of the run.
    EXPECT_EQ(img.U16s(positions - 2, 2), (std::vector<unsigned>{50, 100}));
    EXPECT_EQ(img.U16s(positions, 7), (std::vector<unsigned>{100, 150, 200, 250, 300, 350, 400}));
    // Byte 9 of a size record is the number of points, which tells how much of the shared run
    // belongs to the size.
    EXPECT_EQ(img.bytes[stad10 + 9], 0x07);
    EXPECT_EQ(img.bytes[stad10 + 10], 0x03);
}

TEST(PackedWriter, AnotherSelectedManufacturerChangesOnlyByteEightAndTheCrcs) {
    const ImageView first = PackOrFail(BuiltInCatalogue, 0);
    const ImageView fifth = PackOrFail(BuiltInCatalogue, 5);
    ASSERT_EQ(first.bytes.size(), fifth.bytes.size());
    // Length() leaves out the zeros that pad the file to whole KiB. The second CRC copy ends
    // there, and not at the end of the buffer.
    const std::size_t length = first.Length();
    std::vector<std::size_t> differing;
    for (std::size_t i = 0; i < first.bytes.size(); ++i) {
        if (first.bytes[i] != fifth.bytes[i]) {
            differing.push_back(i);
        }
    }
    EXPECT_EQ(fifth.bytes[8], 5);
    for (const std::size_t i : differing) {
        // The list says where a difference may be, not where it must be: two different CRCs can
        // still agree in one of their bytes.
        EXPECT_TRUE(i == 8 || i == 4 || i == 5 || i == length - 2 || i == length - 1) << i;
    }
    // The CRC is taken from offset 6 onwards, so it covers the changed byte 8.
    EXPECT_NE(first.U16(4), fifth.U16(4));
}

TEST(PackedWriter, BuiltInCatalogueFitsTheLimit) {
    int total = 0;
    const ImageView img = PackOrFail(BuiltInCatalogue, 0, &total);
    EXPECT_LE(total, 32768);
    EXPECT_EQ(img.bytes.size() % 1024, 0u);
    // Goes into the test report for information; nothing is checked against it.
    RecordProperty("chunk_total", total);
    RecordProperty("file_length", static_cast<int>(img.bytes.size()));
}

// The run and the index belong together. A run of 50, 100 and so on with the index {1, 0} says
// that the first size starts at the second value and the second size at the first. When the run is
// not empty, at least one index must be 0, because the test finds the start of the run through it.
struct MergeCase {
    const char* name;
    std::vector<std::vector<std::uint16_t>> sizes;  // positions of each size, in catalogue order
    std::vector<std::uint16_t> run;                 // the one merged run; empty: separate runs
    std::vector<int> index;                         // where each size starts in the run
};

class PositionMerging : public testing::TestWithParam<MergeCase> {};

TEST_P(PositionMerging, SharesRunsWhereTheyOverlap) {
    const MergeCase& c = GetParam();
    TestCatalogue cat;
    std::vector<ValveSize> sizes;
    for (std::size_t i = 0; i < c.sizes.size(); ++i) {
        // Each size has a Kv value of its own, 100 for the first and 101 for the next, so no Kv
        // chunk is shared and the positions alone decide the case.
        std::vector<std::uint16_t> kv(c.sizes[i].size(), static_cast<std::uint16_t>(100 + i));
        sizes.push_back(cat.Size(std::string("s").append(std::to_string(i)), c.sizes[i], kv));
    }
    cat.Add("M", {{"T", "T", sizes}});
    const ImageView img = PackOrFail(cat.Get());

    std::vector<std::size_t> refs;
    for (std::size_t i = 0; i < c.sizes.size(); ++i) {
        // Offset 3 of a size record holds the reference to its positions. Whatever was merged,
        // each size must read its own values from there.
        refs.push_back(img.Ref(img.Size(0, 0, static_cast<int>(i)) + 3));
        const std::vector<unsigned> expected(c.sizes[i].begin(), c.sizes[i].end());
        EXPECT_EQ(img.U16s(refs[i], static_cast<int>(expected.size())), expected) << i;
    }
    if (c.run.empty()) {
        for (std::size_t i = 1; i < refs.size(); ++i) {
            // A value takes two bytes, so in the Disjoint case the second run has to start at
            // least 4 bytes after the first.
            EXPECT_GE(refs[i], refs[i - 1] + 2 * c.sizes[i - 1].size()) << "runs were merged";
        }
        return;
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i < c.index.size(); ++i) {
        // Several sizes can have index 0, as in the Equal case. It does not matter which one sets
        // the start, because the last loop holds every reference against it.
        if (c.index[i] == 0) {
            start = refs[i];
        }
    }
    EXPECT_EQ(img.U16s(start, static_cast<int>(c.run.size())),
              std::vector<unsigned>(c.run.begin(), c.run.end()));
    for (std::size_t i = 0; i < refs.size(); ++i) {
        EXPECT_EQ(refs[i], start + 2 * c.index[i]) << i;
    }
}

// Runs merge when every value agrees where they overlap, be it a single value. In
// AlignedValueThenDiffer both have 100, but then one goes on with 200 and the other with 150, so
// they stay apart. In BaseBelowZero 50 is put in front of 100, 150, 200 and then 0 in front of
// that, which moves the first size to index 2 and the second to index 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, PositionMerging,
    testing::Values(
        MergeCase{"LaterRunBeginsEarlier",
                  {Run(100, 400, 50), Run(50, 400, 50)},
                  Run(50, 400, 50),
                  {1, 0}},
        MergeCase{"OverlapInOneValue", {{50, 100, 150}, {150, 200}}, {50, 100, 150, 200}, {0, 2}},
        MergeCase{"Disjoint", {{50, 100}, {200, 250}}, {}, {}},
        MergeCase{"SameStartThenDiffer", {{100, 150}, {100, 160}}, {}, {}},
        MergeCase{"AlignedValueThenDiffer", {{50, 100, 200}, {100, 150}}, {}, {}},
        MergeCase{"Contained", {{50, 100, 150, 200}, {100, 150}}, {50, 100, 150, 200}, {0, 1}},
        MergeCase{"Equal", {{10, 20}, {10, 20}}, {10, 20}, {0, 0}},
        MergeCase{"ExtendsAtTheBack", {{50, 100}, {100, 150, 200}}, {50, 100, 150, 200}, {0, 1}},
        // Twice extended at the front: the base goes below zero and the first owned block is
        // replaced by a second.
        MergeCase{"BaseBelowZero",
                  {{100, 150, 200}, {50, 100}, {0, 50}},
                  {0, 50, 100, 150, 200},
                  {2, 1, 0}}),
    [](const auto& test) { return std::string(test.param.name); });

// Of two runs a later one can join, the first takes it, even when the run it then makes could
// have joined the second: 100..200 takes 200..300 and then 300..500, and 300..400 keeps its own.
TEST(PackedWriter, APositionRunJoinsTheFirstRunItCanShare) {
    TestCatalogue cat;
    const std::vector<std::vector<std::uint16_t>> runs = {
        {100, 200}, {300, 400}, {200, 300}, {300, 400, 500}};
    std::vector<ValveSize> sizes;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        // The Kv values are all the same, so those arrays share one chunk, and the sizes differ in
        // their positions only.
        sizes.push_back(cat.Size(std::string("s").append(std::to_string(i)), runs[i],
                                 std::vector<std::uint16_t>(runs[i].size(), 7)));
    }
    cat.Add("M", {{"T", "T", sizes}});
    const ImageView img = PackOrFail(cat.Get());
    const auto ref = [&](int i) { return img.Ref(img.Size(0, 0, i) + 3); };
    EXPECT_EQ(img.U16s(ref(0), 5), (std::vector<unsigned>{100, 200, 300, 400, 500}));
    // The third size starts at 200, the second value of the merged run and so 2 bytes in; the
    // fourth starts at 300, 4 bytes in.
    EXPECT_EQ(ref(2), ref(0) + 2);
    EXPECT_EQ(ref(3), ref(0) + 4);
    // Five values of two bytes take up 10 bytes, so a reference to anywhere in that range would
    // mean that the second size had joined the run.
    EXPECT_TRUE(ref(1) < ref(0) || ref(1) >= ref(0) + 10) << "300..400 joined the first run";
    EXPECT_EQ(img.U16s(ref(1), 2), (std::vector<unsigned>{300, 400}));
}

// The values are held as floats for both kinds of storage and converted when the size is made. The
// 16-bit cases use small whole numbers, which a float holds exactly.
struct KvCase {
    const char* name;
    bool floats;
    std::vector<float> a;
    std::vector<float> b;
    bool shared;
};

class KvSharing : public testing::TestWithParam<KvCase> {};

TEST_P(KvSharing, SharesPrefixesAndTakesOverLongerArrays) {
    const KvCase& c = GetParam();
    TestCatalogue cat;
    // The tag gives each size positions of its own, so just the Kv arrays are open to sharing.
    const auto size = [&](const char* name, const std::vector<float>& kv, int tag) {
        const int n = static_cast<int>(kv.size());
        if (c.floats) {
            return cat.FloatSize(name, Positions(n, tag), kv);
        }
        return cat.Size(name, Positions(n, tag), std::vector<std::uint16_t>(kv.begin(), kv.end()));
    };
    cat.Add("M", {{"T", "T", {size("a", c.a, 1), size("b", c.b, 2)}}});
    const ImageView img = PackOrFail(cat.Get());
    const std::size_t a = img.Size(0, 0, 0);
    const std::size_t b = img.Size(0, 0, 1);
    // Offset 6 of a size record holds the reference to its Kv values.
    EXPECT_EQ(img.Ref(a + 6) == img.Ref(b + 6), c.shared);
    if (c.shared) {
        // The shared chunk keeps the place of the first array, before the second size's name.
        EXPECT_LT(img.Ref(a + 6), img.Ref(b));
        // The chunk has to hold the longer array in full, whichever size brought it; the shorter
        // one reads as many values as it has points.
        const std::vector<float>& longer = c.a.size() >= c.b.size() ? c.a : c.b;
        for (std::size_t i = 0; i < longer.size(); ++i) {
            if (c.floats) {
                // A float is stored as two 16-bit words with the high word first, so value i
                // starts at byte 4 * i, where a 16-bit value starts at 2 * i.
                const std::uint32_t bits = (std::uint32_t{img.U16(img.Ref(a + 6) + 4 * i)} << 16) |
                                           img.U16(img.Ref(a + 6) + 4 * i + 2);
                EXPECT_EQ(std::bit_cast<float>(bits), longer[i]) << i;
            } else {
                EXPECT_EQ(img.U16(img.Ref(a + 6) + 2 * i), longer[i]) << i;
            }
        }
    }
}

// A prefix uses the chunk that is there, and a longer array that begins with the chunk's values
// replaces its contents. One different value is enough to prevent both: {1, 5} agrees with {1, 2,
// 3} in the 1 and still gets a chunk of its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, KvSharing,
    testing::Values(KvCase{"U16Prefix", false, {1, 2, 3}, {1, 2}, true},
                    KvCase{"U16TakeOver", false, {1, 2}, {1, 2, 3}, true},
                    KvCase{"U16Differs", false, {1, 2, 3}, {1, 5}, false},
                    KvCase{"FloatPrefix", true, {1.5f, 2.5f, 3.5f}, {1.5f}, true},
                    KvCase{"FloatTakeOver", true, {1.5f, 2.5f}, {1.5f, 2.5f, 889.45f}, true},
                    KvCase{"FloatDiffers", true, {1.5f, 2.5f}, {1.5f, 2.75f}, false}),
    [](const auto& test) { return std::string(test.param.name); });

// The numbers in chunkOf are indexes of earlier arrays, but they are compared only with each
// other: {0, 1, 0, 1} says that arrays 0 and 2 share, that 1 and 3 share, and that the two pairs
// are apart.
struct KvSeriesCase {
    const char* name;
    bool floats;
    std::vector<std::vector<float>> arrays;  // one size each, in catalogue order
    std::vector<int> chunkOf;                // the first array whose chunk each one uses
};

class KvSeries : public testing::TestWithParam<KvSeriesCase> {};

// With several chunks to choose from, an array goes to the first it can share with, and a
// value that equals nothing (NaN) or equals another's bits only as a number (-0) is compared as
// a number.
TEST_P(KvSeries, EachArrayTakesTheFirstChunkItCanShare) {
    const KvSeriesCase& c = GetParam();
    TestCatalogue cat;
    std::vector<ValveSize> sizes;
    for (std::size_t i = 0; i < c.arrays.size(); ++i) {
        const std::vector<float>& kv = c.arrays[i];
        const int n = static_cast<int>(kv.size());
        const std::string name = std::string("s").append(std::to_string(i));
        sizes.push_back(c.floats ? cat.FloatSize(name, Positions(n, static_cast<int>(i) + 1), kv)
                                 : cat.Size(name, Positions(n, static_cast<int>(i) + 1),
                                            std::vector<std::uint16_t>(kv.begin(), kv.end())));
    }
    cat.Add("M", {{"T", "T", sizes}});
    const ImageView img = PackOrFail(cat.Get());
    const auto kvRef = [&](int i) { return img.Ref(img.Size(0, 0, i) + 6); };
    for (int i = 0; i < static_cast<int>(c.arrays.size()); ++i) {
        // Every pair is compared, so the test catches a chunk shared by mistake as well as one
        // that should have been shared.
        for (int j = 0; j < i; ++j) {
            EXPECT_EQ(kvRef(i) == kvRef(j), c.chunkOf[i] == c.chunkOf[j]) << i << " and " << j;
        }
    }
}

// In the first case {1, 2} would fit both chunks and takes the earlier, while {1, 2, 4, 5} extends
// only the second. In LongerTakesOverTheOneItExtends chunk 1 grows from {1, 3} to {1, 3, 4}, and
// the later {1, 3} must still find it as a prefix. In ManyDistinctThenRepeats {7} fits all four
// chunks and goes to the first.
INSTANTIATE_TEST_SUITE_P(
    Cases, KvSeries,
    testing::Values(
        KvSeriesCase{"PrefixOfTwoGoesToTheFirst",
                     false,
                     {{1, 2, 3}, {1, 2, 4}, {1, 2}, {1, 2, 4, 5}},
                     {0, 1, 0, 1}},
        KvSeriesCase{"LongerTakesOverTheOneItExtends",
                     false,
                     {{1, 2}, {1, 3}, {1, 3, 4}, {1, 2, 5}, {1, 3}},
                     {0, 1, 1, 0, 1}},
        KvSeriesCase{"ManyDistinctThenRepeats",
                     false,
                     {{7, 1}, {7, 2}, {7, 3}, {7, 4}, {7, 3, 9}, {7}, {7, 4}},
                     {0, 1, 2, 3, 2, 0, 3}},
        KvSeriesCase{"NegativeZeroEqualsZero", true, {{0.0f, 1.5f}, {-0.0f, 1.5f, 2.5f}}, {0, 0}}),
    [](const auto& test) { return std::string(test.param.name); });

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// A Kv that is not a number would make a file the reader refuses, so the writer refuses it,
// wherever it stands in the array, with the reader's reason.
TEST(PackedWriter, AKvThatIsNotANumberIsRefusedWithTheReadersReason) {
    for (const std::vector<float>& kv :
         {std::vector<float>{kNaN, 1.5f}, std::vector<float>{1.5f, kNaN},
          std::vector<float>{1.5f, std::numeric_limits<float>::infinity()}}) {
        TestCatalogue cat;
        cat.Add("M", {{"T", "T", {cat.FloatSize("15", {0, 100}, kv)}}});
        RecordingBoxes boxes;
        CByteBuffer out;
        CPackedWriter writer;
        EXPECT_FALSE(writer.Pack(cat.Get(), 3, 0, out));
        EXPECT_EQ(out.m_nLength, 0u);
        ASSERT_EQ(boxes.shown.size(), 1u);
        // The message contains an offset that depends on the layout, so only the text before and
        // after it is compared. Calling rfind with position 0 and getting 0 means that the message
        // starts with this text.
        EXPECT_EQ(boxes.shown[0].first.rfind(
                      "The catalogue cannot be written as a packed catalogue file: Kv value at "
                      "offset ",
                      0),
                  0u)
            << boxes.shown[0].first;
        EXPECT_NE(boxes.shown[0].first.find("is not a finite number."), std::string::npos);
    }
}

TEST(PackedWriter, KvArraysOfDifferentStorageNeverShare) {
    TestCatalogue cat;
    // 1.5f is 0x3FC00000: the same four bytes as the two 16-bit values.
    const ValveSize u16 = cat.Size("a", {0, 10}, {0x3FC0, 0x0000}, 3);
    // Two 16-bit points and one float point take up four bytes each, and here the same four. A
    // comparison of raw bytes would make them share, although each size reads its chunk in its own
    // way.
    const ValveSize f32 = cat.FloatSize("b", {0}, {1.5f});
    cat.Add("M", {{"T", "T", {u16, f32}}});
    const ImageView img = PackOrFail(cat.Get());
    EXPECT_NE(img.Ref(img.Size(0, 0, 0) + 6), img.Ref(img.Size(0, 0, 1) + 6));
}

struct TableCase {
    const char* name;
    int first;   // sizes of the first type, taken from the list below
    int second;  // sizes of the second type
    // Gives the second type Kv format 2 in place of 3, with names, positions and values unchanged.
    bool otherFormat;
    bool shared;
};

class SizeTableSharing : public testing::TestWithParam<TableCase> {};

TEST_P(SizeTableSharing, SharesEqualAndPrefixTables) {
    const TableCase& c = GetParam();
    TestCatalogue cat;
    // Equal data in separate arrays, as two makers' identical valves would have.
    const auto sizes = [&](int n, int format) {
        std::vector<ValveSize> v;
        v.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            // Size i is named 15 + 5 * i, so three sizes are called 15, 20 and 25. Each call makes
            // them anew, which means that a shared table can only come from equal contents and not
            // from equal addresses.
            v.push_back(
                cat.Size(std::to_string(15 + 5 * i), Positions(4, i + 1), {1, 2, 3, 4}, format));
        }
        return v;
    };
    cat.Add("M",
            {{"A", "A", sizes(c.first, 3)}, {"B", "B", sizes(c.second, c.otherFormat ? 2 : 3)}});
    const ImageView img = PackOrFail(cat.Get());
    const std::size_t a = img.Type(0, 0);
    const std::size_t b = img.Type(0, 1);
    // Offset 6 of a type record holds the reference to its table of sizes.
    EXPECT_EQ(img.Ref(a + 6) == img.Ref(b + 6), c.shared);
    // Each type keeps its own number of sizes, which is what lets a shorter list use the front of
    // a longer table.
    EXPECT_EQ(img.bytes[a + 9], c.first);
    EXPECT_EQ(img.bytes[b + 9], c.second);
    if (c.shared && c.second > c.first) {
        // The table was taken over by the longer list and still lies before type B's names.
        EXPECT_LT(img.Ref(a + 6), img.Ref(b));
        // Reads the last size through type B. When two sizes are taken over by three, this is the
        // added one, named 25.
        EXPECT_EQ(img.StringAt(img.Ref(img.Size(0, 0, c.second - 1))),
                  std::to_string(15 + 5 * (c.second - 1)));
    }
}

// In OtherKvFormat the sizes of both types have equal names, positions and Kv values. The format
// alone makes their records differ, and that is enough to keep the tables apart.
INSTANTIATE_TEST_SUITE_P(Cases, SizeTableSharing,
                         testing::Values(TableCase{"Equal", 3, 3, false, true},
                                         TableCase{"SecondIsPrefix", 3, 2, false, true},
                                         TableCase{"SecondIsLonger", 2, 3, false, true},
                                         TableCase{"OtherKvFormat", 3, 3, true, false}),
                         [](const auto& test) { return std::string(test.param.name); });

// The names repeat across kinds on purpose. Size names share with other size names, a type name
// also finds the name of an earlier manufacturer, and a manufacturer's name is stored again even
// if the same text is already there as a type or manufacturer name.
TEST(PackedWriter, StringsAreSharedWithinTheirKindOnly) {
    TestCatalogue cat;
    cat.Add("Alpha", {{"STAD", "STAD", {cat.Distinct("STAD", 2, 1), cat.Distinct("15", 2, 2)}},
                      {"Gamma", "G", {cat.Distinct("15", 2, 3)}}});
    cat.Add("Gamma", {{"Alpha", "A", {cat.Distinct("20", 2, 4)}}});
    cat.Add("Alpha", {{"Delta", "D", {cat.Distinct("25", 2, 5)}}});
    const ImageView img = PackOrFail(cat.Get());

    const std::size_t stad = img.Type(0, 0);
    EXPECT_EQ(img.Ref(stad), img.Ref(stad + 3)) << "long and short name are one string";
    EXPECT_NE(img.Ref(img.Size(0, 0, 0)), img.Ref(stad)) << "a size name never shares";
    EXPECT_EQ(img.Ref(img.Size(0, 0, 1)), img.Ref(img.Size(0, 1, 0))) << "size names share";
    EXPECT_EQ(img.Ref(img.Type(1, 0)), img.Ref(img.Manufacturer(0)))
        << "a type name finds an earlier maker's name";
    EXPECT_EQ(img.StringAt(img.Ref(img.Type(1, 0))), "Alpha");
    // A maker's name is appended without a search.
    EXPECT_NE(img.Ref(img.Manufacturer(1)), img.Ref(img.Type(0, 1)));
    EXPECT_NE(img.Ref(img.Manufacturer(2)), img.Ref(img.Manufacturer(0)));
    EXPECT_EQ(img.StringAt(img.Ref(img.Manufacturer(2))), "Alpha");
}

TEST(PackedWriter, AcceptsExactly32768BytesAndRefusesOneMore) {
    {
        RecordingBoxes boxes;
        CatalogueOfChunkTotal cat(32768);
        CByteBuffer out;
        CPackedWriter writer;
        ASSERT_TRUE(writer.Pack(cat.Get(), 3, 0, out));
        EXPECT_EQ(writer.GetChunkTotal(), 32768);
        const ImageView img(out);
        // The 32768 chunk bytes and 2 for the CRC copy are rounded up to a multiple of 64, which
        // gives 513 * 64 = 32832. The file is then padded to 33 KiB, 33792 bytes.
        EXPECT_EQ(img.Length(), 32832u);
        EXPECT_EQ(img.bytes.size(), 33792u);
        EXPECT_EQ(out.m_nCapacity, 33792u) << "the trailer made the buffer grow";
        EXPECT_TRUE(boxes.shown.empty());
    }
    {
        RecordingBoxes boxes;
        CatalogueOfChunkTotal cat(32769);
        CByteBuffer out;
        // The buffer starts out with contents, so the checks below show that a refusal empties it
        // and does not merely leave it untouched.
        out.AppendText("stale");
        CPackedWriter writer;
        EXPECT_FALSE(writer.Pack(cat.Get(), 3, 0, out));
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].first, "There is too much data to fit into 32kB!");
        EXPECT_EQ(boxes.shown[0].second, fw::MB_ICONINFORMATION);
        EXPECT_EQ(out.m_pData, nullptr);
        EXPECT_EQ(out.m_nLength, 0u);
    }
}

TEST(PackedWriter, TrailerHoldsLengthAndBothCrcCopiesForEveryRemainder) {
    // 64 name lengths give every chunk total modulo 64, including the one where the two
    // trailing zero bytes end exactly on the boundary and the CRC copy replaces them.
    bool sawExactFit = false;
    // Each further letter makes the chunk total one byte longer, so 64 lengths in a row reach
    // every remainder once.
    for (int nameLength = 1; nameLength <= 64; ++nameLength) {
        TestCatalogue cat;
        cat.Add(std::string(static_cast<std::size_t>(nameLength), 'm'),
                {{"T", "T", {cat.Distinct("10", 3, 1)}}});
        int total = 0;
        const ImageView img = PackOrFail(cat.Get(), 0, &total);
        const std::size_t length = img.Length();
        SCOPED_TRACE(nameLength);
        EXPECT_EQ(length % 64, 0u);
        // At least the two CRC bytes have to fit after the chunks, and the rounding to 64 adds
        // less than 64 bytes to that.
        EXPECT_GE(length, static_cast<std::size_t>(total) + 2);
        EXPECT_LT(length, static_cast<std::size_t>(total) + 2 + 64);
        // Rounds up to whole KiB: a length of 1024 stays as it is, and 1088 becomes 2048.
        EXPECT_EQ(img.bytes.size(), (length + 1023) / 1024 * 1024);
        // Leaves out the first 6 bytes, with the first CRC at offsets 4 and 5, and the last 2,
        // which hold its copy: 8 bytes in all. Neither copy can be part of what it is computed
        // from.
        const unsigned crc = Crc16(img.bytes.data() + 6, length - 8);
        EXPECT_EQ(img.U16(4), crc);
        EXPECT_EQ(img.U16(length - 2), crc);
        // The gap between the last chunk and the CRC copy must be zero. In the case of an exact
        // fit there is no gap, and the loop does not run.
        for (std::size_t i = static_cast<std::size_t>(total); i < length - 2; ++i) {
            EXPECT_EQ(img.bytes[i], 0) << i;
        }
        for (std::size_t i = length; i < img.bytes.size(); ++i) {
            // Stops at the first wrong byte, so that bad padding does not fill the output with
            // hundreds of failures.
            ASSERT_EQ(img.bytes[i], 0) << i;
        }
        sawExactFit |= static_cast<std::size_t>(total) + 2 == length;
    }
    EXPECT_TRUE(sawExactFit);
}

struct RefusedCase {
    const char* name;
    std::function<void(TestCatalogue&)> build;
    const char* message;
};

class RefusedCatalogue : public testing::TestWithParam<RefusedCase> {};

// A refusal leaves the buffer without length and without memory, so a caller has nothing to free
// or to write.
TEST_P(RefusedCatalogue, IsRefusedWithAMessageAndAnEmptyBuffer) {
    TestCatalogue cat;
    GetParam().build(cat);
    RecordingBoxes boxes;
    CByteBuffer out;
    CPackedWriter writer;
    EXPECT_FALSE(writer.Pack(cat.Get(), 3, 0, out));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].first, GetParam().message);
    EXPECT_EQ(boxes.shown[0].second, fw::MB_ICONINFORMATION);
    EXPECT_EQ(out.m_nLength, 0u);
    EXPECT_EQ(out.m_pData, nullptr);
}

// The numbers of manufacturers, types, sizes and points each take one byte in the image. 255 is
// therefore the largest that fits, and the first four cases go one beyond it. The others have
// entries that cannot be expressed at all, and these get a different message.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedCatalogue,
    testing::Values(
        RefusedCase{"TooManyManufacturers",
                    [](TestCatalogue& c) {
                        // All 256 manufacturers use this one size, so the data stays small and the
                        // number of entries is the one reason for a refusal.
                        const ValveSize s = c.Distinct("10", 1, 1);
                        for (int i = 0; i < 256; ++i) {
                            c.Add(std::string("M").append(std::to_string(i)), {{"T", "T", {s}}});
                        }
                    },
                    kTooManyEntriesMessage},
        RefusedCase{
            "TooManyTypes",
            [](TestCatalogue& c) {
                std::vector<TestCatalogue::Type> types(256, {"T", "T", {c.Distinct("10", 1, 1)}});
                c.Add("M", types);
            },
            kTooManyEntriesMessage},
        RefusedCase{
            "TooManySizes",
            [](TestCatalogue& c) {
                c.Add("M", {{"T", "T", std::vector<ValveSize>(256, c.Distinct("10", 1, 1))}});
            },
            kTooManyEntriesMessage},
        RefusedCase{
            "TooManyPoints",
            [](TestCatalogue& c) {
                // With both ends included, 0 to 255 makes 256 points, and the Kv array has to have
                // as many.
                c.Add("M", {{"T",
                             "T",
                             {c.Size("10", Run(0, 255, 1), std::vector<std::uint16_t>(256, 1))}}});
            },
            kTooManyEntriesMessage},
        RefusedCase{"NoPoints",
                    [](TestCatalogue& c) {
                        c.Add("M", {{"T", "T", {c.Size("10", {}, {})}}});
                    },
                    kUnpackableEntryMessage},
        RefusedCase{"UnknownKvFormat",
                    [](TestCatalogue& c) {
                        c.Add("M", {{"T", "T", {c.Size("10", {0}, {1}, 5)}}});
                    },
                    kUnpackableEntryMessage},
        RefusedCase{"AbsentName",
                    [](TestCatalogue& c) {
                        ValveSize s = c.Distinct("10", 2, 1);
                        // The size is complete except for its name, so the missing name alone must
                        // cause the refusal.
                        s.name = nullptr;
                        c.Add("M", {{"T", "T", {s}}});
                    },
                    kUnpackableEntryMessage}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
