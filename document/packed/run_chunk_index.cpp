/*
 * Keeps lookup tables over runs of 16-bit values, so that a new run finds the stored chunks it may
 * overlap without comparing against each one. Record enters a chunk when it is created and again
 * when it grows, adding just the keys that growth brings. Candidates gathers chunk numbers from
 * those tables under keys built from the new run, then sorts them and drops repeats. Both sides
 * must build their keys alike, and pairs must be expected before the first Record, since earlier
 * runs are not entered again.
 */
#include "document/packed/run_chunk_index.h"

#include <algorithm>

#include "document/packed/chunk_index.h"

namespace doc {

namespace {

std::uint64_t Pair(std::uint16_t a, std::uint16_t b) {
    return (std::uint64_t{a} << 16) | b;
}

std::uint64_t Triple(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
    // Widened before shifting, as a promoted 16-bit value is too narrow for a shift by 32. Each
    // value keeps its own 16 bits: (1, 0, 2) gives 4294967298.
    return (std::uint64_t{a} << 32) | (std::uint64_t{b} << 16) | c;
}

}  // namespace

void RunChunkIndex::Lists::Add(std::uint64_t key, int chunk) {
    bool added = false;
    int& head = m_heads.Emplace(MixCode(key), -1, &added);
    // Catches a repeat only while the chunk is the newest under this key; if another came between,
    // it is listed twice and Candidates removes the duplicate.
    if (head >= 0 && m_links[static_cast<std::size_t>(head)].chunk == chunk) {
        return;
    }
    m_links.push_back({chunk, head});
    head = static_cast<int>(m_links.size()) - 1;
}

void RunChunkIndex::Lists::Prefetch(std::uint64_t key) const {
    m_heads.Prefetch(MixCode(key));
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
    // Equal neighbours count as out of order too. Candidates are still collected, but the caller
    // can't rely on them alone.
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
    // Runs that hold src[0]: followed by src[1] and src[2], or ending at src[1] or src[0].
    if (n == 2) {
        m_byPair.AppendTo(Pair(src[0], src[1]), out);
    } else {
        m_byTriple.AppendTo(Triple(src[0], src[1], src[2]), out);
        m_byLastPair.AppendTo(Pair(src[0], src[1]), out);
    }
    m_byLast.AppendTo(src[0], out);
    // Runs that begin later, at src[j]: followed by src[j + 1], or alone, or at the last value.
    for (int j = 1; j + 1 < n; ++j) {
        // For {10, 20, 30, 40} this loop looks up runs beginning 20, 30 or 30, 40, and runs that
        // are just 20 or 30; runs beginning at 40 are left to the step after it.
        if (m_began[src[j]]) {
            m_byFirstPair.AppendTo(Pair(src[j], src[j + 1]), out);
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
    const auto old = [&](int x) { return oldCount > 0 && x >= oldBase && x <= oldLast; };
    // Only the coordinates added, before and after the old ones, and the pairs and triples
    // they take part in.
    const auto added = [&](int x) {
        bool inserted = false;
        int& lowest = m_lowestWithValue.Emplace(MixCode(at(x)), chunk, &inserted);
        // A lower-numbered chunk can gain the value later by growing: if chunk 5 brought 40 in and
        // chunk 2 then grows to hold it, the entry must drop to 2.
        lowest = std::min(lowest, chunk);
        if (x > base) {
            if (at(x) <= at(x - 1)) {
                // Never set back, so from here on each lookup reports that its candidates are not
                // exhaustive.
                m_ordered = false;
            }
            if (m_pairs) {
                m_byPair.Add(Pair(at(x - 1), at(x)), chunk);
            }
        }
    };
    const auto triple = [&](int x) {
        if (x >= base && x + 2 <= last && !(old(x) && old(x + 2))) {
            m_byTriple.Add(Triple(at(x), at(x + 1), at(x + 2)), chunk);
        }
    };
    // A new chunk is handled wholly by the front loop; a grown one stops where its old values
    // start.
    const int frontEnd = oldCount > 0 ? oldBase : last + 1;
    // A large catalogue's tables outgrow the cache: start every new run's loads at once.
    if (oldCount == 0) {
        for (int x = base; x <= last; ++x) {
            m_lowestWithValue.Prefetch(MixCode(at(x)));
            if (x + 2 <= last) {
                m_byTriple.Prefetch(Triple(at(x), at(x + 1), at(x + 2)));
            }
        }
    }
    for (int x = base; x < frontEnd; ++x) {
        added(x);
        triple(x);
    }
    if (oldCount > 0) {
        // The pair across the front seam: added() looks only backwards, so no call for a new front
        // value covers it. Growing from base 0 to -2, this is the pair at -1 and 0.
        if (oldBase > base) {
            if (at(oldBase) <= at(oldBase - 1)) {
                m_ordered = false;
            }
            if (m_pairs) {
                m_byPair.Add(Pair(at(oldBase - 1), at(oldBase)), chunk);
            }
        }
        for (int x = oldLast + 1; x <= last; ++x) {
            added(x);
            // The triple that ends at x, as the values before it may be old ones.
            triple(x - 2);
        }
    }
    if (oldCount == 0 || oldBase != base) {
        m_byFirst.Add(at(base), chunk);
        m_began[at(base)] = true;
        if (count >= 2) {
            m_byFirstPair.Add(Pair(at(base), at(base + 1)), chunk);
        }
    }
    if (oldCount == 0 || oldLast != last) {
        m_byLast.Add(at(last), chunk);
        if (count >= 2) {
            m_byLastPair.Add(Pair(at(last - 1), at(last)), chunk);
        }
    }
    if (oldCount == 0 && count == 1) {
        m_bySingle.Add(at(base), chunk);
    }
}

}  // namespace doc
