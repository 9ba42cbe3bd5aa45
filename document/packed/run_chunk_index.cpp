#include "document/packed/run_chunk_index.h"

#include <algorithm>

#include "document/packed/chunk_index.h"

namespace doc {

namespace {

std::uint32_t Pair(std::uint16_t a, std::uint16_t b) {
    return (std::uint32_t{a} << 16) | b;
}

}  // namespace

void RunChunkIndex::Lists::Add(std::uint64_t key, int chunk) {
    bool added = false;
    int& head = m_heads.Emplace(MixCode(key), -1, &added);
    if (head >= 0 && m_links[static_cast<std::size_t>(head)].chunk == chunk) {
        return;
    }
    m_links.push_back({chunk, head});
    head = static_cast<int>(m_links.size()) - 1;
}

void RunChunkIndex::Lists::AppendTo(std::uint64_t key, std::vector<int>* out) const {
    for (int i = m_heads.Find(MixCode(key)); i >= 0;
         i = m_links[static_cast<std::size_t>(i)].next) {
        out->push_back(m_links[static_cast<std::size_t>(i)].chunk);
    }
}

void RunChunkIndex::Candidates(const std::uint16_t* src, int n, std::vector<int>* out,
                               bool* exhaustive) const {
    out->clear();
    *exhaustive = m_ordered;
    if (n <= 0) {
        *exhaustive = false;
        return;
    }
    for (int j = 1; j < n; ++j) {
        if (src[j] <= src[j - 1]) {
            *exhaustive = false;
        }
    }
    if (n == 1) {
        // Any run that holds the value takes it; the lowest is the first.
        if (const int lowest = m_lowestWithValue.Find(MixCode(src[0])); lowest >= 0) {
            out->push_back(lowest);
        }
        return;
    }
    // Runs that hold src[0]: followed by src[1], or ending there.
    m_byPair.AppendTo(Pair(src[0], src[1]), out);
    m_byLast.AppendTo(src[0], out);
    // Runs that begin later, at src[j]: followed by src[j + 1], or alone, or at the last value.
    for (int j = 1; j + 1 < n; ++j) {
        if (m_began[src[j]]) {
            m_byPair.AppendTo(Pair(src[j], src[j + 1]), out);
            m_bySingle.AppendTo(src[j], out);
        }
    }
    if (m_began[src[n - 1]]) {
        m_byFirst.AppendTo(src[n - 1], out);
    }
    std::sort(out->begin(), out->end());
    out->erase(std::unique(out->begin(), out->end()), out->end());
}

void RunChunkIndex::Record(int chunk, const std::uint16_t* values, int base, int count, int oldBase,
                           int oldCount) {
    const auto at = [&](int x) { return values[x - base]; };
    const int last = base + count - 1;
    const int oldLast = oldCount > 0 ? oldBase + oldCount - 1 : base - 1;
    // Only the coordinates added, before and after the old ones, and the pairs they make.
    const int frontEnd = oldCount > 0 ? oldBase : last + 1;
    const auto add = [&](int x) {
        bool added = false;
        int& lowest = m_lowestWithValue.Emplace(MixCode(at(x)), chunk, &added);
        lowest = std::min(lowest, chunk);
    };
    const auto pair = [&](int x) {
        if (at(x + 1) <= at(x)) {
            m_ordered = false;
        }
        m_byPair.Add(Pair(at(x), at(x + 1)), chunk);
    };
    for (int x = base; x < frontEnd; ++x) {
        add(x);
        if (x < last) {
            pair(x);
        }
    }
    if (oldCount > 0) {
        for (int x = oldLast + 1; x <= last; ++x) {
            add(x);
            pair(x - 1);
        }
    }
    if (oldCount == 0 || oldBase != base) {
        m_byFirst.Add(at(base), chunk);
        m_began[at(base)] = true;
    }
    if (oldCount == 0 || oldLast != last) {
        m_byLast.Add(at(last), chunk);
    }
    if (oldCount == 0 && count == 1) {
        m_bySingle.Add(at(base), chunk);
    }
}

}  // namespace doc
