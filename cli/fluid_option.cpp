/*
 * Turns the fluid and flow options into a density and a design flow, and reports them as text
 * lines or JSON. TakeFluid has to run first, because TakeDesignFlow needs the fluid's density and
 * specific heat to convert a heat load. An empty FluidChoice::fluid means that --fluid was not
 * given, and the later functions test it for that. FluidLines and AddFluidJson share the Reynolds
 * helper, so both report the same number.
 */
#include "cli/fluid_option.h"

#include <cmath>

#include "cli/balancing_options.h"
#include "cli/cli_error.h"
#include "core/heat_load.h"
#include "core/number_format.h"

namespace cli {
namespace {

// Empty without a size, and also when no nominal bore can be had from the size's name.
std::optional<double> BoreOf(const SizeRef* ref) {
    return ref != nullptr ? core::NominalBoreMm(ref->pSize->name) : std::nullopt;
}

std::optional<double> Reynolds(const FluidChoice& fluid, const SizeRef* ref, double flowLh) {
    const std::optional<double> bore = BoreOf(ref);
    // Written as !(flowLh > 0.0) so that NaN is turned away along with zero and negative flows.
    if (!fluid.fluid || !bore || !(flowLh > 0.0)) {
        return std::nullopt;
    }
    return core::ReynoldsNumber(flowLh, *bore, fluid.properties.kinematicViscosity);
}

}  // namespace

FluidChoice TakeFluid(const Args& args) {
    FluidChoice choice;
    if (!args.Has("--fluid")) {
        // The fluid stays unset here, so the density is all that later functions learn from this
        // choice.
        choice.density = TakeDensity(args);
        return choice;
    }
    if (args.Has("--density")) {
        throw UsageError("give --fluid or --density, not both");
    }
    const core::ParsedFluid parsed = core::ParseFluid(args.Value("--fluid", ""));
    if (!parsed.ok()) {
        throw UsageError("--fluid " + parsed.error);
    }
    const core::FluidLookup found = core::LookUpFluid(parsed.fluid);
    if (!found.ok()) {
        throw UsageError("--fluid: " + found.error);
    }
    choice.fluid = parsed.fluid;
    choice.properties = found.properties;
    // Copied out of the properties so that callers read one density field, whichever option it
    // came from.
    choice.density = found.properties.density;
    return choice;
}

DesignFlow TakeDesignFlow(const Args& args, core::UnitSystem units, const FluidChoice& fluid) {
    DesignFlow design;
    // Either option alone selects the heat load path, so half a pair is reported as lacking its
    // partner and not as a missing --flow.
    const bool heat = args.Has("--heat") || args.Has("--dt");
    if (!heat) {
        design.flowLh = TakeFlow(args, "--flow", units, core::ZeroIs::kRefused);
        return design;
    }
    if (args.Has("--flow")) {
        throw UsageError("give --flow or --heat with --dt, not both");
    }
    if (!args.Has("--heat") || !args.Has("--dt")) {
        // With only --heat given this reads "option --dt is needed with --heat"; with only --dt
        // the two names change places.
        throw UsageError(std::string("option ") + (args.Has("--heat") ? "--dt" : "--heat") +
                         " is needed with " + (args.Has("--heat") ? "--heat" : "--dt"));
    }
    if (!fluid.fluid) {
        throw UsageError("--heat needs --fluid, whose specific heat turns the load into a flow");
    }
    // One flag picks the units for both parsers, Btu/h with Fahrenheit or watt with kelvin, so the
    // pair cannot mix systems.
    const bool us = units == core::UnitSystem::kUs;
    const core::ParsedQuantity power = core::ParseHeatLoad(
        args.Value("--heat", ""), us ? core::PowerUnit::kBtuPerHour : core::PowerUnit::kWatt);
    if (!power.ok()) {
        throw UsageError("--heat " + power.error);
    }
    const core::ParsedQuantity dt = core::ParseTemperatureDifference(
        args.Value("--dt", ""), us ? core::TemperatureDifferenceUnit::kFahrenheit
                                   : core::TemperatureDifferenceUnit::kKelvin);
    if (!dt.ok()) {
        throw UsageError("--dt " + dt.error);
    }
    // The load and the difference are set together and only on this path. FluidLines and
    // AddFluidJson check heatW alone and then read deltaTK as well.
    design.heatW = power.value;
    design.deltaTK = dt.value;
    const core::ParsedQuantity flow = core::HeatLoadFlow(
        power.value, dt.value, fluid.properties.density, fluid.properties.specificHeat);
    // Both inputs have parsed by now; an error here comes from combining them into a flow.
    if (!flow.ok()) {
        throw UsageError("--heat " + flow.error);
    }
    design.flowLh = flow.value;
    return design;
}

std::string DensityText(const FluidChoice& fluid) {
    std::string text = core::FormatDensity(fluid.density);
    // The source is named only for a density that came from a fluid; one from --density or the
    // default stands alone.
    if (fluid.fluid) {
        text += std::string(" (") + core::FluidSource(fluid.fluid->kind) + ")";
    }
    return text;
}

std::vector<std::pair<std::string, std::string>> FluidLines(const FluidChoice& fluid,
                                                            const DesignFlow* design,
                                                            const SizeRef* ref, double flowLh) {
    std::vector<std::pair<std::string, std::string>> lines;
    // Stands before the fluid check because it depends on the design flow only; design may be null
    // for a caller that has none.
    if (design != nullptr && design->heatW) {
        lines.push_back({"heat load", core::FormatSignificant(*design->heatW, 4) + " W at " +
                                          core::FormatSignificant(*design->deltaTK, 3) + " K"});
    }
    if (!fluid.fluid) {
        return lines;
    }
    lines.push_back({"fluid", core::DescribeFluid(*fluid.fluid)});
    lines.push_back({"specific heat",
                     core::FormatSignificant(fluid.properties.specificHeat, 5) + " kJ/(kg K)"});
    // The two escapes are the UTF-8 bytes of a superscript two. The slash ends the second one, as
    // it is not a hex digit.
    lines.push_back({"viscosity", core::FormatSignificant(fluid.properties.kinematicViscosity, 4) +
                                      " mm\xC2\xB2/s"});
    const std::optional<double> re = Reynolds(fluid, ref, flowLh);
    if (re) {
        // Reading BoreOf without a check is sound here, because Reynolds gives a value only when
        // the bore exists.
        lines.push_back({"Reynolds number", core::FormatFixed(*re, 0) + " in DN" +
                                                core::FormatFixed(*BoreOf(ref), 0)});
        // A number exactly at the limit brings no warning. The text spells the limit out as
        // 10,000, so it has to change along with the constant.
        if (*re < core::kTurbulentReynolds) {
            const bool glycol = fluid.fluid->kind != core::FluidKind::kWater;
            lines.push_back({"warning", std::string("below 10,000 the Kv, measured with water, may "
                                                    "overstate the flow; the maker's ") +
                                            (glycol ? "glycol" : "low-Reynolds") +
                                            " correction applies"});
        }
    }
    return lines;
}

void AppendLines(std::vector<std::pair<std::string, std::string>>& lines,
                 std::vector<std::pair<std::string, std::string>> more) {
    // The parameter is this function's own copy and the loop variable is not const, so the strings
    // can be moved out of it.
    for (auto& line : more) {
        lines.push_back(std::move(line));
    }
}

void AddFluidJson(JsonObject& json, const FluidChoice& fluid, const DesignFlow* design,
                  const SizeRef* ref, double flowLh) {
    // The same conditions as in FluidLines decide which members appear, so text and JSON stay in
    // step.
    if (design != nullptr && design->heatW) {
        json.Number("heat_w", *design->heatW).Number("dt_k", *design->deltaTK);
    }
    if (!fluid.fluid) {
        return;
    }
    const core::Fluid& f = *fluid.fluid;
    const std::optional<double> re = Reynolds(fluid, ref, flowLh);
    // Raw inserts text that is already JSON. Water has no concentration, and the Reynolds number
    // may be unknown; both are then written as null, so the members are present either way.
    json.Raw("fluid", JsonObject()
                          .String("name", core::DescribeFluid(f))
                          .String("kind", core::FluidKindName(f.kind))
                          .Raw("concentration_percent", f.kind == core::FluidKind::kWater
                                                            ? "null"
                                                            : JsonNumber(f.concentrationPercent))
                          .Number("temperature_c", f.temperatureC)
                          .Number("density", fluid.density)
                          .String("density_source", core::FluidSource(f.kind))
                          .Number("specific_heat_kj_kgk", fluid.properties.specificHeat)
                          .Number("kinematic_viscosity_mm2_s", fluid.properties.kinematicViscosity)
                          .Raw("reynolds", re ? JsonNumber(*re) : "null")
                          .Text(2));
}

}  // namespace cli
