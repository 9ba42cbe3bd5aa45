/*
 * Adds up, in 64 bits, the bytes that the packed writer cannot avoid, so that a hopeless catalogue
 * can be refused before the search for shared chunks. One pass over manufacturers, types and sizes
 * charges some items at once and gathers the arrays that may share in groups, whose longest
 * members are added after the loops. It reads pointers and first elements untested, so the
 * writer's check of the catalogue must come first.
 */
#include "document/packed/packed_size_bound.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "document/packed/packed_format.h"

namespace doc {

namespace {

std::int64_t StringBytes(std::string_view text) {
    return static_cast<std::int64_t>(text.size()) + 1;
}

// The longest array of each group, keyed by what the group's arrays must share.
template <typename Key, typename Hash = std::hash<Key>>
class Longest {
  public:
    void Add(const Key& key, int length) {
        int& longest = m_longest[key];
        longest = std::max(longest, length);
    }
    std::int64_t Sum(int width) const {
        std::int64_t sum = 0;
        for (const auto& [key, length] : m_longest) {
            sum += static_cast<std::int64_t>(width) * length;
        }
        return sum;
    }

  private:
    std::unordered_map<Key, int, Hash> m_longest;
};

}  // namespace

int PackedSizeLowerBound(const core::Catalogue& catalogue) {
    std::int64_t total = packed::kHeaderSize;
    std::unordered_set<std::string_view> makers;
    // The manufacturers' names are gathered before the types are looked at, since a type name may
    // share with one of them and is then already paid for by the manufacturer's own charge.
    for (int i = 0; i < catalogue.count; ++i) {
        makers.insert(catalogue.manufacturers[i].name);
    }
    std::unordered_set<std::string_view> names;
    std::unordered_set<std::string_view> sizeNames;
    std::vector<bool> positions(65536, false);
    std::int64_t distinctPositions = 0;
    Longest<std::uint16_t> kvU16;
    // Floats compare as numbers: -0 groups with 0; NaN shares with nothing, so grouping
    // every NaN together only lowers the bound.
    Longest<std::uint32_t> kvFloat;
    Longest<std::string> tables;

    for (int i = 0; i < catalogue.count; ++i) {
        const core::Manufacturer& m = catalogue.manufacturers[i];
        const int typeCount = *m.typeCount;
        total += packed::kManufacturerRecordSize + 1 + StringBytes(m.name) +
                 static_cast<std::int64_t>(packed::kTypeRecordSize) * typeCount;
        for (int j = 0; j < typeCount; ++j) {
            const core::ValveType& t = m.types[j];
            for (const char* name : {t.name, t.shortName}) {
                if (makers.count(name) == 0 && names.insert(name).second) {
                    total += StringBytes(name);
                }
            }
            if (t.sizeCount > 0) {
                // Size tables share only when their first records agree: the same size name,
                // point count and Kv format at least.
                const core::ValveSize& first = t.sizes[0];
                std::string key(first.name);
                // A name cannot contain the NUL, so it parts the fields: without it "DN1" with 12
                // points and "DN11" with 2 would make the same key and weaken the bound.
                key += '\0';
                key += std::to_string(first.pointCount) + "," + std::to_string(first.kvFormat);
                tables.Add(key, t.sizeCount);
            }
            for (int k = 0; k < t.sizeCount; ++k) {
                const core::ValveSize& s = t.sizes[k];
                if (sizeNames.insert(s.name).second) {
                    total += StringBytes(s.name);
                }
                for (int p = 0; p < s.pointCount; ++p) {
                    // Counted by value: the runs 10, 20, 30 and 20, 30, 40 hold four distinct
                    // positions and so need at least 8 bytes, however they are merged.
                    if (!positions[s.positions[p]]) {
                        positions[s.positions[p]] = true;
                        ++distinctPositions;
                    }
                }
                if (s.kvFormat != 0) {
                    kvU16.Add(core::KvU16(&s)[0], s.pointCount);
                } else {
                    const float first = core::KvFloat(&s)[0];
                    kvFloat.Add(std::bit_cast<std::uint32_t>(first == 0 ? 0.0f : first),
                                s.pointCount);
                }
            }
        }
    }
    total +=
        2 * distinctPositions + kvU16.Sum(2) + kvFloat.Sum(4) + tables.Sum(packed::kSizeRecordSize);
    // The cap keeps the cast within int. It lies far above the chunk limit of 32,768, so a
    // comparison with that limit comes out the same.
    return static_cast<int>(std::min<std::int64_t>(total, 1 << 30));
}

}  // namespace doc
