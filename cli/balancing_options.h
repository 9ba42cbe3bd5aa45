#pragma once

#include <string>
#include <utility>
#include <vector>

#include "cli/args.h"
#include "cli/fluid_option.h"
#include "cli/size_selection.h"
#include "core/number_format.h"
#include "core/units.h"

// What the balancing commands (flow, setting, dp, select) share: reading their quantities from
// the command line and writing them for people and for scripts.

namespace cli {

// The --help lines of --density, --fluid and --units, the same in flow, setting, dp and correct.
inline constexpr char kFluidAndUnitsHelp[] =
    "  --density RHO   the fluid's density in kg/m3, 500 to 2000 (default 1000, water)\n"
    "  --fluid F       the fluid instead of a density: water@70C, eg30@0C or pg40@0C\n"
    "                  (ethylene or propylene glycol 10 to 60 % by mass, temperature in C or\n"
    "                  F); its density and their source, viscosity and Reynolds number are\n"
    "                  printed\n"
    "  --units si|us   units of bare numbers and of the text: l/h and kPa (si, the default)\n"
    "                  or gpm and psi (us)\n";

// The unit system of --units: "si" (the default: l/h, kPa) or "us" (gpm, psi).
core::UnitSystem TakeUnitSystem(const Args& args);

// A required flow or pressure-drop option, in l/h or kPa; a bare number is in the unit
// system's unit. Missing or unreadable: a usage error naming the option.
double TakeFlow(const Args& args, const char* option, core::UnitSystem units, core::ZeroIs zero);
double TakePressureDrop(const Args& args, const char* option, core::UnitSystem units,
                        core::ZeroIs zero);

// --density in kg/m³, 1000 when not given.
double TakeDensity(const Args& args);

// --setting: a plain decimal position between the size's first and last table position,
// compared as decimals; GetKv takes its node.
core::Setting TakeSetting(const Args& args, const SizeRef& ref);

// The design point of setting and select: --units, then --flow and --dp (neither may be zero),
// then --density or --fluid; the flow may be --heat and --dt, which read the fluid first.
struct DesignPoint {
    core::UnitSystem units;
    double flowLh;
    double dpKpa;
    double density;
    FluidChoice fluid;
    DesignFlow design;
};
DesignPoint TakeDesignPoint(const Args& args);

// A flow or pressure drop for people, in the unit system's unit: "379.5 l/h", "1.450 psi".
std::string FormatFlow(double flowLh, core::UnitSystem units);
std::string FormatPressureDrop(double dpKpa, core::UnitSystem units);

// The number formats the desktop program shares.
using core::FormatDensity;
using core::FormatDeviation;
using core::FormatFixed;
using core::FormatHandwheelSetting;
using core::FormatKvCv;
using core::FormatSignificant;
using core::FormatSolvedSetting;

// Lines "label   value" with the values aligned, labels measured in characters, not bytes.
std::string AlignedLines(const std::vector<std::pair<std::string, std::string>>& lines);

// A JSON number: the shortest decimal that reads back as the double, never in exponent form;
// null when it is not finite.
std::string JsonNumber(double value);
// A setting position: a table node as its hundredths ("6.4"), a crossing as the shortest
// decimal of its float; null when it is not finite.
std::string JsonSetting(float value);

// A JSON object written member by member, in the order given.
class JsonObject {
  public:
    JsonObject& Raw(const std::string& name, const std::string& json);
    JsonObject& Number(const std::string& name, double value);
    JsonObject& Setting(const std::string& name, float value);
    JsonObject& String(const std::string& name, const std::string& utf8);
    // The members of the size as `list` names it: manufacturer, type, size, then what its
    // values are and their source (null when none is known).
    JsonObject& SizeNames(const SizeRef& ref);
    // The object, members indented by `indent` spaces plus two.
    std::string Text(int indent = 0) const;

  private:
    std::vector<std::pair<std::string, std::string>> m_members;
};

// The line "data  WHAT THE VALUES ARE" that closes every text answer about a size.
std::pair<std::string, std::string> DataLine(const SizeRef& ref);

// The answer of a command about one size: the JSON object (with its newline) under --json,
// otherwise the size's description over the aligned lines.
void WriteSizeAnswer(const Args& args, const SizeRef& ref, const JsonObject& json,
                     const std::vector<std::pair<std::string, std::string>>& lines);

}  // namespace cli
