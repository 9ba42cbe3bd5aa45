/*
 * Finds the settings at which one size gives the Kv a design flow needs, and reports them as
 * aligned text or as a JSON object. RunSetting resolves the size and the design point, calls
 * core::ProposeSetting once and passes the result to one of two writers, which do no solving of
 * their own. Both writers split on found(): with a setting they show the proposal and the values
 * at its rounded form, without one they give the reason from core::NoSettingReason.
 */
#include "cli/balancing_options.h"
#include "cli/catalogue_listing.h"
#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "cli/size_selection.h"
#include "core/flow.h"
#include "core/setting_solver.h"

namespace cli {
namespace {

// Keeps the same fields whether or not a setting exists, so a reader can rely on the keys and test
// for null. Flow and pressure drop are written as held in the design point, in l/h and kPa,
// whatever units were chosen for the text.
std::string SettingJson(const SizeRef& ref, const DesignPoint& d, const core::SettingProposal& p) {
    const double flow = d.flowLh;
    const double dp = d.dpKpa;
    const double density = d.density;
    std::string settings = "[";
    for (std::size_t i = 0; i < p.crossings.settings.size(); ++i) {
        // Several crossings are joined with commas; with none the loop adds nothing and the field
        // is an empty array, not null.
        settings += (i ? ", " : "") + JsonSetting(p.crossings.settings[i]);
    }
    settings += "]";
    const bool found = p.found();
    // The values at the rounded setting mean something only when a setting was found. They go in
    // through Raw because null has to stand unquoted in place of a number.
    const auto ifFound = [&](double value) { return found ? JsonNumber(value) : "null"; };
    // Worked out in either case but written only when no setting was found.
    const std::string reason = core::NoSettingReason(ref.pSize, p.crossings, p.kvRequired);
    JsonObject json;
    json.SizeNames(ref)
        .Number("density", density)
        .Number("flow_lh", flow)
        .Number("dp_kpa", dp)
        .Number("kv_required", p.kvRequired)
        .Number("cv_required", core::CvFromKv(p.kvRequired))
        .Raw("settings", settings)
        .Raw("proposal", found ? JsonSetting(p.proposal) : "null")
        .Raw("proposal_rounded", found ? JsonSetting(p.proposalRounded) : "null")
        .Raw("kv_at_rounded", ifFound(p.kvAtRounded))
        .Raw("flow_lh_at_rounded", ifFound(p.flowLhAtRounded))
        .Raw("deviation_percent", ifFound(p.deviationPercent))
        .Raw("reason", found ? "null" : JsonString(reason));
    // Comes last so that the fluid's fields follow the fixed ones.
    AddFluidJson(json, d.fluid, &d.design, &ref, flow);
    return json.Text() + "\n";
}

std::string SettingText(const SizeRef& ref, const DesignPoint& d, const core::SettingProposal& p) {
    const core::ValveSize* size = ref.pSize;
    const double flow = d.flowLh;
    const double dp = d.dpKpa;
    const core::UnitSystem units = d.units;
    std::vector<std::pair<std::string, std::string>> lines = {
        {"design flow", FormatFlow(flow, units)},
        {"\xCE\x94p", FormatPressureDrop(dp, units)},
        {"density", DensityText(d.fluid)},
        {"Kv required", FormatKvCv(size, p.kvRequired)},
    };
    // Leaves early because there is no proposal to describe. The design point, the data line and
    // the fluid lines are still shown, so the reason can be read next to the inputs.
    if (!p.found()) {
        lines.push_back({"no setting", core::NoSettingReason(size, p.crossings, p.kvRequired)});
        lines.push_back(DataLine(ref));
        AppendLines(lines, FluidLines(d.fluid, &d.design, &ref, flow));
        return DescribeSize(ref) + "\n" + AlignedLines(lines);
    }
    std::string settings;
    for (const float setting : p.crossings.settings) {
        settings += (settings.empty() ? "" : ", ") + FormatSolvedSetting(size, setting);
    }
    // Formatted once and used in the labels too, so that "Kv at" and "flow at" name exactly the
    // digits shown as the proposal.
    const std::string rounded = FormatHandwheelSetting(size, p.proposalRounded);
    // The label turns plural when the characteristic meets the required Kv more than once; the
    // line lists all the crossings, while the proposal stays a single value.
    lines.push_back({p.crossings.settings.size() > 1 ? "settings" : "setting", settings});
    lines.push_back({"proposal", rounded});
    lines.push_back({"Kv at " + rounded, FormatKvCv(size, p.kvAtRounded)});
    lines.push_back({"flow at " + rounded, FormatFlow(p.flowLhAtRounded, units)});
    lines.push_back({"deviation", FormatDeviation(p.deviationPercent)});
    lines.push_back(DataLine(ref));
    AppendLines(lines, FluidLines(d.fluid, &d.design, &ref, flow));
    return DescribeSize(ref) + "\n" + AlignedLines(lines);
}

int RunSetting(const Args& args) {
    const SizeRef ref = TakeOnlySize(args);
    const DesignPoint d = TakeDesignPoint(args);
    const core::SettingProposal proposal =
        core::ProposeSetting(ref.pSize, d.flowLh, d.dpKpa, d.density);
    WriteOutput("",
                args.Has("--json") ? SettingJson(ref, d, proposal) : SettingText(ref, d, proposal));
    // A design flow that no setting gives also ends here with success; only exceptions leave by
    // another way.
    return kExitOk;
}

}  // namespace

// Without this declaration the const definition below would be visible in this source file only.
extern const Command kSettingCommand;
// The help text is put together at run time because the lines on fluids and units are spliced in
// between the --heat and --json entries. In the option list, true marks an option that takes a
// value; --json is the one plain switch.
const Command kSettingCommand{
    "setting",
    "the setting of a size that passes a design flow at a pressure drop",
    std::string(
        "Usage: quentorix-cli setting MANUFACTURER TYPE SIZE --flow Q --dp DP [OPTIONS]\n"
        "       quentorix-cli setting --index M,T,S --flow Q --dp DP [OPTIONS]\n"
        "\n"
        "Prints the Kv (and Cv) the design flow needs at the pressure drop, every setting of the\n"
        "size's characteristic that gives it (several where the characteristic falls), the first\n"
        "of them rounded to the handwheel (0.1, or 0.01 for tables in hundredths) as the\n"
        "proposal, and the Kv, flow and deviation from the design flow at that rounded setting.\n"
        "When no setting between the first and last table position gives the Kv, it says why;\n"
        "that is an answer, not an error (exit status 0).\n"
        "\n"
        "  --index M,T,S   the size by 0-based indices instead of names\n"
        "  --flow Q        the design flow: a number with an optional unit (l/h, l/s, l/min,\n"
        "                  m3/h, gpm), such as 300, 300l/h or 0.3m3/h\n"
        "  --dp DP         the pressure drop across the valve: a number with an optional unit\n"
        "                  (kPa, Pa, mbar, bar, psi, mH2O, ftH2O), such as 10, 10kPa or 1.45psi\n"
        "  --heat P --dt T the design flow as a heat load (W, kW, BTU/h) and a temperature\n"
        "                  difference (K, F) instead of --flow; needs --fluid\n")
        .append(kFluidAndUnitsHelp)
        .append("  --json          one JSON object {manufacturer, type, size, values, source, "
                "density,\n"
                "                  flow_lh, dp_kpa, kv_required, cv_required, settings, proposal,\n"
                "                  proposal_rounded, kv_at_rounded, flow_lh_at_rounded,\n"
                "                  deviation_percent, reason}, always in l/h and kPa; absent "
                "values are\n"
                "                  null, reason is null when a setting exists; values is "
                "illustrative,\n"
                "                  given, published or own, source the document they come from\n"),
    {{"--index", true},
     {"--flow", true},
     {"--dp", true},
     {"--heat", true},
     {"--dt", true},
     {"--density", true},
     {"--fluid", true},
     {"--units", true},
     {"--json", false}},
    RunSetting,
};

}  // namespace cli
