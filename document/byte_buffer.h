#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/services.h"

namespace fw {
class AtomicFile;
}

namespace doc {

// The growable byte array in which the packed image and the SYLK text are built. Multi-byte
// values are written most significant byte first.
class CByteBuffer {
  public:
    CByteBuffer() = default;
    ~CByteBuffer();
    CByteBuffer(const CByteBuffer&) = delete;
    CByteBuffer& operator=(const CByteBuffer&) = delete;

    void Allocate(std::uint32_t n);  // Free, then n bytes of room; length 0
    void Free();

    void AppendByte(unsigned v);
    void AppendU16(unsigned v);
    void AppendRef(int offset);  // 0x01 and the 16-bit offset
    void AppendText(const char* s);
    void AppendString(const char* s);  // with its NUL
    void AppendU16Array(const std::uint16_t* p, int n);
    void AppendFloatArray(const float* p, int n);
    void Skip(std::uint32_t n);
    void AlignTo(unsigned fill, int k);  // up to a multiple of 2^k
    // Both throw std::out_of_range rather than write or read outside the allocated bytes.
    void PutU16(std::uint32_t pos, unsigned v);
    void PutCrc(std::uint32_t pos, std::uint32_t start, std::uint32_t n);
    // The offset of the packed reference at pos; -1 for a negative pos or one whose reference
    // would be read beyond the allocated bytes.
    int GetRef(int pos) const;
    // m_pData plus GetRef(pos); null where GetRef is -1 or the offset lies beyond the block.
    const std::uint8_t* GetRefPointer(int pos) const;

    bool WriteTo(fw::AtomicFile& file) const;
    // Puts the m_nLength bytes on the clipboard; does nothing for a buffer without a block.
    // Returns whether the clipboard took them.
    bool CopyToClipboard(fw::ClipboardFormat format) const;
    // The same with text offered beside the bytes.
    bool CopyToClipboard(fw::ClipboardFormat format, const std::string& text) const;

    std::uint8_t* m_pData = nullptr;
    std::uint32_t m_nCapacity = 0;
    std::uint32_t m_nLength = 0;

  private:
    void Reserve(std::uint32_t more);
    void Grow(std::uint32_t missing);
};

// Frees a buffer when the scope ends, however it ends, so that the buffer is empty again
// between the operations that fill it.
class CByteBufferRelease {
  public:
    explicit CByteBufferRelease(CByteBuffer& buffer) : m_buffer(buffer) {}
    ~CByteBufferRelease() { m_buffer.Free(); }
    CByteBufferRelease(const CByteBufferRelease&) = delete;
    CByteBufferRelease& operator=(const CByteBufferRelease&) = delete;

  private:
    CByteBuffer& m_buffer;
};

// CRC-16/XMODEM: polynomial 0x1021, initial value 0, no reflection, no final inversion.
std::uint16_t Crc16(const std::uint8_t* p, std::size_t n);

}  // namespace doc
