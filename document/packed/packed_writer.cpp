/*
 * Lays a catalogue out as a packed image, sharing equal strings, arrays and tables, and accepts
 * the result only after reading it back. Pack runs the steps in a fixed order: check, plan, assign
 * offsets, write. Planning fills m_chunks, whose order is the file's order, and entries name
 * chunks by index because offsets exist only after LayOut. Chunks point into the catalogue and the
 * entry lists, so neither may change until the image is written. Shared arrays are looked up
 * through a hash index, with a plain search over the chunks where the index cannot settle the
 * answer.
 */
#include "document/packed/packed_writer.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>
#include <functional>
#include <string>

#include "document/byte_buffer.h"
#include "document/packed/packed_format.h"
#include "document/packed/packed_reader.h"
#include "document/packed/packed_size_bound.h"
#include "document/quentorix_doc.h"
#include "framework/services.h"
#include "framework/translate.h"
#include "res/command_ids.h"

using core::Catalogue;
using core::KvFloat;
using core::KvU16;
using core::Manufacturer;
using core::ValveSize;
using core::ValveType;

namespace doc {

namespace {

int TypeCountOf(const Manufacturer& m) {
    return *m.typeCount;
}

// Frees everything the writer holds when Pack returns, on either path.
template <typename F>
class OnExit {
  public:
    explicit OnExit(F f) : m_f(f) {}
    ~OnExit() { m_f(); }
    OnExit(const OnExit&) = delete;
    OnExit& operator=(const OnExit&) = delete;

  private:
    F m_f;
};

// Element codes for the prefix index: equal elements have equal codes. Floats compare as
// numbers, so -0 codes as 0; a NaN equals nothing, which the comparison after the lookup finds.
std::uint64_t ElementCode(std::uint16_t value) {
    return MixCode(value);
}

std::uint64_t ElementCode(float value) {
    // Apart from the two zeros, floats that compare equal have the same bits, so the bit pattern
    // can serve as the code.
    return MixCode(std::bit_cast<std::uint32_t>(value == 0 ? 0.0f : value));
}

}  // namespace

bool CPackedWriter::Pack(CQuentorixDoc* pDoc) {
    // The save says only that the data is too much, so a lower bound may refuse it early.
    m_bRefuseByBound = true;
    // Only this overload sets the flag. A direct call of the other one goes on to LayOut, which
    // leaves the full size in m_nNeeded; a refusal by the bound leaves it at 0.
    const bool packed = Pack(Catalogue{pDoc->m_pManufacturers, pDoc->m_nManufacturers},
                             pDoc->m_nHalfWindow, pDoc->m_nManufacturer, pDoc->m_buffer);
    m_bRefuseByBound = false;
    return packed;
}

bool CPackedWriter::Pack(const Catalogue& catalogue, int halfWindow, int selectedManufacturer,
                         CByteBuffer& out) {
    // Declared first, so that the planning state is dropped on whichever return is taken below.
    // m_nNeeded and m_readBack are not part of it and remain after the call.
    OnExit release([this] { Release(); });
    out.Free();
    m_catalogue = catalogue;
    m_nHalfWindow = halfWindow;
    m_nSelected = selectedManufacturer;
    m_nTotal = 0;
    m_nNeeded = 0;

    m_readBack.reset();
    // CheckCatalogue adds to these, so they must start at 0. Its success also allows the later
    // steps to read names, arrays and counts without testing them.
    int nTypes = 0;
    int nSizes = 0;
    if (const char* problem = CheckCatalogue(&nTypes, &nSizes)) {
        fw::GetServices().messageBoxes->Show(problem, fw::MB_ICONINFORMATION);
        return false;
    }
    // The reader refuses more sizes than this, so the writer never makes such a file.
    if (nSizes > kMaxPackedSizes) {
        fw::GetServices().messageBoxes->Show(
            "The catalogue has " + std::to_string(nSizes) + " sizes; a packed catalogue file " +
                "holds at most " + std::to_string(kMaxPackedSizes) + ".",
            fw::MB_ICONINFORMATION);
        return false;
    }
    if (m_bRefuseByBound && PackedSizeLowerBound(m_catalogue) > packed::kMaxChunkTotal) {
        fw::GetServices().messageBoxes->Show(
            fw::Translate("res", res::kTooMuchDataText, fw::TextEncoding::Cp1252),
            fw::MB_ICONINFORMATION);
        return false;
    }

    const int n = m_catalogue.count;
    // Four fixed chunks, a name and a type table per manufacturer, two names and a size table per
    // type, and a name, positions and a Kv array per size. One manufacturer with 2 types and 5
    // sizes gives 4 + 2 + 6 + 15 = 27. The entry lists get their full length now, because chunks
    // will point into them and a later resize could move them.
    m_chunks.reserve(static_cast<std::size_t>(4 + 2 * n + 3 * nTypes + 3 * nSizes));
    m_manufacturerEntries.resize(static_cast<std::size_t>(n));
    m_typeEntries.resize(static_cast<std::size_t>(nTypes));
    m_sizeEntries.resize(static_cast<std::size_t>(nSizes));
    ExpectLengths();
    Plan();

    if (!LayOut()) {
        // The chunks exceed the 32,768 bytes that 15-bit offsets can reach.
        fw::GetServices().messageBoxes->Show(
            fw::Translate("res", res::kTooMuchDataText, fw::TextEncoding::Cp1252),
            fw::MB_ICONINFORMATION);
        return false;
    }
    Emit(out);
    // The image is read back as a file from outside would be, so that nothing is written
    // that the reader would refuse (its limits hold for shared tables too).
    PackedReadResult read = ReadPackedImage(out.m_pData, out.m_nLength, PackedSource::Untrusted);
    if (!read.catalogue) {
        out.Free();
        fw::GetServices().messageBoxes->Show(
            "The catalogue cannot be written as a packed catalogue file: " + read.error + ".",
            fw::MB_ICONINFORMATION);
        return false;
    }
    m_readBack = std::move(read.catalogue);
    return true;
}

// Counts the records and refuses what the format cannot carry: counts above one byte, and the
// absent names, arrays and point counts that would make planning read through null pointers.
const char* CPackedWriter::CheckCatalogue(int* pTypes, int* pSizes) const {
    const Catalogue& c = m_catalogue;
    if (c.count < 0 || (c.count > 0 && c.manufacturers == nullptr)) {
        return kUnpackableEntryMessage;
    }
    if (c.count > packed::kMaxCount) {
        return kTooManyEntriesMessage;
    }
    // An oversized count is only remembered, so that an unpackable entry further on takes
    // precedence in the message. What hangs below an oversized type or size count is neither
    // visited nor counted.
    const char* tooMany = nullptr;
    for (int i = 0; i < c.count; ++i) {
        const Manufacturer& m = c.manufacturers[i];
        if (m.name == nullptr || m.typeCount == nullptr || *m.typeCount < 0 ||
            (*m.typeCount > 0 && m.types == nullptr)) {
            return kUnpackableEntryMessage;
        }
        if (*m.typeCount > packed::kMaxCount) {
            tooMany = kTooManyEntriesMessage;
            continue;
        }
        *pTypes += *m.typeCount;
        for (int j = 0; j < *m.typeCount; ++j) {
            const ValveType& t = m.types[j];
            if (t.name == nullptr || t.shortName == nullptr || t.sizeCount < 0 ||
                (t.sizeCount > 0 && t.sizes == nullptr)) {
                return kUnpackableEntryMessage;
            }
            if (t.sizeCount > packed::kMaxCount) {
                tooMany = kTooManyEntriesMessage;
                continue;
            }
            *pSizes += t.sizeCount;
            for (int k = 0; k < t.sizeCount; ++k) {
                const ValveSize& s = t.sizes[k];
                // At least one point is required, because the lower bound reads the first Kv value
                // and ShareRun the first position.
                if (s.name == nullptr || s.positions == nullptr || s.kv == nullptr ||
                    s.pointCount < 1 || s.kvFormat < 0 || s.kvFormat > 4) {
                    return kUnpackableEntryMessage;
                }
                if (s.pointCount > packed::kMaxCount) {
                    tooMany = kTooManyEntriesMessage;
                }
            }
        }
    }
    return tooMany;
}

// The lengths of the arrays planning will look up (and whether a run of two positions
// will be); an empty size table is compatible with any
// other, which the index does not model, so a catalogue with one is planned by linear search.
void CPackedWriter::ExpectLengths() {
    for (int i = 0; i < m_catalogue.count; ++i) {
        const Manufacturer& m = m_catalogue.manufacturers[i];
        for (int j = 0; j < TypeCountOf(m); ++j) {
            const ValveType& t = m.types[j];
            // One empty table is enough to switch the size tables to the plain search for the
            // whole call; the Kv arrays keep their index.
            if (t.sizeCount == 0) {
                m_sizeTables.linear = true;
            }
            m_sizeTables.index.ExpectLength(t.sizeCount);
            for (int k = 0; k < t.sizeCount; ++k) {
                const ValveSize& s = t.sizes[k];
                (s.kvFormat != 0 ? m_kvU16 : m_kvFloat).index.ExpectLength(s.pointCount);
                if (s.pointCount == 2) {
                    m_runs.ExpectPairs();
                }
            }
        }
    }
}

void CPackedWriter::Plan() {
    const int n = m_catalogue.count;
    // The first four chunks have fixed places. Chunk 0 is skipped by LayOut and Emit, the header
    // comes to offset 0, and the manufacturer table must follow it directly, at offset 10, where
    // the reader looks for it without a reference.
    AppendChunk(CHUNK_NONE, 0, nullptr);
    AppendChunk(CHUNK_HEADER, packed::kHeaderSize, nullptr);
    AppendChunk(CHUNK_MANUFACTURER_TABLE, packed::kManufacturerRecordSize * n,
                m_manufacturerEntries.data());
    m_nTypeCountChunk = AppendChunk(CHUNK_TYPE_COUNTS, n, nullptr);

    TypeEntry* nextType = m_typeEntries.data();
    SizeEntry* nextSize = m_sizeEntries.data();
    for (int i = 0; i < n; ++i) {
        const Manufacturer& m = m_catalogue.manufacturers[i];
        ManufacturerEntry& me = m_manufacturerEntries[static_cast<std::size_t>(i)];
        me.manufacturer = &m;
        me.types = nextType;
        for (int j = 0; j < TypeCountOf(m); ++j) {
            const ValveType& t = m.types[j];
            TypeEntry& te = *nextType++;
            te.type = &t;
            te.sizes = nextSize;
            for (int k = 0; k < t.sizeCount; ++k) {
                const ValveSize& s = t.sizes[k];
                SizeEntry& se = *nextSize++;
                se.size = &s;
                se.nameChunk = AddString(s.name, CHUNK_SIZE_NAME);
                se.positionsChunk = AddPositions(s.positions, s.pointCount, &se.positionsStart);
                se.kvChunk = s.kvFormat != 0 ? AddKvU16(KvU16(&s), s.pointCount)
                                             : AddKvFloat(KvFloat(&s), s.pointCount);
            }
            te.nameChunk = AddString(t.name, CHUNK_NAME);
            te.shortNameChunk = AddString(t.shortName, CHUNK_NAME);
            // The table comes after its sizes, because AddSizeTable compares the chunk numbers
            // that the loop above has just stored.
            te.sizeTableChunk = AddSizeTable(te.sizes, t.sizeCount);
        }
        // Manufacturer names are not searched; a later type of the same name still finds it.
        me.nameChunk = AppendChunk(CHUNK_NAME, static_cast<int>(std::strlen(m.name)) + 1, m.name);
        me.typeTableChunk =
            AppendChunk(CHUNK_TYPE_TABLE, packed::kTypeRecordSize * TypeCountOf(m), me.types);
    }
}

int CPackedWriter::AppendChunk(int kind, int size, const void* data) {
    // The list was reserved at the most chunks planning can make, so it never moves.
    assert(m_chunks.size() < m_chunks.capacity());
    Chunk& c = m_chunks.emplace_back();
    c.kind = kind;
    c.size = size;
    c.data = data;
    if (kind != CHUNK_NONE) {
        c.offset = 0;
    }
    const int index = static_cast<int>(m_chunks.size()) - 1;
    // A string is found in the first chunk of its kind that holds it, appended or searched.
    if (kind == CHUNK_NAME || kind == CHUNK_SIZE_NAME) {
        auto& strings = kind == CHUNK_NAME ? m_nameChunks : m_sizeNameChunks;
        strings.emplace(static_cast<const char*>(data), index);
    }
    return index;
}

// The two kinds are kept apart, so a size name does not reuse a type name of the same text.
// PackedSizeLowerBound counts on that: it charges both, and could overstate the total if they were
// merged.
int CPackedWriter::AddString(const char* text, int kind) {
    const auto& strings = kind == CHUNK_NAME ? m_nameChunks : m_sizeNameChunks;
    if (const auto found = strings.find(text); found != strings.end()) {
        return found->second;
    }
    return AppendChunk(kind, static_cast<int>(std::strlen(text)) + 1, text);
}

// Looks for a chunk that agrees with the values over the shorter of the two lengths. Expects the
// element codes in m_codes and leaves their prefix hashes in m_hashes for the caller to record. A
// result of 0 or more is the chunk, -1 means that none shares and a new one is due, and -2 that
// the index cannot tell, so the caller has to search the chunks itself.
template <typename T, typename Same>
int CPackedWriter::FindByIndex(PrefixSharing& sharing, int kind, int width, const T* values, int n,
                               Same same) {
    PrefixChunkIndex::PrefixHashes(m_codes, &m_hashes);
    m_candidates.clear();
    if (!sharing.index.Candidates(m_hashes, &m_candidates)) {
        return -2;
    }
    int best = -1;
    for (const int i : m_candidates) {
        const Chunk& c = m_chunks[static_cast<std::size_t>(i)];
        const int m = c.size / width;
        // Hashes may agree by chance, and a NaN differs even from itself, so the elements are
        // compared. A single candidate that fails leaves the whole answer to the plain search.
        if (c.kind != kind ||
            !std::equal(values, values + std::min(n, m), static_cast<const T*>(c.data), same)) {
            return -2;
        }
        // The lowest number wins, as the plain search stops at the first match; both ways then
        // choose the same chunk.
        best = best < 0 ? i : std::min(best, i);
    }
    return sharing.index.Ambiguous() ? -2 : best;
}

int CPackedWriter::AddKvU16(const std::uint16_t* values, int n) {
    return AddKvArray(CHUNK_KV_U16, values, n);
}

int CPackedWriter::AddKvFloat(const float* values, int n) {
    return AddKvArray(CHUNK_KV_FLOAT, values, n);
}

// Values compare as their type does, so floats match as numbers and not as bit patterns.
template <typename T>
int CPackedWriter::AddKvArray(int kind, const T* values, int n) {
    // Arrays share by a common beginning only, so the users of a chunk refer to its start and
    // growth at the end does not disturb them. With 1.0, 2.5 planned, the array 1.0, 2.5, 4.0
    // agrees over two values and takes the chunk over, raising it from 8 to 12 bytes.
    constexpr int width = static_cast<int>(sizeof(T));
    PrefixSharing& sharing = kind == CHUNK_KV_U16 ? m_kvU16 : m_kvFloat;
    if (!sharing.linear) {
        m_codes.resize(static_cast<std::size_t>(n));
        for (int k = 0; k < n; ++k) {
            m_codes[static_cast<std::size_t>(k)] = ElementCode(values[k]);
        }
        const int found = FindByIndex(sharing, kind, width, values, n, std::equal_to<T>());
        if (found == -1) {
            const int chunk = AppendChunk(kind, width * n, values);
            sharing.index.Record(chunk, m_hashes, 0);
            return chunk;
        }
        if (found >= 0) {
            Chunk& c = m_chunks[static_cast<std::size_t>(found)];
            const int m = c.size / width;
            if (n > m) {
                c.data = values;
                c.size = width * n;
                sharing.index.Record(found, m_hashes, m);
            }
            return found;
        }
        // Stays set until Release: chunks planned from here on are not recorded, so the index is
        // incomplete and must not be asked again.
        sharing.linear = true;
    }
    for (std::size_t i = 0; i < m_chunks.size(); ++i) {
        Chunk& c = m_chunks[i];
        if (c.kind != kind) {
            continue;
        }
        const int m = c.size / width;
        if (std::equal(values, values + std::min(n, m), static_cast<const T*>(c.data))) {
            // The longer array takes the chunk over, which keeps its place in the file.
            if (n > m) {
                c.data = values;
                c.size = width * n;
            }
            return static_cast<int>(i);
        }
    }
    return AppendChunk(kind, width * n, values);
}

int CPackedWriter::AddSizeTable(const SizeEntry* entries, int n) {
    // Entries are equal when they would give the same 11 bytes. Chunk numbers serve instead of
    // offsets, which are not known yet, and a start coordinate stays valid however its chunk
    // grows.
    const auto same = [](const SizeEntry& a, const SizeEntry& b) {
        return a.nameChunk == b.nameChunk && a.positionsChunk == b.positionsChunk &&
               a.positionsStart == b.positionsStart && a.kvChunk == b.kvChunk &&
               a.size->pointCount == b.size->pointCount && a.size->kvFormat == b.size->kvFormat;
    };
    if (!m_sizeTables.linear) {
        m_codes.resize(static_cast<std::size_t>(n));
        for (int k = 0; k < n; ++k) {
            const SizeEntry& e = entries[k];
            // The code mixes the six fields that same compares. A field used only here would give
            // equal entries different codes, and the index could miss a table that can be shared.
            std::uint64_t code = MixCode(static_cast<std::uint32_t>(e.nameChunk));
            for (const int field : {e.positionsChunk, e.positionsStart, e.kvChunk,
                                    e.size->pointCount, e.size->kvFormat}) {
                code = MixCode(code ^ static_cast<std::uint32_t>(field));
            }
            m_codes[static_cast<std::size_t>(k)] = code;
        }
        const int found =
            FindByIndex(m_sizeTables, CHUNK_SIZE_TABLE, packed::kSizeRecordSize, entries, n, same);
        if (found == -1) {
            const int chunk = AppendChunk(CHUNK_SIZE_TABLE, packed::kSizeRecordSize * n, entries);
            m_sizeTables.index.Record(chunk, m_hashes, 0);
            return chunk;
        }
        if (found >= 0) {
            Chunk& c = m_chunks[static_cast<std::size_t>(found)];
            const int m = c.size / packed::kSizeRecordSize;
            if (n > m) {
                c.data = entries;
                c.size = packed::kSizeRecordSize * n;
                m_sizeTables.index.Record(found, m_hashes, m);
            }
            return found;
        }
        m_sizeTables.linear = true;
    }
    for (std::size_t i = 0; i < m_chunks.size(); ++i) {
        Chunk& c = m_chunks[i];
        if (c.kind != CHUNK_SIZE_TABLE) {
            continue;
        }
        const int m = c.size / packed::kSizeRecordSize;
        const auto* v = static_cast<const SizeEntry*>(c.data);
        // An empty table agrees with whichever table comes first, since nothing is compared, and
        // the reader does not read through its reference. If it was planned first, its chunk has 0
        // bytes and the next table takes it over.
        if (std::equal(entries, entries + std::min(n, m), v, same)) {
            if (n > m) {
                c.data = entries;
                c.size = packed::kSizeRecordSize * n;
            }
            return static_cast<int>(i);
        }
    }
    return AppendChunk(CHUNK_SIZE_TABLE, packed::kSizeRecordSize * n, entries);
}

// A positions chunk holds values v[0..m) at coordinates B..B+m. Merging a run that begins
// earlier lowers B, so the coordinates already handed out to other sizes keep their values.
int CPackedWriter::AddPositions(const std::uint16_t* src, int n, int* pStart) {
    bool exhaustive = false;
    m_runs.Candidates(src, n, &m_candidates, &exhaustive);
    if (exhaustive) {
        // ShareRun may change the chunk when it succeeds, so the first success has to end the
        // search.
        for (const int i : m_candidates) {
            if (ShareRun(i, src, n, pStart)) {
                return i;
            }
        }
    } else {
        // A run out of order may share in ways the index does not name: every run is tried.
        for (std::size_t i = 0; i < m_chunks.size(); ++i) {
            const int chunk = static_cast<int>(i);
            if (m_chunks[i].kind == CHUNK_POSITIONS && ShareRun(chunk, src, n, pStart)) {
                return chunk;
            }
        }
    }
    *pStart = 0;
    const int chunk = AppendChunk(CHUNK_POSITIONS, 2 * n, src);
    m_runs.Record(chunk, src, 0, n, 0, 0);
    return chunk;
}

// Shares src with the chunk where they agree on their overlap, as the first chunk that does
// takes it.
bool CPackedWriter::ShareRun(int chunk, const std::uint16_t* src, int n, int* pStart) {
    // Lines the runs up on the greater of their first values. Take v = 20, 30, 40 at base 0 and
    // src = 10, 20, 30: v[0] is found at src[1], so srcFrom is 1 and start is 0 - 1 = -1. The
    // overlap is min(3 - 1, 3 - 0) = 2 values, 20 and 30, which agree.
    Chunk& c = m_chunks[static_cast<std::size_t>(chunk)];
    const auto* v = static_cast<const std::uint16_t*>(c.data);
    const int m = c.size / 2;
    const int b = c.base;
    int start = b;
    int srcFrom = 0;
    int runFrom = 0;
    if (v[0] > src[0]) {
        const std::uint16_t* j = std::find_if(src, src + n, [&](auto x) { return x >= v[0]; });
        // In ascending values the first one not below v[0] either equals it or shows that it is
        // missing. Reaching the end means that src lies wholly below the run, and such runs are
        // not joined.
        if (j == src + n || *j != v[0]) {
            return false;
        }
        srcFrom = static_cast<int>(j - src);
        start = b - srcFrom;
    } else if (v[0] < src[0]) {
        const std::uint16_t* k = std::find_if(v, v + m, [&](auto x) { return x >= src[0]; });
        if (k == v + m || *k != src[0]) {
            return false;
        }
        runFrom = static_cast<int>(k - v);
        start = b + runFrom;
    }
    const int common = std::min(n - srcFrom, m - runFrom);
    if (!std::equal(src + srcFrom, src + srcFrom + common, v + runFrom)) {
        return false;
    }

    if (b <= start && start + n <= b + m) {
        // The run already holds src.
    } else if (start <= b && start + n >= b + m) {
        // src covers the whole run, so the chunk now points at the catalogue's own array and a
        // block from an earlier merge is let go. v may have pointed into that block and must not
        // be read after this.
        c.data = src;
        c.owned.reset();
        c.size = 2 * n;
        c.base = start;
        m_runs.Record(chunk, src, start, n, b, m);
    } else {
        // For src = 10, 20, 30 and a run 20, 30, 40 at base 0, lo = -1 and hi = 3 give a block of
        // four values, 10 from src and the rest from the run. A size planned earlier with start 0
        // now finds its 20 at index 0 - (-1) = 1.
        const int lo = std::min(b, start);
        const int hi = std::max(b + m, start + n);
        auto block = std::make_unique<std::uint16_t[]>(static_cast<std::size_t>(hi - lo));
        // The two agree wherever they overlap, so each coordinate may come from either.
        for (int x = lo; x < hi; ++x) {
            block[static_cast<std::size_t>(x - lo)] =
                (x >= b && x < b + m) ? v[x - b] : src[x - start];
        }
        // The order matters: the new block is filled while v is still readable, its address is
        // taken before the move empties block, and only then does the assignment free the old one.
        c.data = block.get();
        c.owned = std::move(block);
        c.size = 2 * (hi - lo);
        c.base = lo;
        m_runs.Record(chunk, static_cast<const std::uint16_t*>(c.data), lo, hi - lo, b, m);
    }
    *pStart = start;
    return true;
}

bool CPackedWriter::LayOut() {
    int total = 0;
    // Offsets are running sums of the chunk sizes, so Emit must write the chunks in this order and
    // exactly size bytes for each. Sizes of 10, 9 and 1 give the offsets 0, 10 and 19.
    for (std::size_t i = 1; i < m_chunks.size(); ++i) {
        m_chunks[i].offset = total;
        total += m_chunks[i].size;
    }
    // The whole total is counted, so that a refusal can say how much the catalogue needs.
    m_nNeeded = total;
    if (total > packed::kMaxChunkTotal) {
        return false;
    }
    m_nTotal = total;
    return true;
}

int CPackedWriter::OffsetOf(int chunk) const {
    return m_chunks[static_cast<std::size_t>(chunk)].offset;
}

void CPackedWriter::Emit(CByteBuffer& out) const {
    const int n = m_catalogue.count;
    // Room for the trailer's two bytes as well: a total just below a multiple of 1,024 would
    // otherwise grow the buffer by a whole step for them.
    out.Allocate(static_cast<std::uint32_t>((m_nTotal + 2 + packed::kFileAlign - 1) /
                                            packed::kFileAlign * packed::kFileAlign));
    for (std::size_t i = 1; i < m_chunks.size(); ++i) {
        const Chunk& c = m_chunks[i];
        switch (c.kind) {
            case CHUNK_HEADER:
                out.AppendU16(packed::kMagic);
                // Leaves the places of the length and the first CRC, 2 bytes each, to be filled in
                // once the image is complete.
                out.Skip(4);
                out.AppendByte(packed::kHeaderSize);
                out.AppendByte(static_cast<unsigned>(m_nHalfWindow));
                out.AppendByte(static_cast<unsigned>(m_nSelected));
                out.AppendByte(static_cast<unsigned>(n));
                break;
            case CHUNK_MANUFACTURER_TABLE:
                for (int k = 0; k < n; ++k) {
                    const ManufacturerEntry& me =
                        m_manufacturerEntries[static_cast<std::size_t>(k)];
                    out.AppendRef(OffsetOf(me.nameChunk));
                    out.AppendRef(OffsetOf(me.typeTableChunk));
                    out.AppendRef(OffsetOf(m_nTypeCountChunk) + k);
                }
                break;
            case CHUNK_TYPE_COUNTS:
                for (int k = 0; k < n; ++k) {
                    out.AppendByte(
                        static_cast<unsigned>(TypeCountOf(m_catalogue.manufacturers[k])));
                }
                break;
            case CHUNK_NAME:
            case CHUNK_SIZE_NAME:
                out.AppendString(static_cast<const char*>(c.data));
                break;
            case CHUNK_POSITIONS:
            case CHUNK_KV_U16:
                out.AppendU16Array(static_cast<const std::uint16_t*>(c.data), c.size / 2);
                break;
            case CHUNK_KV_FLOAT:
                out.AppendFloatArray(static_cast<const float*>(c.data), c.size / 4);
                break;
            case CHUNK_SIZE_TABLE: {
                const auto* entries = static_cast<const SizeEntry*>(c.data);
                for (int k = 0; k < c.size / packed::kSizeRecordSize; ++k) {
                    const SizeEntry& se = entries[k];
                    const Chunk& positions = m_chunks[static_cast<std::size_t>(se.positionsChunk)];
                    out.AppendRef(OffsetOf(se.nameChunk));
                    // Turns the coordinate into bytes: with start 0 and base -1 the size begins 2
                    // * (0 - (-1)) = 2 bytes into the chunk.
                    out.AppendRef(positions.offset + 2 * (se.positionsStart - positions.base));
                    out.AppendRef(OffsetOf(se.kvChunk));
                    out.AppendByte(static_cast<unsigned>(se.size->pointCount));
                    out.AppendByte(static_cast<unsigned>(se.size->kvFormat));
                }
                break;
            }
            case CHUNK_TYPE_TABLE: {
                const auto* entries = static_cast<const TypeEntry*>(c.data);
                for (int k = 0; k < c.size / packed::kTypeRecordSize; ++k) {
                    const TypeEntry& te = entries[k];
                    out.AppendRef(OffsetOf(te.nameChunk));
                    out.AppendRef(OffsetOf(te.shortNameChunk));
                    out.AppendRef(OffsetOf(te.sizeTableChunk));
                    // The type's own count, not the table's: types may share a longer table, and
                    // each then reads only its first records.
                    out.AppendByte(static_cast<unsigned>(te.type->sizeCount));
                }
                break;
            }
            default:
                break;
        }
    }

    // Makes room for the second CRC, which goes into the last two bytes after alignment. A total
    // of 126 gives 128, with the CRC at 126; a total of 127 gives 129, rounded up to 192. Without
    // these bytes 127 would round to 128 and the CRC would overwrite the last chunk byte.
    out.AppendU16(0);
    out.AlignTo(0, packed::kImageAlignBits);
    // Taken before the final padding, which lengthens the buffer but does not belong to the image:
    // an image of 1,088 bytes becomes a file of 2,048.
    const std::uint32_t length = out.m_nLength;
    out.PutU16(packed::kLengthOffset, length);
    out.PutCrc(packed::kCrcOffset, packed::kHeaderSizeOffset, length - 8);
    // The second copy lies after the stretch the CRC covers, like the first.
    out.PutCrc(length - 2, packed::kHeaderSizeOffset, length - 8);
    out.AlignTo(0, packed::kFileAlignBits);
}

void CPackedWriter::Release() {
    // The maps and indexes hold chunk numbers, which mean nothing once the chunks are gone, so
    // they are dropped together with them.
    m_nameChunks = {};
    m_sizeNameChunks = {};
    m_kvU16 = {};
    m_kvFloat = {};
    m_sizeTables = {};
    m_runs = {};
    // Assigning a new vector gives up the storage, which clear() would keep. The blocks made by
    // merging runs go with the chunks that own them.
    m_chunks = std::vector<Chunk>();
    m_sizeEntries = std::vector<SizeEntry>();
    m_typeEntries = std::vector<TypeEntry>();
    m_manufacturerEntries = std::vector<ManufacturerEntry>();
}

}  // namespace doc
