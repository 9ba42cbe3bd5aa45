/*
 * Drives a growable byte buffer through appends, in-place writes, reads and growth, and compares
 * the resulting bytes, length and capacity with literal values. Appending and skipping move the
 * used length forward, while the Put calls overwrite bytes at a given offset and the Get calls
 * follow references stored earlier. The tests read m_pData, m_nCapacity and m_nLength directly, so
 * these fields are part of the behaviour held here. Later tests hand the used bytes to a file and
 * to the clipboard, and the last one checks the checksum function by itself.
 */
#include "document/byte_buffer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/atomic_file.h"
#include "tests/support/test_clipboard.h"

using doc::CByteBuffer;
using doc::Crc16;

namespace {

// Copies the used bytes and leaves out spare capacity, so comparisons also catch a wrong length. A
// buffer without a block gives an empty vector, because null plus zero is a valid range.
std::vector<std::uint8_t> Bytes(const CByteBuffer& b) {
    return {b.m_pData, b.m_pData + b.m_nLength};
}

using V = std::vector<std::uint8_t>;

TEST(ByteBuffer, NewBufferIsEmpty) {
    CByteBuffer b;
    EXPECT_EQ(b.m_pData, nullptr);
    EXPECT_EQ(b.m_nCapacity, 0u);
    EXPECT_EQ(b.m_nLength, 0u);
}

// Values wider than their field lose the high bits: 0x1FF is stored as 0xFF. A reference takes
// three bytes, 0x01 and then the offset, so 163 becomes 01 00 A3. AppendText writes no terminator,
// AppendString does, and floats go out as their IEEE 754 bits, 1.0f as 3F 80 00 00.
TEST(ByteBuffer, AppendsMostSignificantByteFirst) {
    CByteBuffer b;
    b.AppendByte(0x1FF);
    b.AppendU16(0xEBBA);
    b.AppendRef(163);
    b.AppendText("ab");
    b.AppendString("c");
    const std::uint16_t words[] = {0x0102, 0xFFFE};
    b.AppendU16Array(words, 2);
    const float floats[] = {1.0f, -2.5f};
    b.AppendFloatArray(floats, 2);
    EXPECT_EQ(Bytes(b), (V{0xFF, 0xEB, 0xBA, 0x01, 0x00, 0xA3, 'a',  'b',  'c',  0x00, 0x01,
                           0x02, 0xFF, 0xFE, 0x3F, 0x80, 0x00, 0x00, 0xC0, 0x20, 0x00, 0x00}));
}

TEST(ByteBuffer, EmptyArraysAndTextsAppendNothing) {
    CByteBuffer b;
    b.AppendText("");
    // A null array is accepted when the count is zero or negative, so the count has to be tested
    // before the pointer is used.
    b.AppendU16Array(nullptr, 0);
    b.AppendFloatArray(nullptr, -1);
    EXPECT_EQ(b.m_nLength, 0u);
}

// The second argument is an exponent: k = 6 pads to a multiple of 64, so 100 grows to 128 with 28
// fill bytes. A length that is already a multiple, zero included, stays as it is, and k = 0 never
// pads.
TEST(ByteBuffer, AlignToPadsToPowerOfTwo) {
    struct Case {
        std::uint32_t length;
        unsigned fill;
        int k;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {100, 0, 6, 128}, {0, 0, 6, 0}, {128, 0, 6, 128}, {5, 0xAA, 1, 6}, {7, 0, 0, 7},
    };
    for (const Case& c : cases) {
        CByteBuffer b;
        for (std::uint32_t i = 0; i < c.length; ++i) {
            b.AppendByte(1);
        }
        b.AlignTo(c.fill, c.k);
        // A wrong length ends the test here, before the loop below indexes padding that may not
        // exist.
        ASSERT_EQ(b.m_nLength, c.expected) << c.length << " to 2^" << c.k;
        for (std::uint32_t i = c.length; i < c.expected; ++i) {
            EXPECT_EQ(b.m_pData[i], c.fill);
        }
    }
}

TEST(ByteBuffer, SkipAdvancesOverZeroBytesThatPutU16AndPutCrcFillIn) {
    CByteBuffer b;
    b.AppendText("123456789");
    b.Skip(4);
    EXPECT_EQ(b.m_nLength, 13u);
    EXPECT_EQ(b.m_pData[9], 0);
    b.PutU16(9, 0xABCD);
    // The arguments are the target offset, the start of the range and its byte count. The checksum
    // of the nine digits, 0x31C3, lands in bytes 11 and 12, behind the range it covers.
    b.PutCrc(11, 0, 9);
    EXPECT_EQ(V(b.m_pData + 9, b.m_pData + 13), (V{0xAB, 0xCD, 0x31, 0xC3}));
}

TEST(ByteBuffer, PutOutsideTheBlockThrowsAndWritesNothing) {
    CByteBuffer b;
    EXPECT_THROW(b.PutU16(0, 1), std::out_of_range);
    b.Allocate(4);
    // Offset 3 lies inside the four-byte block, but the second byte of the value would not. The
    // checksum call fails on its source range instead, as 2 + 3 exceeds 4. The zeros checked
    // afterwards also show that Allocate clears the block.
    EXPECT_THROW(b.PutU16(3, 1), std::out_of_range);
    EXPECT_THROW(b.PutCrc(0, 2, 3), std::out_of_range);
    EXPECT_EQ(V(b.m_pData, b.m_pData + 4), (V{0, 0, 0, 0}));
}

TEST(ByteBuffer, GetRefReadsPackedReference) {
    CByteBuffer b;
    b.AppendText("xyz");
    b.AppendRef(0x0102);
    b.AppendRef(1);
    EXPECT_EQ(b.GetRef(3), 0x0102);
    EXPECT_EQ(b.GetRef(6), 1);
    // The stored value counts from the start of the buffer, not from the reference itself.
    // Position -1 stands for no reference and gives -1 or null.
    EXPECT_EQ(b.GetRefPointer(6), b.m_pData + 1);
    EXPECT_EQ(b.GetRef(-1), -1);
    EXPECT_EQ(b.GetRefPointer(-1), nullptr);
}

TEST(ByteBuffer, ReferencesBeyondTheBlockAreRefused) {
    CByteBuffer b;
    EXPECT_EQ(b.GetRef(0), -1);
    b.Allocate(4);
    b.AppendRef(0xFFFF);
    EXPECT_EQ(b.GetRef(0), 0xFFFF);
    EXPECT_EQ(b.GetRefPointer(0), nullptr);  // offset past the 4 bytes
    EXPECT_EQ(b.GetRef(2), -1);              // bytes 3 and 4 do not exist
}

TEST(ByteBuffer, AllocateAndFree) {
    CByteBuffer b;
    b.AppendText("abc");
    // Allocate drops the three bytes already appended and takes exactly the requested capacity,
    // without rounding up to a growth step.
    b.Allocate(10);
    EXPECT_NE(b.m_pData, nullptr);
    EXPECT_EQ(b.m_nCapacity, 10u);
    EXPECT_EQ(b.m_nLength, 0u);
    b.Free();
    EXPECT_EQ(b.m_pData, nullptr);
    EXPECT_EQ(b.m_nCapacity, 0u);
    EXPECT_EQ(b.m_nLength, 0u);
}

// Capacity after one byte more than a full buffer of the given capacity holds.
TEST(ByteBuffer, GrowthSteps) {
    struct Case {
        std::uint32_t capacity;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {0, 0x10000},                    // 64 KiB from nothing
        {0x10000, 0x20000},              //
        {0x3FFFF, 0x4FFFF},              // still below 256 KiB: 64 KiB
        {0x40000, 0x50000},              // a quarter from 256 KiB on
        {0x100000, 0x140000},            // a quarter of 1 MiB
        {0x3FFFFF, 0x3FFFFF + 0xFFFFF},  // a quarter of the capacity rounded down to 4
        {0x400000, 0x500000},            // 1 MiB from 4 MiB on
        {0x500000, 0x600000},            //
    };
    for (const Case& c : cases) {
        CByteBuffer b;
        if (c.capacity != 0) {
            b.Allocate(c.capacity);
            // Skipping the whole capacity fills the block without growing it, so the single byte
            // appended below is what triggers the growth step.
            b.Skip(c.capacity);
        }
        ASSERT_EQ(b.m_nCapacity, c.capacity);
        b.AppendByte(7);
        EXPECT_EQ(b.m_nCapacity, c.expected) << std::hex << c.capacity;
        EXPECT_EQ(b.m_nLength, c.capacity + 1);
    }
}

TEST(ByteBuffer, GrowthTakesTheMissingBytesWhenMoreThanTheStep) {
    CByteBuffer b;
    b.AppendByte(1);
    b.Skip(0x30000);
    // One byte was used in a 0x10000 block, so 0x30001 bytes are needed. The shortfall of 0x20001
    // is larger than the 64 KiB step and is therefore taken exactly.
    EXPECT_EQ(b.m_nCapacity, 0x30001u);
    const std::string text(0x50000, 'x');
    b.AppendText(text.c_str());
    EXPECT_EQ(b.m_nCapacity, 0x80001u);
}

TEST(ByteBuffer, GrowthKeepsTheBytes) {
    CByteBuffer b;
    for (unsigned i = 0; i < 0x10000; ++i) {
        b.AppendByte(i * 7);
    }
    const std::uint8_t* before = b.m_pData;
    b.AppendU16(0x1234);
    // Growth moves the block here, so a pointer into the buffer taken before an append must not be
    // used after it.
    EXPECT_NE(b.m_pData, before);
    for (unsigned i = 0; i < 0x10000; ++i) {
        ASSERT_EQ(b.m_pData[i], static_cast<std::uint8_t>(i * 7)) << i;
    }
    EXPECT_EQ(b.m_pData[0x10000], 0x12);
    EXPECT_EQ(b.m_pData[0x10001], 0x34);
}

TEST(ByteBuffer, GrowingPastFourGibibytesThrowsAndKeepsTheBuffer) {
    CByteBuffer b;
    b.AppendText("ab");
    // Two used bytes plus 0xFFFFFFFF would wrap to 1 in 32 bits, so the sum has to be checked
    // before the length changes.
    EXPECT_THROW(b.Skip(0xFFFFFFFF), std::length_error);
    EXPECT_EQ(Bytes(b), (V{'a', 'b'}));
}

TEST(ByteBuffer, WriteToWritesTheUsedBytesOnly) {
    // The process id keeps test runs at the same time out of each other's folder.
    const auto dir =
        std::filesystem::temp_directory_path() / ("qx_byte_buffer_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "out.bin").string();
    CByteBuffer b;
    b.Allocate(100);
    b.AppendText("packed");
    fw::AtomicFile file;
    ASSERT_TRUE(file.Open(path));
    ASSERT_TRUE(b.WriteTo(file));
    ASSERT_TRUE(file.Commit());
    std::ifstream in(path, std::ios::binary);
    const std::string read((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(read, "packed");
    std::filesystem::remove_all(dir);
}

TEST(ByteBuffer, CopyToClipboardPutsExactlyTheUsedBytes) {
    // The buffer is not handed this object, yet its copy arrives here, so the object has to exist
    // before CopyToClipboard is called.
    TestClipboard clipboard;
    CByteBuffer b;
    b.Allocate(64);
    b.AppendText("C;K1\r\n");
    EXPECT_TRUE(b.CopyToClipboard(fw::ClipboardFormat::Sylk));
    EXPECT_EQ(clipboard.format, fw::ClipboardFormat::Sylk);
    EXPECT_EQ(clipboard.bytes, (V{'C', ';', 'K', '1', '\r', '\n'}));
}

TEST(ByteBuffer, CopyToClipboardWithoutBlockLeavesTheClipboardAlone) {
    TestClipboard clipboard;
    clipboard.bytes = {'o', 'l', 'd'};
    CByteBuffer b;
    b.AppendText("new");
    b.Free();
    EXPECT_FALSE(b.CopyToClipboard(fw::ClipboardFormat::Sylk));
    // Without a block the call fails before it reaches the clipboard, so the old contents cannot
    // have been cleared on the way.
    EXPECT_EQ(clipboard.calls, 0);
    EXPECT_EQ(clipboard.bytes, (V{'o', 'l', 'd'}));
}

TEST(ByteBuffer, RefusingClipboardKeepsItsContents) {
    TestClipboard clipboard;
    clipboard.bytes = {'o', 'l', 'd'};
    clipboard.fail = true;
    CByteBuffer b;
    b.AppendText("new");
    EXPECT_FALSE(b.CopyToClipboard(fw::ClipboardFormat::Sylk));
    EXPECT_EQ(clipboard.bytes, (V{'o', 'l', 'd'}));
}

TEST(Crc16, MatchesTheXmodemCheckValue) {
    struct Case {
        const char* text;
        std::uint16_t crc;
    };
    // The empty text returns the starting value, which is zero for this checksum variant.
    const Case cases[] = {{"123456789", 0x31C3}, {"", 0x0000}, {"A", 0x58E5}};
    for (const Case& c : cases) {
        EXPECT_EQ(Crc16(reinterpret_cast<const std::uint8_t*>(c.text), std::strlen(c.text)), c.crc)
            << c.text;
    }
}

}  // namespace
