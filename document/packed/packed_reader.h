#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/catalogue.h"

namespace doc {

// A catalogue decoded from a packed image. It owns its records and every string and array they
// point to: each name a new char[], each positions array a new std::uint16_t[], each Kv array a
// new std::uint16_t[] (kvFormat 1..4) or a new float[] (kvFormat 0), the four record arrays
// new[] as well. The record arrays may be longer than the counts, by the types and
// manufacturers left out for having no sizes.
class PackedCatalogue {
  public:
    core::Catalogue View() const { return core::Catalogue{manufacturers.get(), nManufacturers}; }

    std::unique_ptr<core::Manufacturer[]> manufacturers;
    std::unique_ptr<int[]> typeCounts;
    std::unique_ptr<core::ValveType[]> types;
    std::unique_ptr<core::ValveSize[]> sizes;
    int nManufacturers = 0;  // records filled
    int nTypes = 0;
    int nSizes = 0;
    int selectedManufacturer = 0;  // header byte 8, as written
    int halfWindow = 0;            // header byte 7, as written

    std::vector<std::unique_ptr<char[]>> strings;
    std::vector<std::unique_ptr<std::uint16_t[]>> u16Arrays;
    std::vector<std::unique_ptr<float[]>> floatArrays;
};

// Where an image comes from decides how much the reader checks.
enum class PackedSource {
    // A file from outside: magic, header size, image length, both CRC copies, every reference,
    // count and string, ascending positions, finite Kv floats, and the memory the records need.
    Untrusted,
    // The image the writer has just built: the file-level and value checks are skipped, but
    // every reference, count and string is still kept inside the buffer.
    OwnImage,
};

struct PackedReadResult {
    std::unique_ptr<PackedCatalogue> catalogue;  // null on failure, never partial
    std::string error;                           // one line saying what is wrong where
};

// Decodes the size bytes at data. Types without sizes are left out, and so are manufacturers
// left without types.
PackedReadResult ReadPackedImage(const std::uint8_t* data, std::size_t size, PackedSource source);

// Reads a packed catalogue file from outside and decodes it as Untrusted. Messages do not name
// the file; the caller does.
PackedReadResult ReadPackedFile(const std::string& path);

// Memory an untrusted image may ask for, so that a small file cannot demand an unbounded
// catalogue through shared tables.
// Counted as the decoded catalogue really allocates it: records, blocks and the heap's share.
constexpr std::size_t kMaxPackedCatalogueBytes = 16u << 20;

// Sizes an untrusted image may declare, shared tables counted each time they are referenced:
// far above any real catalogue, far below what a small crafted file could otherwise ask for.
constexpr int kMaxPackedSizes = 65535;
}  // namespace doc
