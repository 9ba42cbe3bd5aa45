#include "document/packed/run_chunk_index.h"

#include <algorithm>

namespace doc {

void RunChunkIndex::Add(std::vector<int>& chunks, int chunk) {
    if (chunks.empty() || chunks.back() != chunk) {
        chunks.push_back(chunk);
    }
}

void RunChunkIndex::Candidates(const std::uint16_t* src, int n, std::vector<int>* out) const {
    out->clear();
    for (int j = 0; j < n; ++j) {
        if (const auto found = m_byFirst.find(src[j]); found != m_byFirst.end()) {
            out->insert(out->end(), found->second.begin(), found->second.end());
        }
    }
    if (n > 0) {
        if (const auto found = m_byValue.find(src[0]); found != m_byValue.end()) {
            out->insert(out->end(), found->second.begin(), found->second.end());
        }
    }
    std::sort(out->begin(), out->end());
    out->erase(std::unique(out->begin(), out->end()), out->end());
}

void RunChunkIndex::Record(int chunk, const std::uint16_t* values, int base, int count, int oldBase,
                           int oldCount) {
    if (oldCount > 0 && oldBase != base) {
        // The run now begins earlier: its first value is another.
        const std::uint16_t oldFirst = values[oldBase - base];
        std::vector<int>& was = m_byFirst[oldFirst];
        was.erase(std::remove(was.begin(), was.end(), chunk), was.end());
    }
    if (oldCount == 0 || oldBase != base) {
        std::vector<int>& now = m_byFirst[values[0]];
        now.insert(std::lower_bound(now.begin(), now.end(), chunk), chunk);
    }
    for (int x = base; x < base + count; ++x) {
        if (oldCount == 0 || x < oldBase || x >= oldBase + oldCount) {
            Add(m_byValue[values[x - base]], chunk);
        }
    }
}

}  // namespace doc
