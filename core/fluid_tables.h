#pragma once

// The generated property tables (core/generated/fluid_tables.cpp, from data/fluids/): values on
// a uniform grid of temperature (and, for a solution, of mass concentration), row-major by
// concentration. Only core/fluid.cpp reads them.

namespace core {

struct FluidTable {
    int firstTemperatureC;
    int temperatureStep;
    int temperatureCount;
    int firstConcentration;  // percent by mass; 0 with one column for water
    int concentrationStep;
    int concentrationCount;
    const double* density;             // kg/m³
    const double* specificHeat;        // kJ/(kg·K)
    const double* kinematicViscosity;  // mm²/s
    const double* freezingC;           // per concentration; null for water
};

extern const FluidTable kWaterTable;
extern const FluidTable kEthyleneGlycolTable;
extern const FluidTable kPropyleneGlycolTable;

}  // namespace core
