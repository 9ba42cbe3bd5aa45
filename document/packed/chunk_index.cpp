/*
 * Proposes chunks by looking up prefix hashes in two maps, both keyed by length and hash. One
 * leads from a prefix of an expected length to the lowest chunk starting with it, the other from a
 * chunk's whole content to that chunk. Record indexes only the lengths marked so far, so
 * ExpectLength has to come before it.
 */
#include "document/packed/chunk_index.h"

#include <algorithm>

namespace doc {

std::uint64_t MixCode(std::uint64_t value) {
    // splitmix64's finaliser.
    value += 0x9E3779B97F4A7C15ULL;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ULL;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBULL;
    return value ^ (value >> 31);
}

void PrefixChunkIndex::PrefixHashes(const std::vector<std::uint64_t>& codes,
                                    std::vector<std::uint64_t>* hashes) {
    hashes->resize(codes.size() + 1);
    std::uint64_t h = 0;
    (*hashes)[0] = 0;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        // The 1 added makes zero codes count: {0} hashes to 1 and not to the 0 of the empty
        // prefix. Overflow wraps.
        h = h * 0x100000001B3ULL + codes[i] + 1;
        (*hashes)[i + 1] = h;
    }
}

std::uint64_t PrefixChunkIndex::Key(std::size_t length, std::uint64_t hash) {
    return MixCode(hash ^ (static_cast<std::uint64_t>(length) << 48));
}

void PrefixChunkIndex::ExpectLength(int length) {
    const auto n = static_cast<std::size_t>(length);
    if (m_expected.size() <= n) {
        m_expected.resize(n + 1, false);
    }
    m_expected[n] = true;
}

bool PrefixChunkIndex::Candidates(const std::vector<std::uint64_t>& hashes,
                                  std::vector<int>* out) const {
    const std::size_t n = hashes.size() - 1;
    if (n == 0 || n >= m_expected.size() || !m_expected[n]) {
        return false;
    }
    if (const int found = m_lowestWithPrefix.Find(Key(n, hashes[n])); found >= 0) {
        out->push_back(found);
    }
    // The full length is left out, as the lookup above covers it.
    const std::size_t shorter = std::min(n, m_chunksOfLength.size());
    for (std::size_t length = 1; length < shorter; ++length) {
        if (m_chunksOfLength[length] == 0) {
            continue;
        }
        if (const int found = m_whole.Find(Key(length, hashes[length])); found >= 0) {
            out->push_back(found);
        }
    }
    return true;
}

void PrefixChunkIndex::Record(int chunk, const std::vector<std::uint64_t>& hashes, int oldLength) {
    const std::size_t n = hashes.size() - 1;
    const auto old = static_cast<std::size_t>(oldLength);
    bool added = false;
    // Prefixes up to oldLength were indexed when the chunk was that long: growing from 3 to 5 adds
    // only 4 and 5.
    for (std::size_t length = old + 1; length < std::min(n + 1, m_expected.size()); ++length) {
        if (!m_expected[length]) {
            continue;
        }
        int& lowest = m_lowestWithPrefix.Emplace(Key(length, hashes[length]), chunk, &added);
        lowest = std::min(lowest, chunk);
    }
    if (old > 0) {
        // A chunk of equal content may own the entry, which must then stay.
        if (m_whole.Find(Key(old, hashes[old])) == chunk) {
            m_whole.Erase(Key(old, hashes[old]));
        }
        --m_chunksOfLength[old];
    }
    if (m_chunksOfLength.size() <= n) {
        m_chunksOfLength.resize(n + 1, 0);
    }
    ++m_chunksOfLength[n];
    // Emplace returns the value already stored, so a different number means another chunk has this
    // content.
    if (m_whole.Emplace(Key(n, hashes[n]), chunk, &added) != chunk) {
        m_ambiguous = true;
    }
}

}  // namespace doc
