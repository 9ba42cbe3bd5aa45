#pragma once

#include "core/units.h"

// A design flow from the heat load a terminal unit carries: q = P / (ρ · c_p · ΔT).

namespace core {

// The flow in l/h that carries powerW at a temperature difference of deltaTK, for a fluid of
// the density (kg/m³) and specific heat (kJ/(kg·K)). Requires every argument > 0.
double FlowFromHeatLoad(double powerW, double deltaTK, double density, double specificHeat);

// The same flow, held to the limit a typed flow is held to: a load so large (or a difference
// so small) that its flow is above kMaxFlowLh is refused with that limit in the message.
ParsedQuantity HeatLoadFlow(double powerW, double deltaTK, double density, double specificHeat);

}  // namespace core
