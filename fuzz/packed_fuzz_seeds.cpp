// Writes the seed corpus of the packed-reader fuzzer into a folder: the built-in catalogue's
// image, a small image with every kind of chunk, an image without manufacturers, a few damaged
// copies, and two images whose shared tables ask for too much memory and too many sizes.
#include <cstdio>
#include <string>
#include <vector>

#include "core/catalogue.h"
#include "document/byte_buffer.h"
#include "document/packed/packed_writer.h"
#include "tests/support/crafted_images.h"

using core::BuiltInCatalogue;
using core::Catalogue;
using core::Manufacturer;
using core::ValveSize;
using core::ValveType;
using doc::CByteBuffer;
using doc::CPackedWriter;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Returns the image as a copy, because the buffer is local; an empty result means packing failed.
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
    // The file is closed first, even after a short write, and a failed close counts too, since
    // buffered bytes may reach the disk only then.
    return std::fclose(f) == 0 && ok;
}

// Two makers, a float-coded size, merged position runs and a shared size table.
Bytes SmallImage() {
    // The catalogue holds only pointers into these tables. The run in pos2 ends with 100 and 150,
    // the values pos1 starts with, so the two overlap.
    static const std::uint16_t pos1[] = {100, 150, 200, 250};
    static const std::uint16_t pos2[] = {50, 100, 150};
    static const std::uint16_t kv1[] = {21, 38, 53, 48737};
    static const float kvf[] = {195.1f, 218.7f, 335.1f};
    // The last two numbers are the point count and the Kv format: four 16-bit codes in format 3,
    // then three floats in format 0. The counts must match the arrays.
    static const ValveSize sizes[] = {{"15", pos1, kv1, 4, 3}, {"20", pos2, kvf, 3, 0}};
    // The literals are split because a hex escape takes every hex digit that follows: unsplit, the
    // B would join the escape. The second type reuses the first entry of the same size table.
    static const ValveType types[] = {{"750 A\xAD"
                                       "B",
                                       "750A\xAD"
                                       "B",
                                       sizes, 2},
                                      {"Copy", "Copy", sizes, 1}};
    // Each maker points at its own count: two types for the first, one for the second, which
    // starts at types + 1.
    static const std::int32_t counts[] = {2, 1};
    static const Manufacturer makers[] = {{"Comap", types, &counts[0]},
                                          {"Tecofi", types + 1, &counts[1]}};
    return Pack(Catalogue{makers, 2}, 1);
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
    // The edits below index into the small image, so an empty one has to stop here.
    if (builtIn.empty() || small.empty()) {
        std::fprintf(stderr, "packing the seeds failed\n");
        return 1;
    }
    // Needs a small image of at least 100 bytes.
    Bytes truncated(small.begin(), small.begin() + 100);
    Bytes badCrc = small;
    // Flipping all eight bits changes the byte whatever its value.
    badCrc[4] ^= 0xFF;
    // Bytes 2 and 3 give the length, high byte first: 0x01 and 0x20 would make 288. Whatever
    // follows that length is cut off.
    Bytes unpadded(small.begin(), small.begin() + ((small[2] << 8) | small[3]));

    // The chain stops at the first file that cannot be written, leaving the later ones unwritten.
    // The folder must already exist.
    const bool ok = Write(folder, "builtin.qxp", builtIn) && Write(folder, "small.qxp", small) &&
                    Write(folder, "empty.qxp", Pack(Catalogue{nullptr, 0}, 0)) &&
                    Write(folder, "truncated.qxp", truncated) &&
                    Write(folder, "bad_crc.qxp", badCrc) &&
                    Write(folder, "unpadded.qxp", unpadded) &&
                    Write(folder, "shared_memory.qxp", SharedTablesImage(255)) &&
                    Write(folder, "shared_sizes.qxp", SharedTablesImage(1));
    return ok ? 0 : 1;
}
