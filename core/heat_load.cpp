#include "core/heat_load.h"

namespace core {

double FlowFromHeatLoad(double powerW, double deltaTK, double density, double specificHeat) {
    constexpr double kLitreHoursPerCubicMetreSecond = 1000.0 * 3600.0;
    const double massFlow = powerW / (specificHeat * 1000.0 * deltaTK);  // kg/s
    return massFlow / density * kLitreHoursPerCubicMetreSecond;
}

}  // namespace core
