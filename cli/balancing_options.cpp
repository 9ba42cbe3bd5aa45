/*
 * Turns parsed options into checked quantities for the balancing commands and formats their
 * answers. The Take functions fetch an option's text, let the core parsers read it in the chosen
 * unit system, and throw UsageError on a bad value, so the calculations that follow work in l/h,
 * kPa and kg/m³ throughout. On the way out, a command fills a JsonObject and a list of label and
 * value lines, and WriteSizeAnswer prints one of the two.
 */
#include "cli/balancing_options.h"

#include <algorithm>
#include <cmath>

#include "cli/catalogue_listing.h"
#include "cli/cli_error.h"
#include "cli/cp1252.h"
#include "cli/output.h"
#include "core/flow.h"
#include "core/kv_eval.h"
#include "core/setting_solver.h"
#include "document/json.h"

namespace cli {
namespace {

// Tests presence, not content: "--flow=" passes here with an empty text and is left to the parser.
std::string Required(const Args& args, const char* option) {
    if (!args.Has(option)) {
        throw UsageError(std::string("option ") + option + " is needed");
    }
    return args.Value(option, "");
}

double Checked(const core::ParsedQuantity& quantity, const char* option) {
    if (!quantity.ok()) {
        throw UsageError(std::string(option) + " " + quantity.error);
    }
    return quantity.value;
}

// Counts the bytes that don't have the form 10xxxxxx, which in UTF-8 continue a character: "m³/h"
// is 5 bytes but 4 code points.
std::size_t CodePoints(const std::string& utf8) {
    std::size_t count = 0;
    for (const char c : utf8) {
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

}  // namespace

core::UnitSystem TakeUnitSystem(const Args& args) {
    const std::string units = args.Value("--units", "si");
    if (units == "si") {
        return core::UnitSystem::kSi;
    }
    if (units == "us") {
        return core::UnitSystem::kUs;
    }
    throw UsageError("unknown unit system \"" + units + "\"; systems: si, us");
}

double TakeFlow(const Args& args, const char* option, core::UnitSystem units, core::ZeroIs zero) {
    return Checked(core::ParseFlow(Required(args, option), core::DefaultFlowUnit(units), zero),
                   option);
}

double TakePressureDrop(const Args& args, const char* option, core::UnitSystem units,
                        core::ZeroIs zero) {
    return Checked(
        core::ParsePressure(Required(args, option), core::DefaultPressureUnit(units), zero),
        option);
}

double TakeDensity(const Args& args) {
    if (!args.Has("--density")) {
        return core::kWaterDensity;
    }
    return Checked(core::ParseDensity(args.Value("--density", "")), "--density");
}

core::Setting TakeSetting(const Args& args, const SizeRef& ref) {
    const core::ParsedSetting parsed =
        core::ParseSetting(Required(args, "--setting"), ref.pSize, core::SettingFrom::kAnyDecimals);
    // Tested before ok() so that a position off the table gets the message with the size and its
    // range instead of the parser's general one.
    if (parsed.outside) {
        throw UsageError("--setting \"" + args.Value("--setting", "") +
                         "\" is outside the table of " + DescribeSize(ref) + ", " +
                         core::TableRangeText(ref.pSize));
    }
    if (!parsed.ok()) {
        throw UsageError("--setting " + parsed.error);
    }
    return parsed.setting;
}

DesignPoint TakeDesignPoint(const Args& args) {
    DesignPoint point{};
    point.units = TakeUnitSystem(args);
    // Either option alone selects the heat path. The flow is then worked out with the fluid, so
    // the fluid has to be read before TakeDesignFlow. Otherwise it is read last, and a bad --flow
    // or --dp is reported ahead of a bad fluid.
    const bool heat = args.Has("--heat") || args.Has("--dt");
    if (heat) {
        point.fluid = TakeFluid(args);
    }
    point.design = TakeDesignFlow(args, point.units, point.fluid);
    point.flowLh = point.design.flowLh;
    point.dpKpa = TakePressureDrop(args, "--dp", point.units, core::ZeroIs::kRefused);
    if (!heat) {
        point.fluid = TakeFluid(args);
    }
    point.density = point.fluid.density;
    return point;
}

std::string FormatFlow(double flowLh, core::UnitSystem units) {
    return core::FormatFlow(flowLh, core::DefaultFlowUnit(units));
}

std::string FormatPressureDrop(double dpKpa, core::UnitSystem units) {
    return core::FormatPressureDrop(dpKpa, core::DefaultPressureUnit(units));
}

// Two passes: the first finds the widest label, the second pads each to that width plus two. With
// labels "flow" and "pressure" the width is 8, so "flow" gets 8 + 2 - 4 = 6 spaces. The
// subtraction can't wrap below zero, as no label is wider than the maximum.
std::string AlignedLines(const std::vector<std::pair<std::string, std::string>>& lines) {
    std::size_t width = 0;
    for (const auto& line : lines) {
        width = std::max(width, CodePoints(line.first));
    }
    std::string out;
    for (const auto& [label, value] : lines) {
        out += label;
        out.append(width + 2 - CodePoints(label), ' ');
        out += value;
        out += '\n';
    }
    return out;
}

std::string JsonNumber(double value) {
    return doc::JsonDouble(value);
}

// JSON has no notation for NaN or infinity, hence null.
std::string JsonSetting(float value) {
    return std::isfinite(value) ? core::FormatSetting(value) : "null";
}

// The other member functions all end here. The text is stored as given, so it must already be
// valid JSON, and a name added twice appears twice.
JsonObject& JsonObject::Raw(const std::string& name, const std::string& json) {
    m_members.emplace_back(name, json);
    return *this;
}

JsonObject& JsonObject::Number(const std::string& name, double value) {
    return Raw(name, JsonNumber(value));
}

JsonObject& JsonObject::Setting(const std::string& name, float value) {
    return Raw(name, JsonSetting(value));
}

JsonObject& JsonObject::String(const std::string& name, const std::string& utf8) {
    return Raw(name, JsonString(utf8));
}

// Catalogue names are held in code page 1252 and have to become UTF-8 before they are quoted. The
// source goes through Raw because null must stand without quotes.
JsonObject& JsonObject::SizeNames(const SizeRef& ref) {
    const doc::Provenance provenance = ProvenanceOf(ref);
    return String("manufacturer", Cp1252ToUtf8(ref.pManufacturer->name))
        .String("type", Cp1252ToUtf8(ref.pType->name))
        .String("size", Cp1252ToUtf8(ref.pSize->name))
        .String("values", core::ValuesName(provenance.values))
        .Raw("source", provenance.source.empty() ? "null" : JsonString(provenance.source));
}

std::pair<std::string, std::string> DataLine(const SizeRef& ref) {
    return {"data", doc::DescribeProvenance(ProvenanceOf(ref))};
}

// The opening brace is not indented, so the result can follow a member's name: pass Text(2) to Raw
// of an outer object, and the inner members stand at 4 spaces with the closing brace at 2.
std::string JsonObject::Text(int indent) const {
    const std::string outer(static_cast<std::size_t>(indent), ' ');
    std::string out = "{";
    for (std::size_t i = 0; i < m_members.size(); ++i) {
        out += (i ? ",\n" : "\n") + outer + "  " + JsonString(m_members[i].first) + ": " +
               m_members[i].second;
    }
    return out + "\n" + outer + "}";
}

void WriteSizeAnswer(const Args& args, const SizeRef& ref, const JsonObject& json,
                     const std::vector<std::pair<std::string, std::string>>& lines) {
    // The data line joins a copy before alignment, so its label counts towards the common width.
    // It reaches the text form only; the JSON carries the same facts if the caller added
    // SizeNames.
    std::vector<std::pair<std::string, std::string>> withData = lines;
    withData.push_back(DataLine(ref));
    WriteOutput("", args.Has("--json") ? json.Text() + "\n"
                                       : DescribeSize(ref) + "\n" + AlignedLines(withData));
}

}  // namespace cli
