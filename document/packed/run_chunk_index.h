#pragma once

#include <cstdint>
#include <vector>

#include "document/packed/flat_index_map.h"

namespace doc {

// The position runs a new run may share with. The writer's comparison aligns the two where
// the later-starting one begins and then needs them equal until either ends, so a run it
// accepts holds the new run's first three values in a row (or its first two, or its first,
// at its end), or begins with one of the new run's later values followed by the next (or is
// that value alone, or begins at its last value). Indexing runs by their values, their
// consecutive triples, and their first and last values and pairs names every such run
// without visiting the others; a new run of two values needs every consecutive pair. Entries are
// only added: one left behind when a run grows names a run the comparison then refuses.
class RunChunkIndex {
  public:
    // Some run of two values will be looked up: every consecutive pair is indexed.
    void ExpectPairs() { m_pairs = true; }

    // Chunks that may share with src[0..n), lowest first, each once; *exhaustive is false when
    // a chunk outside them could still share (a run out of order), and the caller must search.
    void Candidates(const std::uint16_t* src, int n, std::vector<int>* out, bool* exhaustive) const;
    // Chunk now holds values at coordinates base..base+count; it held oldBase..oldBase+oldCount
    // (oldCount 0 for a new chunk), whose values are unchanged.
    void Record(int chunk, const std::uint16_t* values, int base, int count, int oldBase,
                int oldCount);

  private:
    // Chunks under a key, newest first, in one pool of links.
    class Lists {
      public:
        void Add(std::uint64_t key, int chunk);
        void AppendTo(std::uint64_t key, std::vector<int>* out) const;
        void Prefetch(std::uint64_t key) const;

      private:
        struct Link {
            int chunk;
            int next;
        };
        FlatIndexMap m_heads;
        std::vector<Link> m_links;
    };

    Lists m_byPair;
    Lists m_byTriple;
    Lists m_byFirstPair;
    Lists m_byLastPair;
    Lists m_byFirst;
    Lists m_byLast;
    Lists m_bySingle;
    FlatIndexMap m_lowestWithValue;
    // The values some run begins (or began) at: most values of a new run begin none, and
    // this small table spares their lookups.
    std::vector<bool> m_began = std::vector<bool>(65536, false);
    bool m_ordered = true;
    bool m_pairs = false;
};

}  // namespace doc
