/*
 * Reads Kv values from either storage form and puts the arrow into type names.
 */
#include "core/catalogue.h"

namespace core {

const int KvDivisor[5] = {0, 1, 10, 100, 1000};

double GetPointKv(const ValveSize* size, int i) {
    const int divisor = KvDivisor[size->kvFormat];
    if (divisor != 0) {
        // With kvFormat 3 the divisor is 100, so a stored 257 gives 2.57.
        return static_cast<double>(KvU16(size)[i]) / divisor;
    }
    return KvFloat(size)[i];
}

std::string TypeNameWithArrow(const char* name, char chArrow) {
    std::string shown(name);
    // Searches for the single Windows-1252 byte, so the name must not be UTF-8 yet.
    const std::size_t hyphen = shown.find('\xAD');
    if (hyphen != std::string::npos) {
        shown.replace(hyphen, 1, std::string{chArrow, '>'});
    }
    return shown;
}

}  // namespace core
