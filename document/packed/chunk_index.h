#pragma once

#include <cstdint>
#include <vector>

#include "document/packed/flat_index_map.h"

namespace doc {

// Finds, by hashing, the chunks an array may share with: those it is a prefix of, and those
// that are a prefix of it. It only proposes; the writer compares the values and falls back
// to its linear search whenever a proposal does not hold, so a hash collision costs time and
// never changes the file.
class PrefixChunkIndex {
  public:
    // The prefix hashes of an array whose elements have the given codes: h[L] for L = 0..n.
    static void PrefixHashes(const std::vector<std::uint64_t>& codes,
                             std::vector<std::uint64_t>* hashes);

    // Arrays of this length will be looked up: chunks are indexed by their prefixes of the
    // lengths marked here only, which keeps the index to a few entries a chunk.
    void ExpectLength(int length);

    // The lowest chunk that starts with the whole array, and each chunk that is exactly one of
    // its shorter prefixes; appended to out. False when the index cannot tell: an empty array,
    // or one of a length not expected.
    bool Candidates(const std::vector<std::uint64_t>& hashes, std::vector<int>* out) const;
    // Chunk now holds an array of these prefix hashes; it held the first oldLength of them
    // (0 for a new chunk).
    void Record(int chunk, const std::vector<std::uint64_t>& hashes, int oldLength);
    // Two chunks of one content: proposals can no longer be told apart.
    bool Ambiguous() const { return m_ambiguous; }

  private:
    static std::uint64_t Key(std::size_t length, std::uint64_t hash);

    FlatIndexMap m_lowestWithPrefix;
    FlatIndexMap m_whole;
    // How many chunks are this long; lengths without one need no lookup.
    std::vector<int> m_chunksOfLength;
    std::vector<bool> m_expected;
    bool m_ambiguous = false;
};

// A 64-bit mix of one value, for element codes.
std::uint64_t MixCode(std::uint64_t value);

}  // namespace doc
