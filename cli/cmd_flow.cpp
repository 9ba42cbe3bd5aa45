/*
 * Answers which flow a pressure drop drives through one valve size at one setting, the reverse of
 * the dp command. Size, units, setting, pressure drop and fluid are read in that order, the Kv is
 * evaluated at the setting, and the flow follows from it. The results are laid out twice, as JSON
 * members and as text lines, and WriteSizeAnswer receives both.
 */
#include "cli/balancing_options.h"
#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/size_selection.h"
#include "core/flow.h"
#include "core/kv_eval.h"

namespace cli {
namespace {

int RunFlow(const Args& args) {
    const SizeRef ref = TakeOnlySize(args);
    const core::UnitSystem units = TakeUnitSystem(args);
    const core::Setting setting = TakeSetting(args, ref);
    // No pressure drop drives no flow: a valid, if dull, answer.
    const double dp = TakePressureDrop(args, "--dp", units, core::ZeroIs::kAllowed);
    const FluidChoice fluid = TakeFluid(args);
    const double density = fluid.density;
    // The dp command evaluates the Kv with the same arguments, setting.node and kHalfWindow. Keep
    // the two alike, or a flow worked out here will not lead back to its pressure drop there.
    const double kv = core::GetKv(ref.pSize, setting.node, core::kHalfWindow);
    // A Kv of 0 needs no refusal here as it does in dp, because the flow is proportional to the Kv
    // and a closed valve simply passes nothing. For water, Kv 1.0 at 25 kPa gives about the root
    // of 0.25, so 0.5 m3/h or 500 l/h.
    const double flow = core::FlowFromKv(kv, dp, density);

    JsonObject json;
    json.SizeNames(ref)
        .Number("density", density)
        .Raw("setting", core::FormatSetting(setting))
        .Number("kv", kv)
        .Number("cv", core::CvFromKv(kv))
        .Number("dp_kpa", dp)
        .Number("flow_lh", flow);
    // The null pointer stands where dp passes its design flow: here the flow is the result, and
    // none was entered.
    AddFluidJson(json, fluid, nullptr, &ref, flow);
    std::vector<std::pair<std::string, std::string>> lines = {
        {"setting", core::FormatSetting(setting)},
        {"Kv", FormatKvCv(ref.pSize, kv)},
        {"\xCE\x94p", FormatPressureDrop(dp, units)},
        {"density", DensityText(fluid)},
        {"flow", FormatFlow(flow, units)},
    };
    AppendLines(lines, FluidLines(fluid, nullptr, &ref, flow));
    WriteSizeAnswer(args, ref, json, lines);
    return kExitOk;
}

}  // namespace

extern const Command kFlowCommand;
const Command kFlowCommand{
    "flow",
    "the flow through a size at a setting and a pressure drop",
    std::string(
        "Usage: quentorix-cli flow MANUFACTURER TYPE SIZE --setting POS --dp DP [OPTIONS]\n"
        "       quentorix-cli flow --index M,T,S --setting POS --dp DP [OPTIONS]\n"
        "\n"
        "Prints the Kv (and Cv) of the size at the setting and the flow that the pressure drop\n"
        "drives through it: what passes at the \xCE\x94p the instrument reads.\n"
        "\n"
        "  --index M,T,S   the size by 0-based indices instead of names\n"
        "  --setting POS   the setting position, between the first and last table position\n"
        "  --dp DP         the pressure drop: a number with an optional unit (kPa, Pa, mbar,\n"
        "                  bar, psi, mH2O, ftH2O), such as 10, 10kPa or 1.45psi\n")
        .append(kFluidAndUnitsHelp)
        .append("  --json          one JSON object {manufacturer, type, size, values, source, "
                "density,\n"
                "                  setting, kv, cv, dp_kpa, flow_lh}, always in l/h and kPa, each "
                "number\n"
                "                  the shortest decimal that reads back as the same\n"),
    {{"--index", true},
     {"--setting", true},
     {"--dp", true},
     {"--density", true},
     {"--fluid", true},
     {"--units", true},
     {"--json", false}},
    RunFlow,
};

}  // namespace cli
