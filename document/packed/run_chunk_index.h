#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace doc {

// The position runs a new run may share with: a run shares only if its first value is among
// the new run's values or the new run's first value is among its values, so these two lookups
// name every run the writer's comparison can accept, without visiting the others.
class RunChunkIndex {
  public:
    // Every chunk that may share with src[0..n), lowest first, each once.
    void Candidates(const std::uint16_t* src, int n, std::vector<int>* out) const;
    // Chunk now holds values at coordinates base..base+count; it held oldBase..oldBase+oldCount
    // (oldCount 0 for a new chunk), whose values are unchanged.
    void Record(int chunk, const std::uint16_t* values, int base, int count, int oldBase,
                int oldCount);

  private:
    static void Add(std::vector<int>& chunks, int chunk);

    std::unordered_map<std::uint16_t, std::vector<int>> m_byFirst;
    std::unordered_map<std::uint16_t, std::vector<int>> m_byValue;
};

}  // namespace doc
