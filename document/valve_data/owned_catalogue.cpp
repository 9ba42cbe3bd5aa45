/*
 * Turns a tree of plain values into linked arrays of core records, and such records back into
 * plain values. Build counts first, allocates the record arrays at their final size and then fills
 * them, sending every name and array through a Pool that hands back the pointer of an earlier
 * equal block. Since equal content then has equal pointers, whole size lists can be compared by
 * pointer and shared between types. The notes stay outside the records in one flat vector, which
 * Notes reaches through two tables of first indices. Adopt skips all this and keeps a decoded
 * catalogue as it is.
 */
#include "document/valve_data/owned_catalogue.h"

#include "document/packed/packed_reader.h"

#include <bit>
#include <cstring>
#include <string_view>
#include <tuple>
#include <unordered_map>

namespace doc {
namespace {

// The bytes of a stored block, compared and hashed by content; the block outlives the key.
using Bytes = std::string_view;

// Views count elements as raw bytes, so two 16-bit values make a key of 4 bytes. The length takes
// part in the comparison, and an array that is only the beginning of another stays distinct from
// it.
template <typename T>
Bytes BytesOf(const T* data, std::size_t count) {
    return {reinterpret_cast<const char*>(data), count * sizeof(T)};
}

// Stores each distinct string and array once and hands out pointers that stay valid for the
// catalogue's life. Hashed by content, so a large import costs the same per array at any size.
class Pool {
  public:
    // The pool fills the catalogue's own vectors through references: the blocks outlive the pool,
    // which is local to Build, while the lookup maps go away with it.
    Pool(std::vector<std::unique_ptr<char[]>>& strings,
         std::vector<std::unique_ptr<std::uint16_t[]>>& u16Arrays,
         std::vector<std::unique_ptr<float[]>>& floatArrays)
        : m_strings(strings), m_u16Arrays(u16Arrays), m_floatArrays(floatArrays) {}

    const char* String(const std::string& text) {
        // The lookup key views the caller's text, which is fine for a search. The key stored below
        // must view the pooled block instead, because the caller's string may be gone by the next
        // lookup.
        const auto it = m_stringIndex.find(Bytes(text));
        if (it != m_stringIndex.end()) {
            return it->second;
        }
        auto block = std::make_unique<char[]>(text.size() + 1);
        // One byte more than the size takes the terminating zero along, since the records hold
        // plain C strings.
        std::memcpy(block.get(), text.c_str(), text.size() + 1);
        const char* stored = block.get();
        // Moving the owner, or a later growth of the vector, moves only the pointer to the block,
        // so stored keeps its address.
        m_strings.push_back(std::move(block));
        m_stringIndex.emplace(Bytes(stored, text.size()), stored);
        return stored;
    }

    // Positions and stored Kv integers share one pool: equal values are equal data.
    const std::uint16_t* U16(const std::vector<std::uint16_t>& values) {
        const auto it = m_u16Index.find(BytesOf(values.data(), values.size()));
        if (it != m_u16Index.end()) {
            return it->second;
        }
        auto block = std::make_unique<std::uint16_t[]>(values.size());
        std::copy(values.begin(), values.end(), block.get());
        const std::uint16_t* stored = block.get();
        m_u16Arrays.push_back(std::move(block));
        // As for strings, the key must view the stored block and not values, which belongs to the
        // caller.
        m_u16Index.emplace(BytesOf(stored, values.size()), stored);
        return stored;
    }

    // Floats are told apart by their bits, so 0 and -0 stay what they were.
    const float* Float(const std::vector<float>& values) {
        const auto it = m_floatIndex.find(BytesOf(values.data(), values.size()));
        if (it != m_floatIndex.end()) {
            return it->second;
        }
        auto block = std::make_unique<float[]>(values.size());
        std::copy(values.begin(), values.end(), block.get());
        const float* stored = block.get();
        m_floatArrays.push_back(std::move(block));
        m_floatIndex.emplace(BytesOf(stored, values.size()), stored);
        return stored;
    }

  private:
    std::vector<std::unique_ptr<char[]>>& m_strings;
    std::vector<std::unique_ptr<std::uint16_t[]>>& m_u16Arrays;
    std::vector<std::unique_ptr<float[]>>& m_floatArrays;
    std::unordered_map<Bytes, const char*> m_stringIndex;
    std::unordered_map<Bytes, const std::uint16_t*> m_u16Index;
    std::unordered_map<Bytes, const float*> m_floatIndex;
};

// A size record as the pool made it: equal sizes have equal pointers.
using SizeKey = std::tuple<const char*, const std::uint16_t*, const void*, int, int>;

// Hashes a list of sizes by its pointers alone; that is enough because the pool has already given
// equal content the same address.
struct SizeListHash {
    std::size_t operator()(const std::vector<SizeKey>& key) const {
        std::size_t h = key.size();
        const auto mix = [&h](std::size_t v) {
            h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
        };
        for (const auto& [name, positions, kv, count, format] : key) {
            mix(std::hash<const void*>{}(name));
            mix(std::hash<const void*>{}(positions));
            mix(std::hash<const void*>{}(kv));
            // The format is 0 to 4 and so fits below the factor 8: count 3 with format 2 gives 26,
            // and no other valid pair gives that number.
            mix(static_cast<std::size_t>(count) * 8 + static_cast<std::size_t>(format));
        }
        return h;
    }
};

}  // namespace

OwnedCatalogue::OwnedCatalogue() = default;
OwnedCatalogue::~OwnedCatalogue() = default;

// The view must be taken before the move, which leaves decoded null. Its records belong to the
// decoded catalogue, so that object is kept for as long as this one lives.
std::unique_ptr<OwnedCatalogue> OwnedCatalogue::Adopt(std::unique_ptr<PackedCatalogue> decoded) {
    std::unique_ptr<OwnedCatalogue> c(new OwnedCatalogue);
    c->m_view = decoded->View();
    c->m_adopted = std::move(decoded);
    return c;
}

const SizeNotes* OwnedCatalogue::Notes(int m, int t, int s) const {
    // An adopted catalogue has neither notes nor index tables, so the empty test has to come
    // before anything is looked up in them.
    if (m_notes.empty() || m < 0 || m >= m_view.count || t < 0 ||
        t >= *m_view.manufacturers[m].typeCount) {
        return nullptr;
    }
    // With manufacturers of 2 and 3 types the first-type table is 0, 2; type 1 of manufacturer 1
    // is then type 3 overall, and that number selects the first note to which s is added.
    const int type = m_firstTypeOfManufacturer[static_cast<std::size_t>(m)] + t;
    if (s < 0 || s >= m_types[static_cast<std::size_t>(type)].sizeCount) {
        return nullptr;
    }
    return &m_notes[static_cast<std::size_t>(m_firstNoteOfType[static_cast<std::size_t>(type)] +
                                             s)];
}

// The record arrays are sized once, before any pointer into them is handed out, because growing
// them later would leave those pointers dangling. The size count is an upper bound: lists that are
// shared leave the end of m_sizes unused.
std::unique_ptr<OwnedCatalogue> OwnedCatalogue::Build(CatalogueData data) {
    std::unique_ptr<OwnedCatalogue> c(new OwnedCatalogue);
    std::size_t nTypes = 0;
    std::size_t nSizes = 0;
    for (const ManufacturerData& m : data) {
        nTypes += m.types.size();
        for (const TypeData& t : m.types) {
            nSizes += t.sizes.size();
        }
    }
    const std::size_t n = data.size();
    c->m_manufacturers = std::make_unique<core::Manufacturer[]>(n);
    c->m_typeCounts = std::make_unique<std::int32_t[]>(n);
    c->m_types = std::make_unique<core::ValveType[]>(nTypes);
    c->m_sizes = std::make_unique<core::ValveSize[]>(nSizes);
    c->m_notes.reserve(nSizes);
    c->m_firstTypeOfManufacturer.reserve(n);
    c->m_firstNoteOfType.reserve(nTypes);

    Pool pool(c->m_strings, c->m_u16Arrays, c->m_floatArrays);
    // Types whose sizes agree record for record point to one run of size records, as the
    // built-in catalogue's look-alike types do.
    std::unordered_map<std::vector<SizeKey>, const core::ValveSize*, SizeListHash> sizeLists;
    std::size_t nextType = 0;
    std::size_t nextSize = 0;
    for (std::size_t i = 0; i < n; ++i) {
        ManufacturerData& md = data[i];
        core::Manufacturer& m = c->m_manufacturers[i];
        c->m_typeCounts[i] = static_cast<std::int32_t>(md.types.size());
        m.name = pool.String(md.name);
        // nextType still stands at this manufacturer's first type here; the loop below fills the
        // following entries in order, so its types lie side by side.
        m.types = &c->m_types[nextType];
        m.typeCount = &c->m_typeCounts[i];
        c->m_firstTypeOfManufacturer.push_back(static_cast<int>(nextType));
        for (TypeData& td : md.types) {
            core::ValveType& t = c->m_types[nextType++];
            t.name = pool.String(td.name);
            t.shortName = pool.String(td.shortName);
            t.sizeCount = static_cast<std::int32_t>(td.sizes.size());
            // Taken from the notes and not from nextSize, because notes are kept per size in the
            // tree even where records are shared. Two types with the same 3 sizes use 3 records
            // but 6 notes.
            c->m_firstNoteOfType.push_back(static_cast<int>(c->m_notes.size()));

            // The records are gathered aside first, since only the complete key tells whether the
            // list is new or can point to an earlier one.
            std::vector<core::ValveSize> records;
            std::vector<SizeKey> key;
            records.reserve(td.sizes.size());
            key.reserve(td.sizes.size());
            for (SizeData& sd : td.sizes) {
                core::ValveSize s{};
                s.name = pool.String(sd.name);
                s.positions = pool.U16(sd.positions);
                s.pointCount = static_cast<std::int32_t>(sd.positions.size());
                s.kvFormat = sd.kvFormat;
                // The pointer loses its element type here; kvFormat is what tells a reader whether
                // integers or floats lie behind it.
                s.kv = sd.kvFormat != 0 ? static_cast<const void*>(pool.U16(sd.kvStored))
                                        : static_cast<const void*>(pool.Float(sd.kvFloat));
                records.push_back(s);
                key.emplace_back(s.name, s.positions, s.kv, s.pointCount, s.kvFormat);
                c->m_notes.push_back(std::move(sd.notes));
            }
            const auto found = sizeLists.find(key);
            if (found != sizeLists.end()) {
                t.sizes = found->second;
                // nextSize is left alone, so the next new list takes the place this one would have
                // had. The notes of these sizes are already stored.
                continue;
            }
            core::ValveSize* first = &c->m_sizes[nextSize];
            std::copy(records.begin(), records.end(), first);
            nextSize += records.size();
            t.sizes = first;
            sizeLists.emplace(std::move(key), first);
        }
    }
    c->m_view = core::Catalogue{c->m_manufacturers.get(), static_cast<std::int32_t>(n)};
    return c;
}

// Lists and arrays that the records share are written out in full at each place that uses them;
// Build joins them again when it gets the result.
CatalogueData CatalogueDataOf(const core::Catalogue& catalogue) {
    CatalogueData data(static_cast<std::size_t>(catalogue.count));
    for (int i = 0; i < catalogue.count; ++i) {
        const core::Manufacturer& m = catalogue.manufacturers[i];
        ManufacturerData& md = data[static_cast<std::size_t>(i)];
        md.name = m.name;
        md.types.resize(static_cast<std::size_t>(*m.typeCount));
        for (int j = 0; j < *m.typeCount; ++j) {
            const core::ValveType& t = m.types[j];
            TypeData& td = md.types[static_cast<std::size_t>(j)];
            td.name = t.name;
            td.shortName = t.shortName;
            td.sizes.resize(static_cast<std::size_t>(t.sizeCount));
            for (int k = 0; k < t.sizeCount; ++k) {
                const core::ValveSize& s = t.sizes[k];
                SizeData& sd = td.sizes[static_cast<std::size_t>(k)];
                const auto count = static_cast<std::size_t>(s.pointCount);
                sd.name = s.name;
                sd.positions.assign(s.positions, s.positions + count);
                sd.kvFormat = s.kvFormat;
                // Exactly one of the two Kv vectors is filled, chosen by the same test that Build
                // uses to pick the pool.
                if (s.kvFormat != 0) {
                    sd.kvStored.assign(core::KvU16(&s), core::KvU16(&s) + count);
                } else {
                    sd.kvFloat.assign(core::KvFloat(&s), core::KvFloat(&s) + count);
                }
            }
        }
    }
    return data;
}

std::unique_ptr<OwnedCatalogue> CopyCatalogue(const core::Catalogue& catalogue) {
    return OwnedCatalogue::Build(CatalogueDataOf(catalogue));
}

}  // namespace doc
