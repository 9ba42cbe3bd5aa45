/*
 * Turns the bytes of a packed catalogue into records, strings and arrays that own their memory, or
 * into one line of error text. A Decoder goes over the image twice: the check pass settles the
 * limit m_end, follows the references from manufacturers to types to sizes and adds up memory and
 * record counts, and the build pass then copies the same tables without testing them again. Build
 * therefore relies on what the check pass left in m_nextNul, m_nTypeRecords and m_nSizeRecords,
 * and must not run before it. Reading from a path bounds the file's length first and then joins
 * the in-memory route.
 */
#include "document/packed/packed_reader.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <unistd.h>

#include "document/byte_buffer.h"
#include "document/packed/packed_format.h"
#include "framework/file_kind.h"

using core::Manufacturer;
using core::ValveSize;
using core::ValveType;

namespace doc {

namespace {

// What one new[] block really takes: the heap's header and rounding, and the owner's slot in
// its vector of blocks.
constexpr std::size_t kBlockOverhead = 16 + sizeof(std::unique_ptr<char[]>);

// Rounds the payload up to 16 bytes and adds the fixed share, so that many tiny strings are not
// counted as almost free. With 8-byte pointers a 5-byte string costs (5 + 15) / 16 * 16 + 24 = 40
// bytes.
std::size_t Block(std::size_t bytes) {
    return (bytes + 15) / 16 * 16 + kBlockOverhead;
}

__attribute__((format(printf, 1, 2))) std::string Format(const char* fmt, ...) {
    char text[256];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    return text;
}

// Checks an image completely, then builds its catalogue; nothing is allocated for the
// catalogue before every record has been checked.
class Decoder {
  public:
    Decoder(const std::uint8_t* data, std::size_t size, PackedSource source)
        : m_p(data), m_size(size), m_validate(source == PackedSource::Untrusted) {}

    PackedReadResult Run();

  private:
    unsigned U16(std::size_t pos) const { return (unsigned{m_p[pos]} << 8) | m_p[pos + 1]; }

    bool Fail(std::string error) {
        m_error = std::move(error);
        return false;
    }
    bool CheckFile();
    bool CheckStructure();
    // The offset held by the reference at pos, when `bytes` bytes from there lie in the image.
    bool Ref(std::size_t pos, std::size_t bytes, const char* what, std::size_t* offset);
    bool String(std::size_t pos, const char* what, std::size_t* length);
    bool CheckSize(std::size_t rec);
    bool Need(std::size_t bytes);
    void Build(PackedCatalogue& c) const;

    const std::uint8_t* m_p;
    std::size_t m_size;
    bool m_validate;
    std::size_t m_end = 0;  // references must stay below this
    std::string m_error;
    std::vector<std::int32_t> m_nextNul;  // first NUL at or after each offset, -1 for none
    std::vector<bool> m_sizeChecked;      // size records whose values were checked, by offset
    std::size_t m_bytes = 0;              // memory the catalogue will take
    int m_nTypeRecords = 0;
    int m_nSizeRecords = 0;
};

PackedReadResult Decoder::Run() {
    PackedReadResult result;
    // CheckFile has to come first, because CheckStructure sizes its lookup tables by the m_end it
    // sets.
    if (!CheckFile() || !CheckStructure()) {
        result.error = m_error;
        return result;
    }
    auto catalogue = std::make_unique<PackedCatalogue>();
    Build(*catalogue);
    result.catalogue = std::move(catalogue);
    return result;
}

bool Decoder::CheckFile() {
    using namespace packed;
    if (!m_validate) {
        if (m_size < static_cast<std::size_t>(kHeaderSize)) {
            return Fail(Format("image is too short: %zu bytes, the header alone has %d", m_size,
                               kHeaderSize));
        }
        // References hold 16 bits, so nothing beyond this is ever needed.
        m_end = std::min<std::size_t>(m_size, 0x20000);
        // No table is cut off by the cap: a reference names an offset of at most 65,535, and the
        // longest table behind one is 255 size records of 11 bytes, so the reach ends at 65,535 +
        // 2,805 = 68,340, below 131,072.
        return true;
    }
    if (m_size < static_cast<std::size_t>(kImageAlign)) {
        return Fail(Format("file is too short: %zu bytes, a packed catalogue has at least %d",
                           m_size, kImageAlign));
    }
    if (m_size > static_cast<std::size_t>(kMaxFileLength)) {
        return Fail(Format("file is too long: %zu bytes, a packed catalogue has at most %d", m_size,
                           kMaxFileLength));
    }
    if (U16(0) != kMagic) {
        return Fail(Format("bad magic at offset 0x0000: 0x%04X, expected 0x%04X", U16(0), kMagic));
    }
    if (m_p[kHeaderSizeOffset] != kHeaderSize) {
        return Fail(Format("bad header size at offset 0x%04X: %u, expected %d", kHeaderSizeOffset,
                           unsigned{m_p[kHeaderSizeOffset]}, kHeaderSize));
    }
    const std::size_t length = U16(kLengthOffset);
    // Zero is a multiple of 64 too and has to be refused by itself, since length - 8 and length -
    // 2 below are unsigned and would wrap. After this test the length is at least 64.
    if (length == 0 || length % kImageAlign != 0) {
        return Fail(Format("bad image length at offset 0x%04X: 0x%04zX is not a multiple of %d",
                           kLengthOffset, length, kImageAlign));
    }
    if (length > static_cast<std::size_t>(kMaxImageLength)) {
        return Fail(
            Format("bad image length at offset 0x%04X: 0x%04zX exceeds the largest image "
                   "(0x%04X)",
                   kLengthOffset, length, kMaxImageLength));
    }
    if (length > m_size) {
        return Fail(
            Format("image length 0x%04zX exceeds the file length 0x%04zX: the file is "
                   "truncated",
                   length, m_size));
    }
    // The CRC runs from offset 6 up to the trailing copy, so it covers neither copy, nor the magic
    // and the length field. For a 64-byte image that is the 56 bytes 6 to 61, with the second copy
    // at 62.
    const unsigned computed = Crc16(m_p + kHeaderSizeOffset, length - 8);
    for (const std::size_t at : {static_cast<std::size_t>(kCrcOffset), length - 2}) {
        if (U16(at) != computed) {
            return Fail(Format("bad CRC at offset 0x%04zX: stored 0x%04X, computed 0x%04X", at,
                               U16(at), computed));
        }
    }
    // The chunks end before the trailer's two bytes.
    m_end = length - 2;
    return true;
}

// Sums the memory during the check pass, before the build allocates it. A table referenced twice
// is charged twice, because Build copies it once per reference. The single amounts are small
// against the cap of 16,777,216 bytes, so the sum stops far from overflow.
bool Decoder::Need(std::size_t bytes) {
    m_bytes += bytes;
    // Also for the own image: the writer's never comes near, so a cap that fires means damage.
    if (m_bytes > kMaxPackedCatalogueBytes) {
        return Fail(Format("the catalogue would need more than %zu bytes of memory",
                           kMaxPackedCatalogueBytes));
    }
    return true;
}

// The offset follows the marker byte at pos. It is handed back even when bytes is 0, and may then
// lie beyond the image, so a caller may read through it only for a table that has records. The
// record at pos must itself have been checked, which CheckStructure ensures by going from the
// outer tables inwards.
bool Decoder::Ref(std::size_t pos, std::size_t bytes, const char* what, std::size_t* offset) {
    const std::size_t at = U16(pos + 1);
    *offset = at;
    // An empty table is never read, wherever it points.
    if (bytes == 0) {
        return true;
    }
    if (at >= m_end) {
        return Fail(Format("%s reference at offset 0x%04zX points outside the image (0x%04zX)",
                           what, pos, at));
    }
    if (at + bytes > m_end) {
        return Fail(
            Format("%s at offset 0x%04zX (referenced at 0x%04zX) runs past the end of the "
                   "image (0x%04zX)",
                   what, at, pos, m_end));
    }
    return true;
}

// Asking Ref for one byte makes the lookup index valid, and the lookup gives the length without a
// scan, however often a long string is referenced. The length leaves out the NUL, the memory
// charged includes it: "DN15" has length 4 and needs 5 bytes.
bool Decoder::String(std::size_t pos, const char* what, std::size_t* length) {
    std::size_t at = 0;
    if (!Ref(pos, 1, what, &at)) {
        return false;
    }
    if (m_nextNul[at] < 0) {
        return Fail(
            Format("%s at offset 0x%04zX (referenced at 0x%04zX) is not terminated inside "
                   "the image",
                   what, at, pos));
    }
    *length = static_cast<std::size_t>(m_nextNul[at]) - at;
    return Need(Block(*length + 1));
}

bool Decoder::CheckSize(std::size_t rec) {
    std::size_t nameLength = 0;
    if (!String(rec, "size name", &nameLength)) {
        return false;
    }
    const unsigned points = m_p[rec + 9];
    const unsigned format = m_p[rec + 10];
    if (points == 0) {
        return Fail(Format("size record at offset 0x%04zX has no points", rec));
    }
    if (format > 4) {
        return Fail(
            Format("size record at offset 0x%04zX has kvFormat %u, expected 0 to 4", rec, format));
    }
    const std::size_t kvWidth = format == 0 ? 4 : 2;
    std::size_t positions = 0;
    std::size_t kv = 0;
    if (!Ref(rec + 3, 2 * points, "positions", &positions) ||
        !Ref(rec + 6, kvWidth * points, "Kv values", &kv) ||
        !Need(sizeof(ValveSize) + Block(2 * points) + Block(kvWidth * points))) {
        return false;
    }
    // The ranges are tested before this exit, so the writer's own image gets that test as well. A
    // record seen before has the same bytes and so the same values; without the mark, a table
    // shared by many types would be walked again for each of them.
    if (!m_validate || m_sizeChecked[rec]) {
        return true;
    }
    // Equal neighbours are refused too: 10, 20, 20 fails at i = 2. A single point has no neighbour
    // and passes.
    for (unsigned i = 1; i < points; ++i) {
        const unsigned before = U16(positions + 2 * (i - 1));
        const unsigned value = U16(positions + 2 * i);
        if (value <= before) {
            return Fail(
                Format("positions at offset 0x%04zX (size record at 0x%04zX) are not "
                       "strictly ascending: %u then %u",
                       positions, rec, before, value));
        }
    }
    if (format == 0) {
        for (unsigned i = 0; i < points; ++i) {
            const std::size_t at = kv + 4 * i;
            // The high half comes first: 0x3FC0 and 0x0000 join to 0x3FC00000, which is 1.5.
            // Building the bits by value keeps this independent of the host's byte order.
            const float value = std::bit_cast<float>((std::uint32_t{U16(at)} << 16) | U16(at + 2));
            if (!std::isfinite(value)) {
                return Fail(
                    Format("Kv value at offset 0x%04zX (size record at 0x%04zX) is not a "
                           "finite number",
                           at, rec));
            }
        }
    }
    m_sizeChecked[rec] = true;
    return true;
}

bool Decoder::CheckStructure() {
    using namespace packed;
    m_nextNul.assign(m_end, -1);
    std::int32_t next = -1;
    // Going backwards lets one pass fill the table. For the bytes 'A', 'B', 0, 'C' the entries
    // become 2, 2, 2 and -1, as nothing terminates a string that starts at the last one.
    for (std::size_t i = m_end; i-- > 0;) {
        if (m_p[i] == 0) {
            next = static_cast<std::int32_t>(i);
        }
        m_nextNul[i] = next;
    }
    m_sizeChecked.assign(m_end, false);

    const std::size_t n = m_p[kCountOffset];
    // No reference leads to this table; it starts right behind the header, so its range is tested
    // here and not by Ref. Three manufacturers need 10 + 9 * 3 = 37 bytes.
    if (kHeaderSize + kManufacturerRecordSize * n > m_end) {
        return Fail(
            Format("manufacturer table of %zu records at offset 0x%04X runs past the end "
                   "of the image (0x%04zX)",
                   n, kHeaderSize, m_end));
    }
    if (!Need(n * (sizeof(Manufacturer) + sizeof(int)))) {
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t rec = kHeaderSize + kManufacturerRecordSize * i;
        std::size_t countAt = 0;
        std::size_t length = 0;
        std::size_t table = 0;
        // The number of types lies outside the record, behind the reference at +6, and must be
        // resolved before the table at +3 can be measured by it.
        if (!Ref(rec + 6, 1, "type count", &countAt) ||
            !String(rec, "manufacturer name", &length)) {
            return false;
        }
        const std::size_t types = m_p[countAt];
        if (!Ref(rec + 3, kTypeRecordSize * types, "type table", &table) ||
            !Need(types * sizeof(ValveType))) {
            return false;
        }
        m_nTypeRecords += static_cast<int>(types);
        for (std::size_t j = 0; j < types; ++j) {
            const std::size_t trec = table + kTypeRecordSize * j;
            std::size_t sizeTable = 0;
            if (!String(trec, "type name", &length) ||
                !String(trec + 3, "type short name", &length)) {
                return false;
            }
            const std::size_t sizes = m_p[trec + 9];
            if (!Ref(trec + 6, kSizeRecordSize * sizes, "size table", &sizeTable)) {
                return false;
            }
            m_nSizeRecords += static_cast<int>(sizes);
            // Tested before the table is walked, so a table that takes the count past the limit
            // costs no further work. Adding at most 255 between two tests also keeps the int from
            // overflowing.
            if (m_nSizeRecords > kMaxPackedSizes) {
                return Fail(
                    Format("the file declares more than %d sizes; shared size tables "
                           "cannot make a catalogue that large",
                           kMaxPackedSizes));
            }
            for (std::size_t k = 0; k < sizes; ++k) {
                if (!CheckSize(sizeTable + kSizeRecordSize * k)) {
                    return false;
                }
            }
        }
    }
    return true;
}

// Everything read here was checked by CheckStructure.
void Decoder::Build(PackedCatalogue& c) const {
    using namespace packed;
    const auto ref = [this](std::size_t pos) -> std::size_t { return U16(pos + 1); };
    // Copies the NUL as well and takes the length from m_nextNul instead of searching again. The
    // returned pointer stays valid if the vector moves its elements, since only the owning
    // pointers move and not the characters.
    const auto copyString = [&](std::size_t pos) -> const char* {
        const std::size_t at = ref(pos);
        const std::size_t length = static_cast<std::size_t>(m_nextNul[at]) - at;
        auto text = std::make_unique<char[]>(length + 1);
        std::memcpy(text.get(), m_p + at, length + 1);
        c.strings.push_back(std::move(text));
        return c.strings.back().get();
    };

    const int n = m_p[kCountOffset];
    c.selectedManufacturer = m_p[kSelectedOffset];
    c.halfWindow = m_p[kHalfWindowOffset];
    c.manufacturers = std::make_unique<Manufacturer[]>(static_cast<std::size_t>(n));
    c.typeCounts = std::make_unique<int[]>(static_cast<std::size_t>(n));
    c.types = std::make_unique<ValveType[]>(static_cast<std::size_t>(m_nTypeRecords));
    c.sizes = std::make_unique<ValveSize[]>(static_cast<std::size_t>(m_nSizeRecords));
    // Room for the most blocks that can follow: one name per manufacturer, two per type, one per
    // size. A size adds one positions array and one Kv array, which is either 16-bit or float,
    // hence two slots in u16Arrays and one in floatArrays.
    c.strings.reserve(static_cast<std::size_t>(n + 2 * m_nTypeRecords + m_nSizeRecords));
    c.u16Arrays.reserve(static_cast<std::size_t>(2 * m_nSizeRecords));
    c.floatArrays.reserve(static_cast<std::size_t>(m_nSizeRecords));

    for (int i = 0; i < n; ++i) {
        const std::size_t rec = kHeaderSize + kManufacturerRecordSize * static_cast<std::size_t>(i);
        const std::size_t table = ref(rec + 3);
        const int types = m_p[ref(rec + 6)];
        // Counted ahead of the copy, because a manufacturer without usable types must be passed
        // over before its record and name are added.
        int kept = 0;
        for (int j = 0; j < types; ++j) {
            kept += m_p[table + kTypeRecordSize * static_cast<std::size_t>(j) + 9] != 0;
        }
        // A manufacturer whose types all lack sizes would offer nothing to select.
        if (kept == 0) {
            continue;
        }
        Manufacturer& m = c.manufacturers[static_cast<std::size_t>(c.nManufacturers)];
        int& count = c.typeCounts[static_cast<std::size_t>(c.nManufacturers)];
        ++c.nManufacturers;
        m.name = copyString(rec);
        // Points at the next free type. The loop below fills exactly the kept records from there
        // before another manufacturer begins, which makes m.types a contiguous array; t.sizes
        // works the same way.
        m.types = &c.types[static_cast<std::size_t>(c.nTypes)];
        m.typeCount = &count;
        count = kept;
        for (int j = 0; j < types; ++j) {
            const std::size_t trec = table + kTypeRecordSize * static_cast<std::size_t>(j);
            const int sizes = m_p[trec + 9];
            if (sizes == 0) {
                continue;
            }
            ValveType& t = c.types[static_cast<std::size_t>(c.nTypes++)];
            t.name = copyString(trec);
            t.shortName = copyString(trec + 3);
            t.sizes = &c.sizes[static_cast<std::size_t>(c.nSizes)];
            t.sizeCount = sizes;
            const std::size_t sizeTable = ref(trec + 6);
            for (int k = 0; k < sizes; ++k) {
                const std::size_t srec = sizeTable + kSizeRecordSize * static_cast<std::size_t>(k);
                ValveSize& s = c.sizes[static_cast<std::size_t>(c.nSizes++)];
                const int points = m_p[srec + 9];
                s.name = copyString(srec);
                s.pointCount = points;
                s.kvFormat = m_p[srec + 10];

                const std::size_t positionsAt = ref(srec + 3);
                auto positions =
                    std::make_unique<std::uint16_t[]>(static_cast<std::size_t>(points));
                for (int p = 0; p < points; ++p) {
                    positions[static_cast<std::size_t>(p)] = static_cast<std::uint16_t>(
                        U16(positionsAt + 2 * static_cast<std::size_t>(p)));
                }
                c.u16Arrays.push_back(std::move(positions));
                s.positions = c.u16Arrays.back().get();

                const std::size_t kvAt = ref(srec + 6);
                // The format tells later readers how to interpret s.kv, so the array's element
                // type has to agree with it: float for 0, 16-bit for the rest.
                if (s.kvFormat != 0) {
                    auto kv = std::make_unique<std::uint16_t[]>(static_cast<std::size_t>(points));
                    for (int p = 0; p < points; ++p) {
                        kv[static_cast<std::size_t>(p)] =
                            static_cast<std::uint16_t>(U16(kvAt + 2 * static_cast<std::size_t>(p)));
                    }
                    c.u16Arrays.push_back(std::move(kv));
                    s.kv = c.u16Arrays.back().get();
                } else {
                    auto kv = std::make_unique<float[]>(static_cast<std::size_t>(points));
                    for (int p = 0; p < points; ++p) {
                        const std::size_t at = kvAt + 4 * static_cast<std::size_t>(p);
                        kv[static_cast<std::size_t>(p)] =
                            std::bit_cast<float>((std::uint32_t{U16(at)} << 16) | U16(at + 2));
                    }
                    c.floatArrays.push_back(std::move(kv));
                    s.kv = c.floatArrays.back().get();
                }
            }
        }
    }
}

}  // namespace

PackedReadResult ReadPackedImage(const std::uint8_t* data, std::size_t size, PackedSource source) {
    // A null pointer is treated as an image of no bytes and ends in the too-short error for either
    // source. The static byte merely keeps the decoder's pointer from being null.
    if (data == nullptr) {
        size = 0;
        static const std::uint8_t kNothing = 0;
        data = &kNothing;
    }
    return Decoder(data, size, source).Run();
}

PackedReadResult ReadPackedFile(const std::string& path) {
    PackedReadResult result;
    // A FIFO or a device would block the read or never end; only a regular file is read.
    struct stat st {};
    std::string reason;
    const int fd = fw::OpenRegularFile(path, &st, &reason);
    if (fd < 0) {
        result.error = errno != 0
                           ? std::string("cannot open the file: ") + fw::SystemErrorText(errno)
                           : reason;
        return result;
    }
    // Refuses an oversized file without reading it. This is only a first test, as the file may
    // grow before the read, so the number of bytes read is tested again below.
    if (st.st_size > static_cast<off_t>(packed::kMaxFileLength)) {
        ::close(fd);
        result.error = Format("file is too long: %lld bytes, a packed catalogue has at most %d",
                              static_cast<long long>(st.st_size), packed::kMaxFileLength);
        return result;
    }
    // After success the stream owns the descriptor and fclose closes both; after a failure it
    // still has to be closed here. The error text is made before that close, which could change
    // errno.
    std::FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr) {
        result.error = std::string("cannot open the file: ") + fw::SystemErrorText(errno);
        ::close(fd);
        return result;
    }
    // One byte more than the largest file tells a file that is too long.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(packed::kMaxFileLength) + 1);
    // Asks for up to 33,793 bytes. A shorter count means the end of the file or an error, and
    // ferror has to tell them apart before fclose ends the stream.
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        result.error = "cannot read the file";
        return result;
    }
    if (got > static_cast<std::size_t>(packed::kMaxFileLength)) {
        result.error = Format(
            "file is too long: more than %d bytes, a packed catalogue has at most "
            "%d",
            packed::kMaxFileLength, packed::kMaxFileLength);
        return result;
    }
    // Hands on the number of bytes read, not the buffer's size, so the zeros behind them do not
    // count as file content. An empty file arrives with size 0 and is refused as too short.
    return ReadPackedImage(bytes.data(), got, PackedSource::Untrusted);
}

}  // namespace doc
