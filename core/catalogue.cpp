#include "core/catalogue.h"

namespace core {

const int KvDivisor[5] = {0, 1, 10, 100, 1000};

double GetPointKv(const ValveSize* size, int i) {
    const int divisor = KvDivisor[size->kvFormat];
    if (divisor != 0) {
        return static_cast<double>(KvU16(size)[i]) / divisor;
    }
    return KvFloat(size)[i];
}

}  // namespace core
