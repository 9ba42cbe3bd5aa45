#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace doc {

// A hash table from well-mixed 64-bit keys to chunk numbers, open addressing in two flat
// arrays: the writer's indices make a few lookups per catalogue value, and node-based maps
// spent that time on allocation and cache misses.
class FlatIndexMap {
  public:
    // The value under key, or -1.
    int Find(std::uint64_t key) const {
        if (m_keys.empty()) {
            return -1;
        }
        const std::uint64_t k = Stored(key);
        for (std::size_t i = k & m_mask;; i = (i + 1) & m_mask) {
            if (m_keys[i] == k) {
                return m_values[i];
            }
            if (m_keys[i] == 0) {
                return -1;
            }
        }
    }

    // The value under key, inserted as value when absent (*added tells which).
    int& Emplace(std::uint64_t key, int value, bool* added) {
        if (2 * (m_count + 1) > m_keys.size()) {
            Grow();
        }
        const std::uint64_t k = Stored(key);
        std::size_t i = k & m_mask;
        while (m_keys[i] != 0 && m_keys[i] != k) {
            i = (i + 1) & m_mask;
        }
        *added = m_keys[i] == 0;
        if (*added) {
            m_keys[i] = k;
            m_values[i] = value;
            ++m_count;
        }
        return m_values[i];
    }

    void Erase(std::uint64_t key) {
        if (m_keys.empty()) {
            return;
        }
        const std::uint64_t k = Stored(key);
        std::size_t i = k & m_mask;
        while (m_keys[i] != k) {
            if (m_keys[i] == 0) {
                return;
            }
            i = (i + 1) & m_mask;
        }
        // Shift the entries after it back, so that no probe sequence breaks.
        for (std::size_t j = (i + 1) & m_mask; m_keys[j] != 0; j = (j + 1) & m_mask) {
            const std::size_t home = m_keys[j] & m_mask;
            if (((j - home) & m_mask) >= ((j - i) & m_mask)) {
                m_keys[i] = m_keys[j];
                m_values[i] = m_values[j];
                i = j;
            }
        }
        m_keys[i] = 0;
        --m_count;
    }

  private:
    // 0 marks an empty slot.
    static std::uint64_t Stored(std::uint64_t key) { return key == 0 ? 1 : key; }

    void Grow() {
        std::vector<std::uint64_t> keys(m_keys.empty() ? 64 : 2 * m_keys.size(), 0);
        std::vector<int> values(keys.size(), 0);
        const std::size_t mask = keys.size() - 1;
        for (std::size_t i = 0; i < m_keys.size(); ++i) {
            if (m_keys[i] != 0) {
                std::size_t j = m_keys[i] & mask;
                while (keys[j] != 0) {
                    j = (j + 1) & mask;
                }
                keys[j] = m_keys[i];
                values[j] = m_values[i];
            }
        }
        m_keys.swap(keys);
        m_values.swap(values);
        m_mask = mask;
    }

    std::vector<std::uint64_t> m_keys;
    std::vector<int> m_values;
    std::size_t m_count = 0;
    std::size_t m_mask = 0;
};

}  // namespace doc
