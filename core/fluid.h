#pragma once

#include <optional>
#include <string>
#include <string_view>

// The fluid in a system: water, or ethylene or propylene glycol in water at a mass concentration,
// at a temperature. Its properties come from the tables in data/fluids/ (water from IAPWS-95 at
// 0.3 MPa, the glycols from Melinder's correlations), interpolated linearly.

namespace core {

enum class FluidKind { kWater, kEthyleneGlycol, kPropyleneGlycol };

struct Fluid {
    FluidKind kind = FluidKind::kWater;
    double concentrationPercent = 0.0;  // by mass; 0 for water
    double temperatureC = 20.0;
};

struct FluidProperties {
    double density = 0.0;             // kg/m³
    double specificHeat = 0.0;        // kJ/(kg·K)
    double kinematicViscosity = 0.0;  // mm²/s
};

// The concentrations the glycol tables cover, in percent by mass.
constexpr double kMinGlycolPercent = 10.0;
constexpr double kMaxGlycolPercent = 60.0;

struct FluidLookup {
    FluidProperties properties;
    // Empty when the fluid is in the tables; otherwise one sentence with their range (the
    // temperatures, the concentrations or the mixture's freezing point).
    std::string error;
    bool ok() const { return error.empty(); }
};

// The fluid's properties. Allocates nothing unless it refuses.
FluidLookup LookUpFluid(const Fluid& fluid);

// "water", "eg", "pg" as the command line and the project file name the kinds.
const char* FluidKindName(FluidKind kind);
std::optional<FluidKind> FluidKindFromName(std::string_view name);

// "water at 70 °C", "ethylene glycol 30 % at 0 °C", in UTF-8.
std::string DescribeFluid(const Fluid& fluid);
// Where the density comes from: "IAPWS-95 at 0.3 MPa" or "Melinder (2010)".
const char* FluidSource(FluidKind kind);

// The fluid as ParseFluid reads it: "water@70C", "eg30@0C", "pg40@-5C".
std::string FluidText(const Fluid& fluid);

// A fluid written as water@70C, eg30@0C or pg40@-5C (temperature in C, °C, F or °F). On
// failure error holds one sentence starting with the text in quotes.
struct ParsedFluid {
    Fluid fluid;
    std::string error;
    bool ok() const { return error.empty(); }
};
ParsedFluid ParseFluid(std::string_view text);

// The Reynolds number of a flow in a bore: v·D/ν with v the mean velocity. Requires
// boreMm > 0 and kinematicViscosity > 0.
double ReynoldsNumber(double flowLh, double boreMm, double kinematicViscosity);

// Below this the flow is not fully turbulent, and a Kv measured with water may overstate it.
constexpr double kTurbulentReynolds = 10000.0;

// The nominal bore in mm of a size whose name is a DN ("15", "DN15"); none for other names
// ("15/14", "65-2").
std::optional<double> NominalBoreMm(std::string_view sizeName);

}  // namespace core
