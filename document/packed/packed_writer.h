#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/catalogue.h"
#include "document/packed/chunk_index.h"
#include "document/packed/packed_reader.h"
#include "document/packed/run_chunk_index.h"

namespace doc {

class CByteBuffer;
class CQuentorixDoc;

// A count does not fit its one-byte field.
inline constexpr char kTooManyEntriesMessage[] =
    "The catalogue has too many entries for the packed file format.";
// A record without a name or array, without points, or with an unknown kvFormat.
inline constexpr char kUnpackableEntryMessage[] =
    "The catalogue has an entry the packed file format cannot hold.";

// Lays out a whole catalogue as a packed image and writes it into a byte buffer. Equal strings
// (within their kind), Kv arrays and size tables that are prefixes of one another, and
// overlapping runs of setting positions are stored once, each in the first chunk it can share;
// hash indices find that chunk in time linear in the catalogue. Lives for one save.
class CPackedWriter {
  public:
    enum ChunkKind {
        CHUNK_NAME = 0,
        CHUNK_SIZE_NAME = 1,
        CHUNK_POSITIONS = 3,
        CHUNK_KV_U16 = 4,
        CHUNK_KV_FLOAT = 5,
        CHUNK_SIZE_TABLE = 7,
        CHUNK_TYPE_TABLE = 8,
        CHUNK_MANUFACTURER_TABLE = 10,
        CHUNK_TYPE_COUNTS = 11,
        CHUNK_HEADER = 12,
        CHUNK_NONE = 14,
    };

    CPackedWriter() = default;
    CPackedWriter(const CPackedWriter&) = delete;
    CPackedWriter& operator=(const CPackedWriter&) = delete;

    // Builds the image of the document's current catalogue in its m_buffer. On false a message
    // box has said why and the buffer is empty. A catalogue whose lower bound
    // (PackedSizeLowerBound) exceeds the limit is refused before planning, with the same
    // message as one that does not fit; GetNeededBytes is then 0.
    bool Pack(CQuentorixDoc* pDoc);
    // The same for any catalogue, with the two header bytes the document would supply. Plans
    // every catalogue that passes the checks, so that GetNeededBytes is exact.
    bool Pack(const core::Catalogue& catalogue, int halfWindow, int selectedManufacturer,
              CByteBuffer& out);

    // The catalogue of the last successful Pack as read back from its image (which Pack checks
    // completely, as a file from outside); null after a failed one.
    std::unique_ptr<PackedCatalogue> TakeReadBack() { return std::move(m_readBack); }

    // Bytes of all chunks, header included and trailer excluded, of the last successful Pack;
    // 0 otherwise.
    int GetChunkTotal() const { return m_nTotal; }
    // Bytes the chunks of the last Pack took, or would have taken when they exceeded the
    // limit; 0 when the catalogue was refused before layout.
    int GetNeededBytes() const { return m_nNeeded; }

  private:
    struct Chunk {
        int kind = CHUNK_NONE;
        int size = 0;
        int offset = -1;
        int base = 0;
        const void* data = nullptr;
        // A merged position run the writer made itself; data then points into it.
        std::unique_ptr<std::uint16_t[]> owned;
    };
    struct SizeEntry {
        const core::ValveSize* size = nullptr;
        int nameChunk = 0;
        int positionsChunk = 0;
        int positionsStart = 0;
        int kvChunk = 0;
    };
    struct TypeEntry {
        const core::ValveType* type = nullptr;
        int nameChunk = 0;
        int shortNameChunk = 0;
        int sizeTableChunk = 0;
        SizeEntry* sizes = nullptr;
    };
    struct ManufacturerEntry {
        const core::Manufacturer* manufacturer = nullptr;
        int nameChunk = 0;
        int typeTableChunk = 0;
        TypeEntry* types = nullptr;
    };

    // Arrays shared by prefix, found through their index until it proposes a chunk the values
    // refute; from then on by the linear search over every chunk of the kind.
    struct PrefixSharing {
        PrefixChunkIndex index;
        bool linear = false;
    };

    const char* CheckCatalogue(int* pTypes, int* pSizes) const;
    void ExpectLengths();
    void Plan();
    int AppendChunk(int kind, int size, const void* data);
    int AddString(const char* text, int kind);
    int AddKvU16(const std::uint16_t* values, int n);
    int AddKvFloat(const float* values, int n);
    template <typename T>
    int AddKvArray(int kind, const T* values, int n);
    int AddSizeTable(const SizeEntry* entries, int n);
    int AddPositions(const std::uint16_t* src, int n, int* pStart);
    bool ShareRun(int chunk, const std::uint16_t* src, int n, int* pStart);
    // Looks the array up in its index: the first chunk it shares with, -1 for none, or -2
    // when the index cannot tell and the linear search must.
    template <typename T, typename Same>
    int FindByIndex(PrefixSharing& sharing, int kind, int width, const T* values, int n, Same same);
    bool LayOut();
    int OffsetOf(int chunk) const;
    void Emit(CByteBuffer& out) const;
    void Release();

    core::Catalogue m_catalogue{};
    int m_nHalfWindow = 0;
    int m_nSelected = 0;
    std::vector<Chunk> m_chunks;
    int m_nTypeCountChunk = 0;
    std::vector<SizeEntry> m_sizeEntries;
    std::vector<TypeEntry> m_typeEntries;
    std::vector<ManufacturerEntry> m_manufacturerEntries;
    int m_nTotal = 0;
    int m_nNeeded = 0;
    bool m_bRefuseByBound = false;

    std::unordered_map<std::string_view, int> m_nameChunks;
    std::unordered_map<std::string_view, int> m_sizeNameChunks;
    PrefixSharing m_kvU16;
    PrefixSharing m_kvFloat;
    PrefixSharing m_sizeTables;
    RunChunkIndex m_runs;
    std::vector<std::uint64_t> m_codes;
    std::vector<std::uint64_t> m_hashes;
    std::vector<int> m_candidates;
    std::unique_ptr<PackedCatalogue> m_readBack;
};

}  // namespace doc
