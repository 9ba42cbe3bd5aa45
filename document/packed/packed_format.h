#pragma once

namespace doc {

// The layout of the packed catalogue file, shared by its writer and its reader. Numbers are
// big-endian; a reference is the byte 0x01 followed by a 16-bit offset from the start of the
// file.
namespace packed {

constexpr unsigned kMagic = 0xEBBA;
constexpr int kHeaderSize = 10;
constexpr int kManufacturerRecordSize = 9;
constexpr int kTypeRecordSize = 10;
constexpr int kSizeRecordSize = 11;
constexpr int kRefSize = 3;

// Header fields by offset.
constexpr int kLengthOffset = 2;
constexpr int kCrcOffset = 4;
constexpr int kHeaderSizeOffset = 6;
constexpr int kHalfWindowOffset = 7;
constexpr int kSelectedOffset = 8;
constexpr int kCountOffset = 9;

// The chunks, header included, may not exceed this, so every offset fits 15 bits.
constexpr int kMaxChunkTotal = 32768;
// Counts are single bytes.
constexpr int kMaxCount = 255;
// The image length L is a multiple of 64 (2^6), the file length a multiple of 1,024 (2^10).
constexpr int kImageAlignBits = 6;
constexpr int kFileAlignBits = 10;
constexpr int kImageAlign = 1 << kImageAlignBits;
constexpr int kFileAlign = 1 << kFileAlignBits;
// The chunks, the two trailing bytes and the alignment give the largest L and file length.
constexpr int kMaxImageLength = (kMaxChunkTotal + 2 + kImageAlign - 1) / kImageAlign * kImageAlign;
constexpr int kMaxFileLength = (kMaxImageLength + kFileAlign - 1) / kFileAlign * kFileAlign;

}  // namespace packed

}  // namespace doc
