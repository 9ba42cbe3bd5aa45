/*
 * Answers which catalogue sizes can pass a design flow at a pressure drop. RunSelect turns the
 * arguments into a filter and a design point, lets core::FindSizes search, and hands the matches
 * to one of three writers, for text, CSV or JSON. Each writer goes through RefOf, which turns the
 * indices of a match into the pointers and names the listing helpers work from. The writers keep
 * the order of the matches and only build strings; the result is written once, after the whole
 * string is complete.
 */
#include <algorithm>
#include <cmath>

#include "cli/balancing_options.h"
#include "cli/catalogue_listing.h"
#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/cp1252.h"
#include "cli/output.h"
#include "cli/size_filter.h"
#include "cli/size_selection.h"
#include "core/flow.h"
#include "core/size_finder.h"
#include "document/csv_field.h"

namespace cli {
namespace {

// --min-opening in percent of the position range, "30" or "30%", 0 to 100; as a fraction.
double TakeMinOpening(const Args& args) {
    if (!args.Has("--min-opening")) {
        return 0.0;
    }
    const std::string text = args.Value("--min-opening", "");
    const std::string quoted = "--min-opening \"" + text + "\"";
    std::string_view digits = text;
    // Just one trailing percent sign is dropped: "30%" becomes "30" and ends as 0.3, while "30%%"
    // still reaches the number parser with a sign in it.
    if (!digits.empty() && digits.back() == '%') {
        digits.remove_suffix(1);
    }
    // Any sign is let through here, so that a negative number is turned down by the range check
    // below, with the same message as one above 100. Both ends of the range are allowed.
    const core::ParsedQuantity percent = core::ParseNumber(digits, core::Sign::kAny);
    if (!percent.ok()) {
        throw UsageError("--min-opening " + percent.error);
    }
    if (percent.value < 0 || percent.value > 100) {
        throw UsageError(quoted + " is outside 0 to 100 %");
    }
    return percent.value / 100.0;
}

// Turns the indices of a match back into pointers. pManufacturer and pType point into the
// catalogue's own arrays, so the result must not outlive the catalogue, and the match must come
// from this same catalogue because its indices are used unchecked.
SizeRef RefOf(const core::Catalogue& catalogue, const doc::OwnedCatalogue* owner,
              const core::SizeMatch& match) {
    SizeRef ref;
    ref.manufacturer = match.manufacturer;
    ref.type = match.type;
    ref.size = match.size;
    ref.pManufacturer = &catalogue.manufacturers[match.manufacturer];
    ref.pType = &ref.pManufacturer->types[match.type];
    ref.pSize = match.pSize;
    ref.catalogue = catalogue;
    ref.owner = owner;
    return ref;
}

// Columns are measured in characters: names hold UTF-8 ("750 A->B", "é").
std::size_t Characters(const std::string& text) {
    std::size_t count = 0;
    for (const char c : text) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so each character
        // counts once, by its first byte. "é" is C3 A9: C3 masks to C0 and counts, A9 masks to 80
        // and does not, which gives 1.
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

// Text longer than the width is returned whole, never cut. The comparison comes first because the
// subtraction is unsigned and would otherwise wrap to a huge count.
std::string PadRight(const std::string& text, std::size_t width) {
    const std::size_t length = Characters(text);
    return text + std::string(width > length ? width - length : 0, ' ');
}

// Collects all cells as strings before laying anything out, since a column's width is known only
// once its last row has been seen. Sources and the data sheet warning are gathered in the same
// pass and printed below the table.
std::string SelectText(const core::Catalogue& catalogue, const doc::OwnedCatalogue* owner,
                       const std::vector<core::SizeMatch>& matches, const DesignPoint& d) {
    const double flow = d.flowLh;
    const double dp = d.dpKpa;
    const core::UnitSystem units = d.units;
    const double kv = core::RequiredKv(flow, dp, d.density);
    std::string out = "Kv required " + FormatSignificant(kv, 4) + " (Cv " +
                      FormatSignificant(core::CvFromKv(kv), 4) + ") for " +
                      FormatFlow(flow, units) + " at " + FormatPressureDrop(dp, units) + ", " +
                      DensityText(d.fluid) + "\n";
    // No match is still an answer: the required Kv has already been put into the text, and the
    // command ends with kExitOk.
    if (matches.empty()) {
        return out + "no size reaches it\n";
    }
    std::vector<std::vector<std::string>> rows = {
        {"Manufacturer", "Type", "Size", "Setting", "Rounded", "Opening", "Deviation", "Values"}};
    std::vector<std::string> sources;
    bool check = false;
    for (const core::SizeMatch& match : matches) {
        const SizeRef ref = RefOf(catalogue, owner, match);
        const doc::Provenance provenance = ProvenanceOf(ref);
        // Once one listed size needs the check, the flag stays set, so the warning appears a
        // single time however many sizes call for it.
        check = check || core::NeedsDataSheetCheck(provenance.values);
        // Each source is listed once, in the order of its first appearance; sizes without a source
        // add no line.
        if (!provenance.source.empty() &&
            std::find(sources.begin(), sources.end(), provenance.source) == sources.end()) {
            sources.push_back(provenance.source);
        }
        // The opening is held as a fraction, so 0.25 is shown as "25 %".
        const std::string opening = FormatFixed(match.opening * 100.0, 0) + " %";
        rows.push_back({Cp1252ToUtf8(ref.pManufacturer->name),
                        Cp1252ToUtf8(TypeDisplayName(ref.pType->name)),
                        "DN" + Cp1252ToUtf8(ref.pSize->name),
                        FormatSolvedSetting(match.pSize, match.proposal.proposal),
                        FormatHandwheelSetting(match.pSize, match.proposal.proposalRounded),
                        opening, FormatDeviation(match.proposal.deviationPercent),
                        core::ValuesName(provenance.values)});
    }
    // The captions are the first row, so they take part in the width measurement and a column is
    // never narrower than its heading.
    std::vector<std::size_t> widths(rows.front().size(), 0);
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            widths[c] = std::max(widths[c], Characters(row[c]));
        }
    }
    out += "\n";
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            // Every column but the last is padded to its width plus two blanks; the last is left
            // as it is, so lines carry no trailing padding. In a column 6 wide, "DN15" gets 4
            // blanks.
            line += c + 1 < row.size() ? PadRight(row[c], widths[c] + 2) : row[c];
        }
        out += line + "\n";
    }
    for (const std::string& source : sources) {
        out += "Source: " + source + "\n";
    }
    if (check) {
        out += std::string(doc::kCheckValveDataWarning) + "\n";
    }
    return out;
}

// Unlike the text form, this writes the type name as stored, without TypeDisplayName, the size
// without "DN", and the numbers without fixed decimals. Names and source go through CsvField
// because they are free text. With no matches the header line alone is returned.
std::string SelectCsv(const core::Catalogue& catalogue, const doc::OwnedCatalogue* owner,
                      const std::vector<core::SizeMatch>& matches) {
    std::string out =
        "manufacturer,type,size,setting,setting_rounded,opening_percent,"
        "deviation_percent,values,source\n";
    for (const core::SizeMatch& match : matches) {
        const SizeRef ref = RefOf(catalogue, owner, match);
        const doc::Provenance provenance = ProvenanceOf(ref);
        out += doc::CsvField(Cp1252ToUtf8(ref.pManufacturer->name)) + "," +
               doc::CsvField(Cp1252ToUtf8(ref.pType->name)) + "," +
               doc::CsvField(Cp1252ToUtf8(ref.pSize->name)) + "," +
               JsonSetting(match.proposal.proposal) + "," +
               JsonSetting(match.proposal.proposalRounded) + "," +
               JsonNumber(match.opening * 100.0) + "," +
               JsonNumber(match.proposal.deviationPercent) + "," +
               core::ValuesName(provenance.values) + "," + doc::CsvField(provenance.source) + "\n";
    }
    return out;
}

std::string SelectJson(const core::Catalogue& catalogue, const doc::OwnedCatalogue* owner,
                       const std::vector<core::SizeMatch>& matches) {
    std::string out = "[";
    for (std::size_t i = 0; i < matches.size(); ++i) {
        const core::SizeMatch& match = matches[i];
        // The separator goes in front of each object, so the comma is left out for the first one
        // and none trails after the last.
        out += (i ? ",\n  " : "\n  ") +
               JsonObject()
                   .SizeNames(RefOf(catalogue, owner, match))
                   .Setting("setting", match.proposal.proposal)
                   .Setting("setting_rounded", match.proposal.proposalRounded)
                   .Number("opening_percent", match.opening * 100.0)
                   .Number("deviation_percent", match.proposal.deviationPercent)
                   .Text(2);
    }
    // An empty result closes directly as "[]"; otherwise the bracket gets a line of its own.
    return out + (matches.empty() ? "]\n" : "\n]\n");
}

int RunSelect(const Args& args) {
    const core::Catalogue& catalogue = args.catalogue;
    // The positional arguments make the filter, and the minimum opening is added to it afterwards;
    // both must be in place before the search.
    core::SizeFilter filter = TakeSizeFilter(catalogue, args.positional);
    const DesignPoint d = TakeDesignPoint(args);
    filter.minOpening = TakeMinOpening(args);
    const std::string format = args.Value("--format", "text");
    // Checked before the search, so an unknown format ends the command without any result being
    // computed. The choice of writer below relies on this, as it treats whatever is neither json
    // nor csv as text.
    if (format != "text" && format != "csv" && format != "json") {
        throw UsageError("unknown format \"" + format + "\"; formats: text, csv, json");
    }
    const std::vector<core::SizeMatch> matches =
        core::FindSizes(catalogue, d.flowLh, d.dpKpa, d.density, filter);
    const doc::OwnedCatalogue* owner = args.catalogueOwner.get();
    // The empty path stands for standard output; this command has no option for a file.
    WriteOutput("", format == "json"  ? SelectJson(catalogue, owner, matches)
                    : format == "csv" ? SelectCsv(catalogue, owner, matches)
                                      : SelectText(catalogue, owner, matches, d));
    return kExitOk;
}

}  // namespace

// A const object at namespace scope is local to its source file by default. This declaration gives
// it external linkage, so that other files can refer to the command.
extern const Command kSelectCommand;
const Command kSelectCommand{
    "select",
    "the sizes that pass a design flow at a pressure drop",
    "Usage: quentorix-cli select --flow Q --dp DP [MANUFACTURER [TYPE]] [OPTIONS]\n"
    "\n"
    "Lists, in catalogue order, every size (of the manufacturer, or of its type, when named)\n"
    "whose characteristic reaches the Kv the design flow needs at the pressure drop: the\n"
    "setting that gives it, that setting rounded to the handwheel, how far it opens the\n"
    "size (0 % at the first table position, 100 % at the last) and the deviation from the\n"
    "design flow at the rounded setting. Sizes with a single table point are never listed.\n"
    "\n"
    "  --flow Q          the design flow: a number with an optional unit (l/h, l/s, l/min,\n"
    "                    m3/h, gpm), such as 300, 300l/h or 0.3m3/h\n"
    "  --dp DP           the pressure drop across the valve: a number with an optional unit\n"
    "                    (kPa, Pa, mbar, bar, psi, mH2O, ftH2O), such as 10 or 1.45psi\n"
    "  --min-opening P   leave out sizes opened less than P percent (default 0), since small\n"
    "                    openings measure poorly\n"
    "  --heat P --dt T   the design flow as a heat load (W, kW, BTU/h) and a temperature\n"
    "                    difference (K, F) instead of --flow; needs --fluid\n"
    "  --density RHO     the fluid's density in kg/m3, 500 to 2000 (default 1000, water)\n"
    "  --fluid F         the fluid instead of a density: water@70C, eg30@0C or pg40@0C\n"
    "                    (glycols 10 to 60 % by mass); its density and their source are\n"
    "                    printed\n"
    "  --units si|us     units of bare numbers and of the text: l/h and kPa (si, the\n"
    "                    default) or gpm and psi (us)\n"
    "  --format F        text (the default), csv (header manufacturer,type,size,setting,\n"
    "                    setting_rounded,opening_percent,deviation_percent,values,source)\n"
    "                    or json (an array of objects with those fields); csv and json\n"
    "                    carry the shortest decimal that reads back as the same number.\n"
    "                    values says what a size's Kv values are\n"
    "                    (illustrative, given, published or own), source where from\n",
    {{"--flow", true},
     {"--dp", true},
     {"--min-opening", true},
     {"--heat", true},
     {"--dt", true},
     {"--density", true},
     {"--fluid", true},
     {"--units", true},
     {"--format", true}},
    RunSelect,
};

}  // namespace cli
