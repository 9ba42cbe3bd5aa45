/*
 * Turns a heat load into a design flow by dividing it by the heat each kilogram carries, and
 * refuses flows above the program's limit.
 */
#include "core/heat_load.h"

#include "core/number_format.h"

namespace core {

double FlowFromHeatLoad(double powerW, double deltaTK, double density, double specificHeat) {
    constexpr double kLitreHoursPerCubicMetreSecond = 1000.0 * 3600.0;
    // The factor 1000 turns kJ into J: 1000 W at 20 K with 4.18 kJ/(kg·K) gives about 0.012 kg/s,
    // or 43 l/h at 1000 kg/m³.
    const double massFlow = powerW / (specificHeat * 1000.0 * deltaTK);  // kg/s
    return massFlow / density * kLitreHoursPerCubicMetreSecond;
}

ParsedQuantity HeatLoadFlow(double powerW, double deltaTK, double density, double specificHeat) {
    ParsedQuantity result;
    result.value = FlowFromHeatLoad(powerW, deltaTK, density, specificHeat);
    // Written negated so that a NaN flow is refused too.
    if (!(result.value <= kMaxFlowLh)) {
        result.error = std::string("the heat load's flow is above the largest flow, ")
                           .append(FormatShortest(kMaxFlowLh))
                           .append(" l/h");
    }
    return result;
}

}  // namespace core
