/*
 * Works out which setting brings a measured valve to its design flow. The handler reads the size,
 * units, reading, fluid and design flow from the arguments, turns the setting made into a Kv, and
 * leaves the calculation to core::CorrectSetting. The result is then laid out twice, as a JSON
 * object in fixed units and as text lines in the chosen units, and WriteSizeAnswer receives both.
 * Optional results that are absent become null in the JSON and are left out of the text.
 */
#include "cli/balancing_options.h"
#include "cli/catalogue_listing.h"
#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/fluid_option.h"
#include "cli/output.h"
#include "cli/size_selection.h"
#include "core/correction.h"
#include "core/kv_eval.h"

namespace cli {
namespace {

int RunCorrect(const Args& args) {
    const SizeRef ref = TakeOnlySize(args);
    // Read before the pressures and the flow, whose parsers need the unit system.
    const core::UnitSystem units = TakeUnitSystem(args);
    const core::Setting setting = TakeSetting(args, ref);
    // Zero is refused because flow goes with the square root of the pressure drop: a zero reading
    // would mean no flow, and no Kv for the design flow could be worked out from it.
    const double dp = TakePressureDrop(args, "--dp", units, core::ZeroIs::kRefused);
    // Left empty without --closed-dp, which is how CorrectSetting can tell a missing measurement
    // from a number; the answer is then an estimate at constant pressure drop.
    std::optional<double> closed;
    if (args.Has("--closed-dp")) {
        closed = TakePressureDrop(args, "--closed-dp", units, core::ZeroIs::kRefused);
    }
    // The fluid comes before the design flow, since a flow given as a heat load can only be worked
    // out with the fluid known.
    const FluidChoice fluid = TakeFluid(args);
    const DesignFlow design = TakeDesignFlow(args, units, fluid);
    // This is the Kv at the setting made, not the corrected one; together with dp it forms the
    // reading.
    const double kv = core::GetKv(ref.pSize, setting.node, core::kHalfWindow);
    const core::Correction c =
        core::CorrectSetting(ref.pSize, {kv, dp, closed}, design.flowLh, fluid.density);
    // Only refused input ends here, with status 2, such as a closed pressure drop not above the
    // open one. A design flow that no setting reaches passes on and is told through the kind and
    // the reason.
    if (!c.ok()) {
        throw UsageError(c.error);
    }

    // Writes null instead of dropping the key, so a reader finds the correction's keys in each
    // answer.
    const auto optional = [](const std::optional<double>& v) {
        return v ? JsonNumber(*v) : std::string("null");
    };
    // The numbers stay in kPa and l/h whatever --units says, as the key names tell. Raw puts in
    // text that must already be valid JSON, so the reason is quoted with JsonString first while
    // null goes in bare.
    JsonObject json;
    json.SizeNames(ref)
        .Number("density", fluid.density)
        .Raw("setting", core::FormatSetting(setting))
        .Number("dp_kpa", dp)
        .Raw("closed_dp_kpa", optional(closed))
        .Number("flow_lh", design.flowLh)
        .Number("measured_flow_lh", c.measuredFlowLh)
        .Raw("kv_corrected", optional(c.kvCorrected))
        .Raw("setting_corrected", c.settingCorrected ? JsonSetting(*c.settingCorrected) : "null")
        .Raw("flow_predicted_lh", optional(c.flowPredictedLh))
        .String("correction", core::CorrectionKindName(c.kind))
        .Raw("reason", c.reason.empty() ? "null" : JsonString(c.reason));
    AddFluidJson(json, fluid, &design, &ref, design.flowLh);

    // The bytes CE 94 are the Greek capital delta in UTF-8. A hex escape runs on over any hex
    // digits that follow, so a letter from a to f straight after it would need a split literal; p
    // ends it.
    std::vector<std::pair<std::string, std::string>> lines = {
        {"setting", core::FormatSetting(setting)},
        {"Kv", FormatKvCv(ref.pSize, kv)},
        {"\xCE\x94p", FormatPressureDrop(dp, units)},
    };
    if (closed) {
        lines.push_back({"closed \xCE\x94p", FormatPressureDrop(*closed, units)});
    }
    lines.push_back({"density", DensityText(fluid)});
    lines.push_back({"design flow", FormatFlow(design.flowLh, units)});
    lines.push_back({"measured flow", FormatFlow(c.measuredFlowLh, units)});
    lines.push_back({"correction", core::CorrectionKindName(c.kind)});
    // Each optional is tested by itself before it is dereferenced, because reading an empty one is
    // undefined behaviour.
    if (c.dpAtDesignKpa) {
        lines.push_back({"\xCE\x94p at design flow", FormatPressureDrop(*c.dpAtDesignKpa, units)});
    }
    if (c.kvCorrected) {
        lines.push_back({"Kv corrected", FormatKvCv(ref.pSize, *c.kvCorrected)});
    }
    if (c.settingCorrected) {
        lines.push_back(
            {"setting corrected", FormatHandwheelSetting(ref.pSize, *c.settingCorrected)});
    }
    if (c.flowPredictedLh) {
        lines.push_back({"flow predicted", FormatFlow(*c.flowPredictedLh, units)});
    }
    if (!c.reason.empty()) {
        lines.push_back({"note", c.reason});
    }
    // Takes the same arguments as AddFluidJson, so both forms describe the fluid at the design
    // flow, not at the measured one.
    AppendLines(lines, FluidLines(fluid, &design, &ref, design.flowLh));
    WriteSizeAnswer(args, ref, json, lines);
    // An unreachable design flow also ends with status 0, since it counts as an answer.
    return kExitOk;
}

}  // namespace

extern const Command kCorrectCommand;
// The help is joined at run time because kFluidAndUnitsHelp is a named constant, and only
// neighbouring literals are joined by the compiler. The members after the handler are not given
// and take their defaults.
const Command kCorrectCommand{
    "correct",
    "the setting that brings a measured valve to its design flow",
    std::string(
        "Usage: quentorix-cli correct MANUFACTURER TYPE SIZE --setting POS --dp DP\n"
        "                             [--closed-dp H] --flow Q [OPTIONS]\n"
        "       quentorix-cli correct --index M,T,S --setting POS --dp DP [--closed-dp H]\n"
        "                             --flow Q [OPTIONS]\n"
        "\n"
        "From a reading (the setting made and the pressure drop measured across the valve there)\n"
        "prints the flow measured and the setting, rounded to the handwheel, that gives the\n"
        "design flow. With --closed-dp, the pressure drop measured across the closed valve (the\n"
        "whole pressure the circuit makes available), the valve is taken in series with the rest\n"
        "of its circuit and the setting is computed from that model, with the flow predicted at\n"
        "it. Without it the setting is an estimate at a constant pressure drop, which understates\n"
        "the change the valve needs: re-measure after setting. When no setting reaches the design\n"
        "flow, the answer says so (unreachable) with the flow the end of the range gives; that is\n"
        "an answer, not an error. A closed pressure drop not above the open one is refused.\n"
        "\n"
        "  --index M,T,S   the size by 0-based indices instead of names\n"
        "  --setting POS   the setting made, between the first and last table position\n"
        "  --dp DP         the pressure drop measured across the valve: a number with an optional\n"
        "                  unit (kPa, Pa, mbar, bar, psi, mH2O, ftH2O), such as 8 or 8kPa\n"
        "  --closed-dp H   the pressure drop measured across the closed valve, in the same units\n"
        "  --flow Q        the design flow: a number with an optional unit (l/h, l/s, l/min,\n"
        "                  m3/h, gpm), such as 360 or 0.36m3/h\n"
        "  --heat P --dt T the design flow as a heat load (W, kW, BTU/h) and a temperature\n"
        "                  difference (K, F) instead of --flow; needs --fluid\n")
        .append(kFluidAndUnitsHelp)
        .append("  --json          one JSON object {manufacturer, type, size, values, source, "
                "density,\n"
                "                  setting, dp_kpa,\n"
                "                  closed_dp_kpa, flow_lh, measured_flow_lh, kv_corrected,\n"
                "                  setting_corrected, flow_predicted_lh, correction, reason}, "
                "always in\n"
                "                  l/h and kPa; correction is computed, estimate or unreachable\n"),
    {{"--index", true},
     {"--setting", true},
     {"--dp", true},
     {"--closed-dp", true},
     {"--flow", true},
     {"--heat", true},
     {"--dt", true},
     {"--density", true},
     {"--fluid", true},
     {"--units", true},
     {"--json", false}},
    RunCorrect,
};

}  // namespace cli
