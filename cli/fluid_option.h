#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/args.h"
#include "cli/size_selection.h"
#include "core/fluid.h"
#include "core/units.h"

// The fluid of the balancing commands, --fluid water@70C in place of --density, and the design
// flow given as a heat load, --heat 2.5kW --dt 20K in place of --flow.

namespace cli {

class JsonObject;

struct FluidChoice {
    double density = core::kWaterDensity;
    // Set when --fluid was given, with what the tables give for it.
    std::optional<core::Fluid> fluid;
    core::FluidProperties properties;
};

// --fluid or --density (not both), 1000 kg/m³ without either. A fluid outside the tables is a
// usage error with their range.
FluidChoice TakeFluid(const Args& args);

// The design flow from --flow, or from --heat and --dt through the fluid's density and specific
// heat (which needs --fluid); exactly one of the two ways.
struct DesignFlow {
    double flowLh = 0.0;
    std::optional<double> heatW;
    std::optional<double> deltaTK;
};
DesignFlow TakeDesignFlow(const Args& args, core::UnitSystem units, const FluidChoice& fluid);

// The density line's value: the density, with its source when a fluid gave it.
std::string DensityText(const FluidChoice& fluid);

// Lines after a command's own, when --fluid or --heat was given: the fluid, its viscosity and
// the Reynolds number of the flow in the size's nominal bore, with a warning below turbulence,
// and the heat load. Nothing otherwise, so that answers without them stay as they were.
std::vector<std::pair<std::string, std::string>> FluidLines(const FluidChoice& fluid,
                                                            const DesignFlow* design,
                                                            const SizeRef* ref, double flowLh);

// Appends more to lines.
void AppendLines(std::vector<std::pair<std::string, std::string>>& lines,
                 std::vector<std::pair<std::string, std::string>> more);

// The same as JSON members: "fluid" {name, kind, concentration_percent, temperature_c, density,
// density_source, specific_heat_kj_kgk, kinematic_viscosity_mm2_s, reynolds}, "heat_w", "dt_k".
void AddFluidJson(JsonObject& json, const FluidChoice& fluid, const DesignFlow* design,
                  const SizeRef* ref, double flowLh);

}  // namespace cli
