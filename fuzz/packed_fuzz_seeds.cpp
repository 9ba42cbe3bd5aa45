// Writes the seed corpus of the packed-reader fuzzer into a folder: the built-in catalogue's
// image, a small image with every kind of chunk, an image without manufacturers, a few damaged
// copies, and two images whose shared tables ask for too much memory and too many sizes.
#include <cstdio>
#include <string>
#include <vector>

#include "core/catalogue.h"
#include "document/byte_buffer.h"
#include "document/packed_writer.h"

using core::BuiltInCatalogue;
using core::Catalogue;
using core::Manufacturer;
using core::ValveSize;
using core::ValveType;
using doc::CByteBuffer;
using doc::CPackedWriter;
using doc::Crc16;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Pack(const Catalogue& c, int selected) {
    CByteBuffer out;
    CPackedWriter writer;
    if (!writer.Pack(c, 3, selected, out)) {
        return {};
    }
    return Bytes(out.m_pData, out.m_pData + out.m_nLength);
}

bool Write(const std::string& folder, const char* name, const Bytes& bytes) {
    const std::string path = folder + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        std::perror(path.c_str());
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// Two makers, a float-coded size, merged position runs and a shared size table.
Bytes SmallImage() {
    static const std::uint16_t pos1[] = {100, 150, 200, 250};
    static const std::uint16_t pos2[] = {50, 100, 150};
    static const std::uint16_t kv1[] = {21, 38, 53, 48737};
    static const float kvf[] = {195.1f, 218.7f, 335.1f};
    static const ValveSize sizes[] = {{"15", pos1, kv1, 4, 3}, {"20", pos2, kvf, 3, 0}};
    static const ValveType types[] = {{"750 A\xAD"
                                       "B",
                                       "750A\xAD"
                                       "B",
                                       sizes, 2},
                                      {"Copy", "Copy", sizes, 1}};
    static const std::int32_t counts[] = {2, 1};
    static const Manufacturer makers[] = {{"Comap", types, &counts[0]},
                                          {"Tecofi", types + 1, &counts[1]}};
    return Pack(Catalogue{makers, 2}, 1);
}

void Put16(Bytes& b, std::size_t at, unsigned value) {
    b[at] = static_cast<std::uint8_t>(value >> 8);
    b[at + 1] = static_cast<std::uint8_t>(value);
}

// 255 makers sharing one table of 255 types sharing one table of 255 sizes of the given points.
Bytes SharedTables(std::uint8_t points) {
    Bytes b(10 + 9 * 255 + 1);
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
    const unsigned crc = Crc16(b.data() + 6, b.size() - 8);
    Put16(b, 4, crc);
    Put16(b, b.size() - 2, crc);
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const Bytes builtIn = Pack(BuiltInCatalogue, 0);
    const Bytes small = SmallImage();
    if (builtIn.empty() || small.empty()) {
        std::fprintf(stderr, "packing the seeds failed\n");
        return 1;
    }
    Bytes truncated(small.begin(), small.begin() + 100);
    Bytes badCrc = small;
    badCrc[4] ^= 0xFF;
    Bytes unpadded(small.begin(), small.begin() + ((small[2] << 8) | small[3]));

    const bool ok = Write(folder, "builtin.qxp", builtIn) && Write(folder, "small.qxp", small) &&
                    Write(folder, "empty.qxp", Pack(Catalogue{nullptr, 0}, 0)) &&
                    Write(folder, "truncated.qxp", truncated) &&
                    Write(folder, "bad_crc.qxp", badCrc) &&
                    Write(folder, "unpadded.qxp", unpadded) &&
                    Write(folder, "shared_memory.qxp", SharedTables(255)) &&
                    Write(folder, "shared_sizes.qxp", SharedTables(1));
    return ok ? 0 : 1;
}
