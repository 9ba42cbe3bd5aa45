#pragma once

#include <cstdint>
#include <string>

namespace core {

// The valve catalogue: plain records joined by pointers and counts. Records are never written
// after they are built, and the built-in ones share arrays freely.
//
// Strings are NUL-terminated Windows-1252 bytes. A type name may hold one soft hyphen (0xAD)
// that marks an arrow between two port letters.

struct ValveSize {
    const char* name;                // without the "DN" prefix: "15", "15/14", "65-2"
    const std::uint16_t* positions;  // pointCount setting positions in hundredths, ascending
    const void* kv;                  // pointCount uint16_t (kvFormat 1..4) or float (kvFormat 0)
    std::int32_t pointCount;         // at least 1
    std::int32_t kvFormat;           // 0..4, index into KvDivisor
};

struct ValveType {
    const char* name;        // long name, shown everywhere
    const char* shortName;   // carried by the packed file, shown nowhere
    const ValveSize* sizes;  // first of sizeCount contiguous sizes
    std::int32_t sizeCount;
};

struct Manufacturer {
    const char* name;
    const ValveType* types;         // first of *typeCount contiguous types
    const std::int32_t* typeCount;  // the count lives outside the record
};

struct Catalogue {
    const Manufacturer* manufacturers;
    std::int32_t count;  // 0 is a valid, empty catalogue
};

// Divisor of the stored 16-bit Kv values by kvFormat; 0 marks float storage.
extern const int KvDivisor[5];

// The catalogue compiled into the program: 17 manufacturers, 68 types, 529 sizes.
extern const Catalogue BuiltInCatalogue;

// Kv of table point i (0 <= i < pointCount), the stored value divided in double precision.
// A type's long name as shown: its soft hyphen becomes chArrow followed by '>' ("A->B" in
// the tree, the table and the tool, an en dash in the chart's title).
std::string TypeNameWithArrow(const char* name, char chArrow);

double GetPointKv(const ValveSize* size, int i);

inline const std::uint16_t* KvU16(const ValveSize* size) {
    return static_cast<const std::uint16_t*>(size->kv);
}
inline const float* KvFloat(const ValveSize* size) {
    return static_cast<const float*>(size->kv);
}

}  // namespace core
