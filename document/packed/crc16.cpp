/*
 * Computes a 16-bit CRC with the polynomial 0x1021, highest bit first and starting from 0, taking
 * a byte per step through a table built at compile time; empty input gives 0.
 */
#include <array>

#include "document/byte_buffer.h"

namespace doc {

namespace {

constexpr std::array<std::uint16_t, 256> MakeCrcTable() {
    std::array<std::uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i << 8;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 0x8000) != 0 ? (crc << 1) ^ 0x1021 : crc << 1;
        }
        // The shifts leave bits above the sixteenth, which the cast drops.
        table[i] = static_cast<std::uint16_t>(crc);
    }
    return table;
}

constexpr std::array<std::uint16_t, 256> kCrcTable = MakeCrcTable();

}  // namespace

std::uint16_t Crc16(const std::uint8_t* p, std::size_t n) {
    unsigned crc = 0;
    for (std::size_t i = 0; i < n; ++i) {
        crc = ((crc << 8) ^ kCrcTable[((crc >> 8) ^ p[i]) & 0xFF]) & 0xFFFF;
    }
    return static_cast<std::uint16_t>(crc);
}

}  // namespace doc
