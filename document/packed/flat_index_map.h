#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace doc {

// A hash table from well-mixed 64-bit keys to chunk numbers, open addressing in one flat
// array: the writer's indices make a few lookups per catalogue value, and node-based maps
// spent that time on allocation and cache misses. A key and its value share a slot, so that
// a lookup in a table larger than the cache misses once, not twice.
class FlatIndexMap {
  public:
    // The value under key, or -1.
    int Find(std::uint64_t key) const {
        if (m_slots.empty()) {
            return -1;
        }
        const std::uint64_t k = Stored(key);
        for (std::size_t i = k & m_mask;; i = (i + 1) & m_mask) {
            if (m_slots[i].key == k) {
                return m_slots[i].value;
            }
            if (m_slots[i].key == 0) {
                return -1;
            }
        }
    }

    // Starts loading key's slot, so that several lookups' cache misses overlap.
    void Prefetch(std::uint64_t key) const {
        if (!m_slots.empty()) {
            __builtin_prefetch(&m_slots[Stored(key) & m_mask]);
        }
    }

    // The value under key, inserted as value when absent (*added tells which).
    int& Emplace(std::uint64_t key, int value, bool* added) {
        if (2 * (m_count + 1) > m_slots.size()) {
            Grow();
        }
        const std::uint64_t k = Stored(key);
        std::size_t i = k & m_mask;
        while (m_slots[i].key != 0 && m_slots[i].key != k) {
            i = (i + 1) & m_mask;
        }
        *added = m_slots[i].key == 0;
        if (*added) {
            m_slots[i] = {k, value};
            ++m_count;
        }
        return m_slots[i].value;
    }

    void Erase(std::uint64_t key) {
        if (m_slots.empty()) {
            return;
        }
        const std::uint64_t k = Stored(key);
        std::size_t i = k & m_mask;
        while (m_slots[i].key != k) {
            if (m_slots[i].key == 0) {
                return;
            }
            i = (i + 1) & m_mask;
        }
        // Shift the entries after it back, so that no probe sequence breaks.
        for (std::size_t j = (i + 1) & m_mask; m_slots[j].key != 0; j = (j + 1) & m_mask) {
            const std::size_t home = m_slots[j].key & m_mask;
            if (((j - home) & m_mask) >= ((j - i) & m_mask)) {
                m_slots[i] = m_slots[j];
                i = j;
            }
        }
        m_slots[i].key = 0;
        --m_count;
    }

  private:
    struct Slot {
        std::uint64_t key;  // 0 marks an empty slot
        int value;
    };

    static std::uint64_t Stored(std::uint64_t key) { return key == 0 ? 1 : key; }

    void Grow() {
        std::vector<Slot> grown(m_slots.empty() ? 64 : 2 * m_slots.size(), Slot{0, 0});
        const std::size_t mask = grown.size() - 1;
        for (const Slot& slot : m_slots) {
            if (slot.key != 0) {
                std::size_t j = slot.key & mask;
                while (grown[j].key != 0) {
                    j = (j + 1) & mask;
                }
                grown[j] = slot;
            }
        }
        m_slots.swap(grown);
        m_mask = mask;
    }

    std::vector<Slot> m_slots;
    std::size_t m_count = 0;
    std::size_t m_mask = 0;
};

}  // namespace doc
