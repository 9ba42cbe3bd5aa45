#pragma once

// Packed images built byte by byte, for what the writer never produces. Shared by the reader's
// tests and the fuzzer's seed writer, so it needs nothing beyond the CRC.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "document/byte_buffer.h"

// Stores a big-endian 16-bit value at the given offset.
inline void Put16(std::vector<std::uint8_t>& b, std::size_t at, unsigned v) {
    b[at] = static_cast<std::uint8_t>(v >> 8);
    b[at + 1] = static_cast<std::uint8_t>(v);
}

// 255 makers sharing one table of 255 types sharing one table of 255 sizes of the given points:
// 16,581,375 sizes declared in a few kilobytes, with a valid header and both CRC copies.
inline std::vector<std::uint8_t> SharedTablesImage(std::uint8_t points = 255) {
    std::vector<std::uint8_t> b(10 + 9 * 255 + 1);
    const std::size_t counts = b.size() - 1;
    const auto ref = [&](std::size_t at, std::size_t offset) {
        b[at] = 1;
        Put16(b, at + 1, static_cast<unsigned>(offset));
    };
    const std::size_t types = b.size();
    const std::size_t sizes = types + 2550;
    const std::size_t arrays = sizes + 2805;
    const std::size_t name = arrays + 1020;
    b.resize(name + 2);
    b[name] = 'x';
    b[counts] = 255;
    for (std::size_t m = 0; m < 255; ++m) {
        ref(10 + 9 * m, name);
        ref(10 + 9 * m + 3, types);
        ref(10 + 9 * m + 6, counts);
    }
    for (std::size_t t = 0; t < 255; ++t) {
        ref(types + 10 * t, name);
        ref(types + 10 * t + 3, name);
        ref(types + 10 * t + 6, sizes);
        b[types + 10 * t + 9] = 255;
    }
    for (std::size_t s = 0; s < 255; ++s) {
        ref(sizes + 11 * s, name);
        ref(sizes + 11 * s + 3, arrays);
        ref(sizes + 11 * s + 6, arrays + 510);
        b[sizes + 11 * s + 9] = points;
        b[sizes + 11 * s + 10] = 3;
    }
    for (std::size_t i = 0; i < 255; ++i) {
        Put16(b, arrays + 2 * i, static_cast<unsigned>(i));
        Put16(b, arrays + 510 + 2 * i, 1);
    }
    b.push_back(0);
    b.push_back(0);
    b.resize((b.size() + 63) / 64 * 64);
    Put16(b, 0, 0xEBBA);
    Put16(b, 2, static_cast<unsigned>(b.size()));
    b[6] = 10;
    b[7] = 3;
    b[9] = 255;
    const unsigned crc = doc::Crc16(b.data() + 6, b.size() - 8);
    Put16(b, 4, crc);
    Put16(b, b.size() - 2, crc);
    return b;
}
