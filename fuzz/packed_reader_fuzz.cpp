// Feeds arbitrary bytes to the packed-catalogue reader. Each input is read as it is, once more
// with its length and both CRC copies made consistent, so that mutations get past the checksum
// and reach the record checks, once in the document's own re-read mode, and once through the
// file-reading entry point, as it is and grown past the largest file.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "document/byte_buffer.h"
#include "document/packed/packed_format.h"
#include "document/packed/packed_reader.h"

namespace packed = doc::packed;
using core::Catalogue;
using core::GetPointKv;
using core::Manufacturer;
using core::ValveSize;
using core::ValveType;
using doc::Crc16;
using doc::PackedReadResult;
using doc::PackedSource;
using doc::ReadPackedFile;
using doc::ReadPackedImage;

namespace {

volatile unsigned g_sink = 0;

// Touches every record of a catalogue the reader accepted, so that a record pointing outside
// its blocks shows up under AddressSanitizer. Positions ascend only where values were checked:
// the own image's mode trusts the writer for them.
void Walk(const Catalogue& c, bool validated) {
    unsigned sum = 0;
    for (int m = 0; m < c.count; ++m) {
        const Manufacturer& man = c.manufacturers[m];
        sum += static_cast<unsigned char>(man.name[std::strlen(man.name)]);
        if (*man.typeCount < 1) {
            std::abort();
        }
        for (int t = 0; t < *man.typeCount; ++t) {
            const ValveType& type = man.types[t];
            sum += std::strlen(type.name) + std::strlen(type.shortName);
            if (type.sizeCount < 1) {
                std::abort();
            }
            for (int s = 0; s < type.sizeCount; ++s) {
                const ValveSize& size = type.sizes[s];
                if (size.pointCount < 1 || size.kvFormat < 0 || size.kvFormat > 4) {
                    std::abort();
                }
                for (int i = 0; i < size.pointCount; ++i) {
                    if (validated && i > 0 && size.positions[i] <= size.positions[i - 1]) {
                        std::abort();
                    }
                    sum += static_cast<unsigned>(GetPointKv(&size, i) != 0.0);
                }
                sum += std::strlen(size.name);
            }
        }
    }
    g_sink = g_sink + sum;
}

void Check(const PackedReadResult& read, bool validated = true) {
    if (read.catalogue) {
        Walk(read.catalogue->View(), validated);
    } else if (read.error.empty()) {
        std::abort();
    }
}

void ReadOnce(const std::uint8_t* data, std::size_t size,
              PackedSource source = PackedSource::Untrusted) {
    Check(ReadPackedImage(data, size, source), source == PackedSource::Untrusted);
}

// The input as a file in memory, read through its /proc path as a user's file is read.
void ReadAsFile(const std::uint8_t* data, std::size_t size) {
    static const int fd = ::memfd_create("packed", 0);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ::ftruncate(fd, 0) != 0 ||
        (size != 0 && ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))) {
        return;
    }
    Check(ReadPackedFile(path));
    // Grown past the largest file, without writing the bytes.
    if (::ftruncate(fd, packed::kMaxFileLength + 1 + static_cast<off_t>(size)) == 0) {
        const PackedReadResult read = ReadPackedFile(path);
        if (read.catalogue || read.error.rfind("file is too long", 0) != 0) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReadOnce(data, size);
    ReadOnce(data, size, PackedSource::OwnImage);
    ReadAsFile(data, size);
    // The same bytes in an image one byte longer than the largest file.
    if (size <= static_cast<std::size_t>(packed::kMaxFileLength)) {
        std::vector<std::uint8_t> grown(packed::kMaxFileLength + 1, 0);
        std::memcpy(grown.data(), data, size);
        const PackedReadResult read =
            ReadPackedImage(grown.data(), grown.size(), PackedSource::Untrusted);
        if (read.catalogue || read.error.rfind("file is too long", 0) != 0) {
            std::abort();
        }
    }

    if (size < static_cast<std::size_t>(packed::kImageAlign) ||
        size > static_cast<std::size_t>(packed::kMaxFileLength)) {
        return 0;
    }
    std::vector<std::uint8_t> fixed(data, data + size);
    const std::size_t length = size / packed::kImageAlign * packed::kImageAlign;
    fixed[0] = packed::kMagic >> 8;
    fixed[1] = packed::kMagic & 0xFF;
    fixed[2] = static_cast<std::uint8_t>(length >> 8);
    fixed[3] = static_cast<std::uint8_t>(length);
    fixed[packed::kHeaderSizeOffset] = packed::kHeaderSize;
    const unsigned crc = Crc16(fixed.data() + packed::kHeaderSizeOffset, length - 8);
    for (const std::size_t at : {static_cast<std::size_t>(packed::kCrcOffset), length - 2}) {
        fixed[at] = static_cast<std::uint8_t>(crc >> 8);
        fixed[at + 1] = static_cast<std::uint8_t>(crc);
    }
    ReadOnce(fixed.data(), fixed.size());
    return 0;
}
