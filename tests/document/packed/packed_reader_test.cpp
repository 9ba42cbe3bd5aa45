/*
 * Packs catalogues into binary images, reads them back, and checks that either the same catalogue
 * returns or a damaged image gives one message and no catalogue. The built-in image is packed once
 * and shared, so tests that alter it work on a copy. For damage, record offsets are taken from the
 * intact image, the copy is edited, and its checksums are rewritten where the fault should be
 * found behind them. The last tests go through the file system, with a good file, a missing one
 * and sources that are not regular files.
 */
#include "document/packed/packed_reader.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "document/byte_buffer.h"
#include "document/packed/packed_writer.h"
#include "tests/support/crafted_images.h"
#include "tests/support/doc_test_support.h"
#include "tests/support/packed_test_support.h"

using core::BuiltInCatalogue;
using core::Catalogue;
using core::ValveSize;
using doc::CByteBuffer;
using doc::CPackedWriter;
using doc::PackedReadResult;
using doc::PackedSource;
using doc::ReadPackedFile;
using doc::ReadPackedImage;

namespace {

// The bytes may run on past the length declared in the image header. The total is used below as
// the offset where the records end and filler begins, ahead of the checksum copy in the last two
// bytes of the declared length.
struct Packed {
    std::vector<std::uint8_t> bytes;
    int total = 0;
};

Packed PackCatalogue(const Catalogue& c) {
    CByteBuffer out;
    CPackedWriter writer;
    // The 3 comes back as halfWindow when the image is read. A failed pack is recorded but does
    // not stop the helper, since the ASSERT macros of GoogleTest need a function returning void.
    EXPECT_TRUE(writer.Pack(c, 3, 0, out));
    return {std::vector<std::uint8_t>(out.m_pData, out.m_pData + out.m_nLength),
            writer.GetChunkTotal()};
}

const Packed& BuiltInImage() {
    // Packed on the first call and kept until the program ends, so offsets worked out from it stay
    // valid across tests. Callers that want to damage it must copy the bytes first.
    static const Packed image = PackCatalogue(BuiltInCatalogue);
    return image;
}

PackedReadResult Read(const std::vector<std::uint8_t>& bytes,
                      PackedSource source = PackedSource::Untrusted) {
    return ReadPackedImage(bytes.data(), bytes.size(), source);
}

TEST(PackedReader, ReadsBackTheWholeBuiltInCatalogue) {
    for (const PackedSource source : {PackedSource::Untrusted, PackedSource::OwnImage}) {
        const PackedReadResult read = Read(BuiltInImage().bytes, source);
        ASSERT_TRUE(read.catalogue) << read.error;
        EXPECT_TRUE(SameCatalogue(read.catalogue->View(), BuiltInCatalogue));
        // These counts describe the built-in catalogue and have to follow it when types or sizes
        // are added. The half window is the 3 passed in PackCatalogue.
        EXPECT_EQ(read.catalogue->nTypes, 68);
        EXPECT_EQ(read.catalogue->nSizes, 529);
        EXPECT_EQ(read.catalogue->halfWindow, 3);
    }
}

TEST(PackedReader, ReadsBackFloatsMergedRunsAndSharedArrays) {
    TestCatalogue cat;
    const ValveSize astra = cat.FloatSize("250", {0, 100, 250}, {195.1f, 218.7f, 0.0f});
    // The literals are split because a hex escape takes in all hex digits that follow, and B is
    // one of them. The second array of size 15 equals the start of that of size 10, and one size
    // is listed under both types, which gives the writer data it can share.
    cat.Add("A", {{"X\xAD"
                   "B",
                   "X\xAD"
                   "B",
                   {cat.Size("10", {100, 150, 200}, {48737, 1, 2}),
                    cat.Size("15", {50, 100}, {48737, 1}, 4), astra}},
                  {"Y", "Y", {astra, cat.Size("20", {0, 50}, {7, 8}, 1)}}});
    cat.Add("B", {{"A", "\xE9", {cat.Size("10", {0}, {22}, 2)}}});
    const Catalogue c = cat.Get();
    const PackedReadResult read = Read(PackCatalogue(c).bytes);
    ASSERT_TRUE(read.catalogue) << read.error;
    EXPECT_TRUE(SameCatalogue(read.catalogue->View(), c));
}

TEST(PackedReader, AcceptsAnImageWithoutItsPadding) {
    std::vector<std::uint8_t> bytes = BuiltInImage().bytes;
    // Cuts the file at the length its header declares, which drops the bytes behind the second
    // checksum.
    bytes.resize(ImageView(bytes).Length());
    EXPECT_TRUE(Read(bytes).catalogue);
}

// A maker disappears both when it has no types at all and when its only type has no sizes. In the
// kept maker the empty type goes and T moves up to index 0.
TEST(PackedReader, LeavesOutTypesWithoutSizesAndMakersWithoutTypes) {
    TestCatalogue cat;
    cat.Add("Empty", {{"None", "None", {}}});
    cat.Add("Kept", {{"None", "None", {}}, {"T", "T", {cat.Distinct("10", 2, 1)}}});
    cat.Add("NoTypes", {});
    const PackedReadResult read = Read(PackCatalogue(cat.Get()).bytes);
    ASSERT_TRUE(read.catalogue) << read.error;
    const Catalogue c = read.catalogue->View();
    ASSERT_EQ(c.count, 1);
    EXPECT_STREQ(c.manufacturers[0].name, "Kept");
    ASSERT_EQ(*c.manufacturers[0].typeCount, 1);
    EXPECT_STREQ(c.manufacturers[0].types[0].name, "T");
    EXPECT_STREQ(c.manufacturers[0].types[0].sizes[0].name, "10");
}

TEST(PackedReader, ReadsAnImageWithoutManufacturersAsAnEmptyCatalogue) {
    // An empty catalogue is a successful read: the result holds a catalogue with a count of zero,
    // not an error.
    const PackedReadResult read = Read(PackCatalogue(Catalogue{nullptr, 0}).bytes);
    ASSERT_TRUE(read.catalogue) << read.error;
    EXPECT_EQ(read.catalogue->View().count, 0);
}

// Positions of records in the built-in image, for damaging them.
struct Places {
    // Members are initialised in the order they are declared, so the view must stay first because
    // the offsets below are computed from it.
    ImageView img{BuiltInImage().bytes};
    std::size_t length = img.Length();
    // In a size record the name reference is at +0, positions at +3, Kv values at +6, the point
    // count at +9 and the format at +10. A reference starts with a marker byte, so damage to its
    // offset is written one byte further on.
    std::size_t stad10 = img.Size(0, 0, 0);
    std::size_t lastType = img.Type(16, 0);
    // A manufacturer record refers to its type count instead of holding it, so the reference at +6
    // is followed to reach the byte that gets damaged.
    std::size_t countByte = img.Ref(img.Manufacturer(16) + 6);
    std::size_t total = static_cast<std::size_t>(BuiltInImage().total);
};

// Pads to four digits, so 10 becomes 0x000A. The eight bytes have room for the prefix, five digits
// and the terminator, and snprintf would cut anything longer.
std::string Hex(std::size_t v) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04zX", v);
    return text;
}

// The expected message, or the part of it that matters, for the image's actual offsets.
using Expected = std::function<std::string(const Places&)>;
Expected Says(const std::string& text) {
    // The text is captured by value, because the returned function runs long after the argument is
    // gone.
    return [text](const Places&) { return text; };
}

// One way to damage an image and the message it must lead to. The message is a function of the
// offsets, so it follows the layout of the packed image instead of repeating fixed numbers.
struct DamageCase {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&, const Places&)> damage;
    bool fixCrc;  // damage behind the checksum, with both copies rewritten to match
    Expected message;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in place of
// the raw bytes of the struct.
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

class DamagedImage : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedImage, IsRefusedWithOneMessageAndNoCatalogue) {
    const DamageCase& c = GetParam();
    std::vector<std::uint8_t> bytes = BuiltInImage().bytes;
    // Taken from the intact image, so the expected offsets hold even for cases that shorten or
    // replace the bytes.
    const Places places;
    c.damage(bytes, places);
    // Must come after the damage and before the read. Without it, a fault in the records would be
    // reported as a bad CRC and the check meant by the case would not be reached.
    if (c.fixCrc) {
        FixCrc(bytes);
    }
    const PackedReadResult read = Read(bytes);
    EXPECT_FALSE(read.catalogue);
    EXPECT_NE(read.error.find(c.message(places)), std::string::npos) << read.error;
    // The message has to fit on one line, so it must not contain a line break.
    EXPECT_EQ(read.error.find('\n'), std::string::npos);
}

// Cases that leave the checksums alone fail on the length or header, test the checksum itself, or
// bring an image whose checksums already match. The others damage records and need both copies
// rewritten.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedImage,
    testing::Values(
        DamageCase{"TooShort", [](auto& b, auto&) { b.resize(5); }, false,
                   Says("file is too short")},
        DamageCase{"Truncated", [](auto& b, auto&) { b.resize(1024); }, false,
                   Says("exceeds the file length 0x0400: the file is truncated")},
        DamageCase{"TooLong", [](auto& b, auto&) { b.resize(40000); }, false,
                   Says("file is too long")},
        DamageCase{"BadMagic", [](auto& b, auto&) { b[1] = 0xBB; }, false,
                   Says("bad magic at offset 0x0000: 0xEBBB, expected 0xEBBA")},
        DamageCase{"BadHeaderSize", [](auto& b, auto&) { b[6] = 11; }, false,
                   Says("bad header size at offset 0x0006: 11, expected 10")},
        DamageCase{
            "LengthNotAMultipleOf64",
            [](auto& b, const Places& p) { Put16(b, 2, static_cast<unsigned>(p.length) + 1); },
            false, Says("bad image length at offset 0x0002")},
        DamageCase{"LengthZero", [](auto& b, auto&) { Put16(b, 2, 0); }, false,
                   Says("bad image length at offset 0x0002: 0x0000")},
        DamageCase{"LengthBeyondTheLargestImage", [](auto& b, auto&) { Put16(b, 2, 0x9000); },
                   false, Says("exceeds the largest image")},
        DamageCase{"BadFirstCrc", [](auto& b, auto&) { b[5] ^= 1; }, false,
                   Says("bad CRC at offset 0x0004: stored")},
        DamageCase{"BadSecondCrc", [](auto& b, const Places& p) { b[p.length - 1] ^= 1; }, false,
                   [](const Places& p) { return "bad CRC at offset " + Hex(p.length - 2); }},
        DamageCase{"DataChangedBehindTheCrc", [](auto& b, const Places& p) { b[p.stad10 + 9] = 6; },
                   false, Says("bad CRC at offset 0x0004")},
        DamageCase{"ReferenceOutOfRange",
                   [](auto& b, const Places& p) { Put16(b, p.stad10 + 1, 0x7FFF); }, true,
                   [](const Places& p) {
                       // The message names the offset where the reference starts, while the
                       // damaged value is one byte behind it.
                       return "size name reference at offset " + Hex(p.stad10) +
                              " points outside the image (0x7FFF)";
                   }},
        DamageCase{"ArrayRunsPastTheEnd",
                   [](auto& b, const Places& p) {
                       // Six bytes before the end leave four ahead of the checksum copy, room for
                       // two positions of two bytes. The start is inside the image, so the refusal
                       // has to come from the array's full extent.
                       Put16(b, p.stad10 + 4, static_cast<unsigned>(p.length) - 6);
                   },
                   true, Says("positions at offset")},
        DamageCase{"ReferenceIntoTheTrailer",
                   [](auto& b, const Places& p) {
                       // This offset is inside the image, but its last two bytes hold the checksum
                       // copy and may not serve as data.
                       Put16(b, p.stad10 + 7, static_cast<unsigned>(p.length) - 2);
                   },
                   true, Says("Kv values reference at offset")},
        DamageCase{"TooManyManufacturers",
                   [](auto& b, auto&) {
                       // Replaces the image with one that holds a single size, so that a table of
                       // 255 records starting at 0x000A cannot fit. Byte 9 is the manufacturer
                       // count.
                       TestCatalogue cat;
                       cat.Add("M", {{"T", "T", {cat.Distinct("10", 2, 1)}}});
                       b = PackCatalogue(cat.Get()).bytes;
                       b[9] = 255;
                   },
                   true,
                   Says("manufacturer table of 255 records at offset 0x000A runs past the end")},
        DamageCase{"TypeCountTooLarge", [](auto& b, const Places& p) { b[p.countByte] = 255; },
                   true, Says("type table at offset")},
        DamageCase{"SizeCountTooLarge", [](auto& b, const Places& p) { b[p.lastType + 9] = 255; },
                   true, Says("size table at offset")},
        DamageCase{"UnterminatedString",
                   [](auto& b, const Places& p) {
                       // Overwrites the filler up to the checksum copy, so no zero byte is left to
                       // end a string that starts there. The last two bytes are spared because
                       // FixCrc rewrites them.
                       std::fill(b.begin() + static_cast<long>(p.total),
                                 b.begin() + static_cast<long>(p.length) - 2, 'A');
                       // Points the name of the first manufacturer at the filler. Its record
                       // starts at 0x000A, which is the place the message gives as the source of
                       // the reference.
                       Put16(b, p.img.Manufacturer(0) + 1, static_cast<unsigned>(p.total));
                   },
                   true,
                   [](const Places& p) {
                       return "manufacturer name at offset " + Hex(p.total) +
                              " (referenced at 0x000A) is not terminated inside the image";
                   }},
        DamageCase{"DescendingPositions",
                   [](auto& b, const Places& p) {
                       // Follows the reference to the positions array itself. Both values are
                       // overwritten, so the expected 150 then 100 does not depend on the
                       // catalogue.
                       const std::size_t at = p.img.Ref(p.stad10 + 3);
                       Put16(b, at, 150);
                       Put16(b, at + 2, 100);
                   },
                   true, Says("are not strictly ascending: 150 then 100")},
        DamageCase{"RepeatedPosition",
                   [](auto& b, const Places& p) {
                       const std::size_t at = p.img.Ref(p.stad10 + 3);
                       // Changes the second position only and relies on the first one being 100
                       // already, as the expected message shows.
                       Put16(b, at + 2, 100);
                   },
                   true, Says("are not strictly ascending: 100 then 100")},
        DamageCase{"NoPoints", [](auto& b, const Places& p) { b[p.stad10 + 9] = 0; }, true,
                   [](const Places& p) {
                       // Zero is refused as a count, since a size needs at least one point.
                       return "size record at offset " + Hex(p.stad10) + " has no points";
                   }},
        DamageCase{"BadKvFormat", [](auto& b, const Places& p) { b[p.stad10 + 10] = 5; }, true,
                   Says("has kvFormat 5, expected 0 to 4")},
        DamageCase{"NonFiniteKv",
                   [](auto& b, const Places& p) {
                       // Picks a size whose Kv values are stored as four-byte floats. The high
                       // half 0x7FC0 sets all exponent bits and a fraction bit, which makes a NaN
                       // whatever the low half holds.
                       const SizeIndex astra = FindBuiltInSize("ARI", "Astra", "250");
                       const std::size_t kv = p.img.Ref(p.img.Size(astra.m, astra.t, astra.s) + 6);
                       Put16(b, kv, 0x7FC0);
                   },
                   true, Says("is not a finite number")},
        DamageCase{"SharedTablesAskingForTooMuchMemory",
                   [](auto& b, auto&) { b = SharedTablesImage(); }, false,
                   Says("the catalogue would need more than 16777216 bytes of memory")},
        // One point a size: little memory each, so the count of sizes is what stops it.
        DamageCase{"SharedTablesDeclaringTooManySizes",
                   [](auto& b, auto&) { b = SharedTablesImage(1); }, false,
                   Says("the file declares more than 65535 sizes")}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(PackedReader, NamesBothCrcValuesInItsMessage) {
    std::vector<std::uint8_t> bytes = BuiltInImage().bytes;
    // Read before the field is overwritten. In the intact image the stored value equals the
    // computed one, and the expected message relies on the computed value staying the same when
    // this field changes.
    const unsigned computed = ImageView(bytes).U16(4);
    Put16(bytes, 4, 0x1234);
    EXPECT_EQ(
        Read(bytes).error, "bad CRC at offset 0x0004: stored 0x1234, computed " + [&] {
            char text[8];
            std::snprintf(text, sizeof text, "0x%04X", computed);
            return std::string(text);
        }());
}

TEST(PackedReader, ReadsFilesAndSaysWhyOneCannotBeRead) {
    const std::filesystem::path dir = testing::TempDir();
    const std::string good = (dir / "packed_reader_good.qxp").string();
    {
        // The inner scope closes the stream, so all bytes are flushed before the file is read
        // back.
        std::ofstream out(good, std::ios::binary);
        out.write(reinterpret_cast<const char*>(BuiltInImage().bytes.data()),
                  static_cast<std::streamsize>(BuiltInImage().bytes.size()));
    }
    const PackedReadResult read = ReadPackedFile(good);
    ASSERT_TRUE(read.catalogue) << read.error;
    EXPECT_TRUE(SameCatalogue(read.catalogue->View(), BuiltInCatalogue));
    std::filesystem::remove(good);

    const std::string missing = (dir / "packed_reader_missing.qxp").string();
    const PackedReadResult none = ReadPackedFile(missing);
    EXPECT_FALSE(none.catalogue);
    // The part after the colon is the system's own text for a missing file.
    EXPECT_EQ(none.error, "cannot open the file: No such file or directory");
}

// Sources that are not regular files are refused before a read could block or never end.
TEST(PackedReader, RefusesSourcesThatAreNotRegularFiles) {
    const std::filesystem::path dir =
        std::filesystem::path(testing::TempDir()) / ("qx_sources_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string fifo = (dir / "fifo.qxp").string();
    // Creating a FIFO fails when the path exists, so the folder carries the process id. Opening a
    // FIFO for reading normally waits for a writer, and this test has none.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = (dir / "huge.qxp").string();
    { std::ofstream out(huge, std::ios::binary); }
    // 100 shifted left by 20 is 104857600, the size named in the expected message. This one is a
    // regular file, so it passes the type check and is refused for its length.
    std::filesystem::resize_file(huge, 100u << 20);  // sparse: nothing is written
    struct Case {
        std::string path;
        std::string error;
    };
    const Case cases[] = {
        {fifo, "not a regular file but a FIFO"},
        {dir.string(), "not a regular file but a folder"},
        {"/dev/zero", "not a regular file but a device"},
        {huge, "file is too long: 104857600 bytes, a packed catalogue has at most 33792"},
    };
    for (const Case& c : cases) {
        const PackedReadResult read = ReadPackedFile(c.path);
        EXPECT_FALSE(read.catalogue) << c.path;
        // Compares the whole message, not a part of it, so a change of wording in the reader has
        // to be made here too.
        EXPECT_EQ(read.error, c.error) << c.path;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
