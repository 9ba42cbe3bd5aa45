#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/catalogue.h"

namespace doc {

class PackedCatalogue;

// Longest names, in Windows-1252 bytes, that valve data may give. The packed file would carry
// any length, but the tree, the chart's title lines and the table's header are sized for names
// like the built-in ones (at most 10 bytes); these leave ample room for real data sheets.
inline constexpr int kMaxManufacturerNameBytes = 63;
inline constexpr int kMaxTypeNameBytes = 63;
// A short name defaults to the long name, so it must be able to hold one.
inline constexpr int kMaxShortNameBytes = kMaxTypeNameBytes;
inline constexpr int kMaxSizeNameBytes = 31;

// What a size carries besides its records, kept only so that a CSV file reads back as written.
struct SizeNotes {
    std::string values;                // "given", "illustrative" or empty
    std::vector<std::string> sources;  // UTF-8, one per table point, or empty when none was given
};

// A catalogue as plain values, the way readers collect it before any record exists. Names are
// Windows-1252 bytes; a type name's arrow is the byte 0xAD.
struct SizeData {
    std::string name;
    std::vector<std::uint16_t> positions;  // hundredths, strictly ascending, at least one
    int kvFormat = 0;                      // 0..4
    std::vector<std::uint16_t> kvStored;   // kvFormat 1..4: one per position
    std::vector<float> kvFloat;            // kvFormat 0: one per position
    SizeNotes notes;
};
struct TypeData {
    std::string name;
    std::string shortName;
    std::vector<SizeData> sizes;
};
struct ManufacturerData {
    std::string name;
    std::vector<TypeData> types;
};
using CatalogueData = std::vector<ManufacturerData>;

// A catalogue that owns its records and everything they point to, built from checked values.
// Equal strings, equal position and Kv arrays and equal size lists are stored once, as in the
// built-in catalogue, so a copy takes about as much memory as the original. Nothing changes
// after construction; destroying the object releases everything.
class OwnedCatalogue {
  public:
    OwnedCatalogue(const OwnedCatalogue&) = delete;
    OwnedCatalogue& operator=(const OwnedCatalogue&) = delete;
    ~OwnedCatalogue();

    const core::Catalogue& View() const { return m_view; }

    // The notes of size s of type t of manufacturer m; null when the indices lie outside.
    const SizeNotes* Notes(int m, int t, int s) const;

    // Builds the records from values the caller has checked: every count within one byte and
    // at least 1, every array as long as its size's positions, kvFormat 0..4.
    static std::unique_ptr<OwnedCatalogue> Build(CatalogueData data);
    // Takes over a catalogue the packed reader decoded, without a copy (which would double the
    // memory a small file with shared tables may take); it has no notes.
    static std::unique_ptr<OwnedCatalogue> Adopt(std::unique_ptr<PackedCatalogue> decoded);

  private:
    OwnedCatalogue();

    core::Catalogue m_view{};
    std::unique_ptr<core::Manufacturer[]> m_manufacturers;
    std::unique_ptr<std::int32_t[]> m_typeCounts;
    std::unique_ptr<core::ValveType[]> m_types;
    std::unique_ptr<core::ValveSize[]> m_sizes;
    std::vector<std::unique_ptr<char[]>> m_strings;
    std::vector<std::unique_ptr<std::uint16_t[]>> m_u16Arrays;
    std::vector<std::unique_ptr<float[]>> m_floatArrays;
    // Notes in tree order, and where each manufacturer's and each type's first entry lies.
    std::vector<SizeNotes> m_notes;
    std::vector<int> m_firstTypeOfManufacturer;
    std::vector<int> m_firstNoteOfType;
    std::unique_ptr<PackedCatalogue> m_adopted;
};

// The values of a catalogue's records, without notes: what Build needs to copy it.
CatalogueData CatalogueDataOf(const core::Catalogue& catalogue);

// A copy of any well-formed catalogue (the built-in one, or one the packed reader decoded).
std::unique_ptr<OwnedCatalogue> CopyCatalogue(const core::Catalogue& catalogue);

}  // namespace doc
