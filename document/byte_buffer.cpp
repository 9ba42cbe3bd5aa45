/*
 * Builds a byte image in one heap block. The append methods, Skip and AlignTo make room through
 * Reserve, which has Grow replace the block when it is full, then write at m_nLength and advance
 * it. PutU16 and PutCrc patch allocated bytes and leave the length alone, so a field can be
 * skipped first and filled in once its value is known. Growth moves the block, so a pointer from
 * GetRefPointer holds only until the next growth or Free, whereas offsets stay valid.
 */
#include "document/byte_buffer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "framework/atomic_file.h"

namespace doc {

CByteBuffer::~CByteBuffer() {
    Free();
}

void CByteBuffer::Allocate(std::uint32_t n) {
    Free();
    // Zeroed, so that bytes passed over by Skip never carry stale memory into a file.
    m_pData = new std::uint8_t[n]();
    // Set only after new has succeeded, so a failed allocation leaves the empty state made by
    // Free.
    m_nCapacity = n;
}

void CByteBuffer::Free() {
    delete[] m_pData;
    m_pData = nullptr;
    m_nCapacity = 0;
    m_nLength = 0;
}

void CByteBuffer::Grow(std::uint32_t missing) {
    // Rounding down to a multiple of 4 makes the quarter step exact: capacity 0x80002 gives
    // 0x80000, a step of 0x20000 and a new capacity of 0xA0002.
    const std::uint32_t rounded = m_nCapacity & ~std::uint32_t{3};
    std::uint32_t step = 0;
    if (rounded < 0x40000) {
        step = 0x10000;
    } else if (rounded < 0x400000) {
        step = rounded / 4;
    } else {
        step = 0x100000;
    }
    const std::uint32_t increase = std::max(missing, step);
    if (increase > std::numeric_limits<std::uint32_t>::max() - m_nCapacity) {
        throw std::length_error("byte buffer larger than 4 GiB");
    }
    const std::uint32_t capacity = m_nCapacity + increase;
    // Allocated before the old block is released, so a throwing new leaves the contents intact.
    // Only the first m_nLength bytes are carried over; the rest start as zero.
    auto* data = new std::uint8_t[capacity]();
    if (m_nLength != 0) {
        std::memcpy(data, m_pData, m_nLength);
    }
    delete[] m_pData;
    m_pData = data;
    m_nCapacity = capacity;
}

void CByteBuffer::Reserve(std::uint32_t more) {
    // Compared by subtraction, because m_nLength + more could wrap to a small number and pass the
    // capacity test.
    if (more > std::numeric_limits<std::uint32_t>::max() - m_nLength) {
        throw std::length_error("byte buffer larger than 4 GiB");
    }
    const std::uint32_t needed = m_nLength + more;
    if (needed > m_nCapacity) {
        Grow(needed - m_nCapacity);
    }
}

void CByteBuffer::AppendByte(unsigned v) {
    Reserve(1);
    m_pData[m_nLength++] = static_cast<std::uint8_t>(v);
}

void CByteBuffer::AppendU16(unsigned v) {
    Reserve(2);
    m_pData[m_nLength++] = static_cast<std::uint8_t>(v >> 8);
    m_pData[m_nLength++] = static_cast<std::uint8_t>(v);
}

void CByteBuffer::AppendRef(int offset) {
    Reserve(3);
    const auto u = static_cast<unsigned>(offset);
    m_pData[m_nLength++] = 0x01;
    m_pData[m_nLength++] = static_cast<std::uint8_t>(u >> 8);
    m_pData[m_nLength++] = static_cast<std::uint8_t>(u);
}

void CByteBuffer::AppendText(const char* s) {
    const std::size_t n = std::strlen(s);
    // With no text there may be no block yet, and memcpy must not be given a null pointer.
    if (n == 0) {
        return;
    }
    if (n > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("byte buffer larger than 4 GiB");
    }
    Reserve(static_cast<std::uint32_t>(n));
    std::memcpy(m_pData + m_nLength, s, n);
    m_nLength += static_cast<std::uint32_t>(n);
}

void CByteBuffer::AppendString(const char* s) {
    AppendText(s);
    AppendByte(0);
}

void CByteBuffer::AppendU16Array(const std::uint16_t* p, int n) {
    if (n <= 0) {
        return;
    }
    Reserve(static_cast<std::uint32_t>(n) * 2);
    for (int i = 0; i < n; ++i) {
        m_pData[m_nLength++] = static_cast<std::uint8_t>(p[i] >> 8);
        m_pData[m_nLength++] = static_cast<std::uint8_t>(p[i]);
    }
}

void CByteBuffer::AppendFloatArray(const float* p, int n) {
    if (n <= 0) {
        return;
    }
    Reserve(static_cast<std::uint32_t>(n) * 4);
    for (int i = 0; i < n; ++i) {
        // The float's bit pattern is written, not a converted value: 1.0f becomes 3F 80 00 00.
        const auto bits = std::bit_cast<std::uint32_t>(p[i]);
        m_pData[m_nLength++] = static_cast<std::uint8_t>(bits >> 24);
        m_pData[m_nLength++] = static_cast<std::uint8_t>(bits >> 16);
        m_pData[m_nLength++] = static_cast<std::uint8_t>(bits >> 8);
        m_pData[m_nLength++] = static_cast<std::uint8_t>(bits);
    }
}

void CByteBuffer::Skip(std::uint32_t n) {
    Reserve(n);
    m_nLength += n;
}

void CByteBuffer::AlignTo(unsigned fill, int k) {
    if (k <= 0) {
        return;
    }
    if (k > 31) {
        throw std::length_error("byte buffer alignment beyond 2^31");
    }
    const std::uint32_t mask = (std::uint32_t{1} << k) - 1;
    // For k = 2 and length 5, mask is 3 and pad is (4 - 1) & 3 = 3. At length 8 the outer mask
    // turns 4 into 0, so an aligned buffer gains nothing.
    const std::uint32_t pad = (mask + 1 - (m_nLength & mask)) & mask;
    if (pad == 0) {
        return;
    }
    Reserve(pad);
    std::memset(m_pData + m_nLength, static_cast<std::uint8_t>(fill), pad);
    m_nLength += pad;
}

void CByteBuffer::PutU16(std::uint32_t pos, unsigned v) {
    // The limit is the capacity, not the length, and subtracting avoids the wrap that pos + 2
    // could suffer.
    if (pos >= m_nCapacity || m_nCapacity - pos < 2) {
        throw std::out_of_range("PutU16 outside the buffer");
    }
    m_pData[pos] = static_cast<std::uint8_t>(v >> 8);
    m_pData[pos + 1] = static_cast<std::uint8_t>(v);
}

void CByteBuffer::PutCrc(std::uint32_t pos, std::uint32_t start, std::uint32_t n) {
    if (start > m_nCapacity || n > m_nCapacity - start) {
        throw std::out_of_range("PutCrc outside the buffer");
    }
    // The checksum is complete before PutU16 stores it, so a pos inside the range is counted with
    // its old bytes.
    PutU16(pos, Crc16(m_pData + start, n));
}

int CByteBuffer::GetRef(int pos) const {
    // Reading stops at the allocated bytes, so a damaged reference can never read beyond them.
    if (pos < 0 || static_cast<std::uint32_t>(pos) >= m_nCapacity ||
        m_nCapacity - static_cast<std::uint32_t>(pos) < 3) {
        return -1;
    }
    // The marker byte at pos is not checked; 01 12 34 yields 0x1234.
    return (m_pData[pos + 1] << 8) | m_pData[pos + 2];
}

const std::uint8_t* CByteBuffer::GetRefPointer(int pos) const {
    const int offset = GetRef(pos);
    // Only the first byte is known to lie in the block; callers must bound whatever they read
    // after it.
    if (offset < 0 || static_cast<std::uint32_t>(offset) >= m_nCapacity) {
        return nullptr;
    }
    return m_pData + offset;
}

bool CByteBuffer::WriteTo(fw::AtomicFile& file) const {
    return file.Write(m_pData, m_nLength);
}

bool CByteBuffer::CopyToClipboard(fw::ClipboardFormat format) const {
    if (m_pData == nullptr || m_nCapacity == 0) {
        return false;
    }
    return fw::GetServices().clipboard->SetData(format, m_pData, m_nLength);
}

bool CByteBuffer::CopyToClipboard(fw::ClipboardFormat format, const std::string& text) const {
    if (m_pData == nullptr || m_nCapacity == 0) {
        return false;
    }
    return fw::GetServices().clipboard->SetDataWithText(format, m_pData, m_nLength, text);
}

}  // namespace doc
