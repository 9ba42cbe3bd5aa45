/*
 * Answers which pressure drop a flow makes through one valve size at one setting. The size, unit
 * system and setting are read first, then the flow, either directly or as a heat load with a
 * temperature difference. The Kv at the setting turns that flow into the pressure drop. The same
 * computed values fill a JSON object and a list of text lines, and both go to WriteSizeAnswer.
 */
#include "cli/balancing_options.h"
#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/size_selection.h"
#include "core/flow.h"
#include "core/kv_eval.h"

namespace cli {
namespace {

int RunDp(const Args& args) {
    const SizeRef ref = TakeOnlySize(args);
    const core::UnitSystem units = TakeUnitSystem(args);
    const core::Setting setting = TakeSetting(args, ref);
    // No flow makes no pressure drop.
    const bool heat = args.Has("--heat") || args.Has("--dt");
    // design is handed on by address in both cases below; with --flow, its flowLh is the one
    // member set here.
    DesignFlow design;
    FluidChoice fluid;
    if (heat) {
        // The heat form needs the fluid before the flow, because TakeDesignFlow takes it as an
        // argument. The direct form has no such dependency.
        fluid = TakeFluid(args);
        design = TakeDesignFlow(args, units, fluid);
    } else {
        design.flowLh = TakeFlow(args, "--flow", units, core::ZeroIs::kAllowed);
        fluid = TakeFluid(args);
    }
    const double flow = design.flowLh;
    const double density = fluid.density;
    const double kv = core::GetKv(ref.pSize, setting.node, core::kHalfWindow);
    // No finite pressure drop pushes a flow through a Kv of zero, so this case must end before
    // PressureDropFromFlow. A flow of 0 goes on even at Kv 0.
    if (kv <= 0.0 && flow > 0.0) {
        throw UsageError("--setting " + core::FormatSetting(setting) + ": " + DescribeSize(ref) +
                         " is closed there (Kv " + FormatFixed(kv, core::GetKvDecimals(ref.pSize)) +
                         "), so no flow passes");
    }
    // By the definition of Kv (m3/h at 1 bar), 300 l/h of water through Kv 1.0 needs about 0.3
    // squared, 0.09 bar or 9 kPa.
    const double dp = core::PressureDropFromFlow(kv, flow, density);

    JsonObject json;
    json.SizeNames(ref)
        .Number("density", density)
        .Raw("setting", core::FormatSetting(setting))
        .Number("kv", kv)
        .Number("flow_lh", flow)
        .Number("dp_kpa", dp);
    AddFluidJson(json, fluid, &design, &ref, flow);
    std::vector<std::pair<std::string, std::string>> lines = {
        {"setting", core::FormatSetting(setting)},
        {"Kv", FormatKvCv(ref.pSize, kv)},
        {"flow", FormatFlow(flow, units)},
        {"density", DensityText(fluid)},
        {"\xCE\x94p", FormatPressureDrop(dp, units)},
    };
    AppendLines(lines, FluidLines(fluid, &design, &ref, flow));
    WriteSizeAnswer(args, ref, json, lines);
    return kExitOk;
}

}  // namespace

// A const at namespace scope has internal linkage by default; declaring it extern first lets other
// files refer to the definition below.
extern const Command kDpCommand;
const Command kDpCommand{
    "dp",
    "the pressure drop a flow makes through a size at a setting",
    std::string(
        "Usage: quentorix-cli dp MANUFACTURER TYPE SIZE --setting POS --flow Q [OPTIONS]\n"
        "       quentorix-cli dp --index M,T,S --setting POS --flow Q [OPTIONS]\n"
        "\n"
        "Prints the Kv (and Cv) of the size at the setting and the pressure drop that the flow\n"
        "makes through it: the \xCE\x94p to read on the instrument for the design flow.\n"
        "\n"
        "  --index M,T,S   the size by 0-based indices instead of names\n"
        "  --setting POS   the setting position, between the first and last table position\n"
        "  --flow Q        the flow: a number with an optional unit (l/h, l/s, l/min, m3/h,\n"
        "                  gpm), such as 300, 300l/h or 0.3m3/h\n"
        "  --heat P --dt T the flow as a heat load (W, kW, BTU/h) and a temperature difference\n"
        "                  (K, F) instead of --flow; needs --fluid\n")
        .append(kFluidAndUnitsHelp)
        .append(
            "  --json          one JSON object {manufacturer, type, size, values, source, "
            "density,\n"
            "                  setting, kv, flow_lh, dp_kpa}, always in l/h and kPa, each number\n"
            "                  the shortest decimal that reads back as the same\n"),
    {{"--index", true},
     {"--setting", true},
     {"--flow", true},
     {"--heat", true},
     {"--dt", true},
     {"--density", true},
     {"--fluid", true},
     {"--units", true},
     {"--json", false}},
    RunDp,
};

}  // namespace cli
