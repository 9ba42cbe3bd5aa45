#pragma once

#include <string>
#include <string_view>

#include "core/catalogue.h"
#include "core/kv_eval.h"

// Units of flow and pressure drop with their exact factors, and the one reader of a quantity typed
// as a number with an optional unit ("300", "300 l/h", "0.3m3/h", "1.45psi"), used by the
// command-line tool (decimal point) and every desktop field (the locale's separator):
//
//   core::ParseFlow("0.3 m3/h", core::FlowUnit::kLitresPerHour, core::ZeroIs::kRefused)
//   core::ParseFlow(text, unit, zero, ',')   // a German desktop field: "1,5" is 1.5
//   core::ParseSetting("6.4", size, core::SettingFrom::kHandwheel)
//   core::SettingProblem(size, core::SettingFromDecimal(d), core::SettingFrom::kHandwheel)
//
// A number holds one decimal separator and no thousands separators; the other of "." and ","
// is refused with both readings: "\"1,500\": use 1500 or 1.5".

namespace core {

enum class FlowUnit {
    kLitresPerHour,  // the base unit of every flow in core
    kLitresPerSecond,
    kLitresPerMinute,
    kCubicMetresPerHour,
    kUsGallonsPerMinute,
};

enum class PressureUnit {
    kKiloPascal,  // the base unit of every pressure drop in core
    kPascal,
    kMillibar,
    kBar,
    kPsi,
    kMetreOfWater,
    kFootOfWater,
};

// Exact definitions the factors are derived from.
constexpr double kLitresPerUsGallon = 3.785411784;
constexpr double kPascalPerPsi = 6894.757293168;
constexpr double kPascalPerMetreOfWater = 9806.65;
constexpr double kPascalPerFootOfWater = 2989.067;

// How many l/h one unit is, and how many kPa.
double LitresPerHourPer(FlowUnit unit);
double KiloPascalPer(PressureUnit unit);

inline double FlowToLitresPerHour(double value, FlowUnit unit) {
    return value * LitresPerHourPer(unit);
}
inline double FlowFromLitresPerHour(double litresPerHour, FlowUnit unit) {
    return litresPerHour / LitresPerHourPer(unit);
}
inline double PressureToKiloPascal(double value, PressureUnit unit) {
    return value * KiloPascalPer(unit);
}
inline double PressureFromKiloPascal(double kiloPascal, PressureUnit unit) {
    return kiloPascal / KiloPascalPer(unit);
}

// The unit as written for people, in UTF-8: "l/h", "m³/h", "gpm", "kPa", "mH₂O".
const char* UnitSymbol(FlowUnit unit);
const char* UnitSymbol(PressureUnit unit);

// The unit systems a user may choose: SI (l/h and kPa) or US customary (gpm and psi).
enum class UnitSystem { kSi, kUs };
FlowUnit DefaultFlowUnit(UnitSystem system);
PressureUnit DefaultPressureUnit(UnitSystem system);

// Density of the fluid in kg/m³: the range accepted and the value Kv is defined for.
constexpr double kWaterDensity = 1000.0;
constexpr double kMinDensity = 500.0;
constexpr double kMaxDensity = 2000.0;

// Physically absurd quantities are refused with these limits in the message.
constexpr double kMaxFlowLh = 1e7;  // l/h
// A flow above zero but below this is no flow a valve can be set for, and its digits would run
// to hundreds of places.
constexpr double kMinFlowLh = 0.01;      // l/h
constexpr double kMaxPressureKpa = 1e4;  // 10 MPa, 100 bar
constexpr double kMinDropKpa = 0.001;    // 1 Pa: the least drop, and the least nonzero one

// Whether a quantity of zero is meaningful where it is read: a flow at zero Δp is zero, but no
// setting can be found for zero flow.
enum class ZeroIs { kAllowed, kRefused };

// A quantity read from text, converted to the base unit. On failure error holds one sentence
// that starts with the text in quotes, so that the caller can put the option's name before it.
struct ParsedQuantity {
    double value = 0.0;
    std::string error;
    bool ok() const { return error.empty(); }
};

// A flow such as "300", "300 l/h", "0.3m3/h" or "1.3 gpm", in l/h; a bare number is in
// defaultUnit. Units are matched without regard to case; spaces around the unit are allowed.
// separator is the decimal separator ('.' in the command line, the locale's in the desktop).
// Refused: an empty or missing number, the other separator, a negative, NaN, infinity, a number
// too large or too small for a double, an unknown unit, zero unless allowed, above kMaxFlowLh.
ParsedQuantity ParseFlow(std::string_view text, FlowUnit defaultUnit, ZeroIs zero,
                         char separator = '.');

// A pressure drop such as "10", "10kPa", "100 mbar", "1.45psi", "1 mH2O", in kPa; the same rules,
// above kMaxPressureKpa refused, and below kMinDropKpa unless it is a zero that is allowed.
ParsedQuantity ParsePressure(std::string_view text, PressureUnit defaultUnit, ZeroIs zero,
                             char separator = '.');

// A density in kg/m³ ("1028.4" or "1028.4 kg/m3"), kMinDensity to kMaxDensity.
ParsedQuantity ParseDensity(std::string_view text, char separator = '.');

// A plain number without a unit (a percentage, a tolerance): the same rules on the number,
// negatives allowed when asked.
enum class Sign { kPositive, kAny };
ParsedQuantity ParseNumber(std::string_view text, Sign sign, char separator = '.');

// The unit written after a number, if any: true with the unit when text ends in a known flow or
// pressure unit ("4.4 m3/h" gives kCubicMetresPerHour), so a field can set its unit box.
bool TypedFlowUnit(std::string_view text, FlowUnit* unit);
bool TypedPressureUnit(std::string_view text, PressureUnit* unit);

// Where a setting comes from: anything that takes a position (flow, dp), or a handwheel (a
// project valve's setting, a measured setting), which is set in hundredths.
enum class SettingFrom { kAnyDecimals, kHandwheel };

// What is wrong with a setting for a size, as the end of a sentence ("is outside 0.1 to 6.4",
// "has more than two decimals; a handwheel is set in hundredths"), or "" when nothing is.
// The numbers in it are written with the given decimal separator.
std::string SettingProblem(const ValveSize* size, const Setting& setting, SettingFrom from,
                           char separator = '.');

// The size's first and last table position as people write them: "0.1 to 6.4".
std::string TableRangeText(const ValveSize* size, char separator = '.');

// A setting typed as a plain decimal and checked against the size (SettingProblem).
struct ParsedSetting {
    Setting setting;
    std::string error;     // starts with the text in quotes
    bool outside = false;  // the error is that it lies outside the table
    bool ok() const { return error.empty(); }
};
ParsedSetting ParseSetting(std::string_view text, const ValveSize* size, SettingFrom from,
                           char separator = '.');

// A heat load such as "2500", "2.5kW" or "8530 BTU/h", in W; zero refused.
enum class PowerUnit { kWatt, kKilowatt, kBtuPerHour };
constexpr double kWattPerBtuPerHour = 1055.05585262 / 3600.0;  // the International Table BTU
ParsedQuantity ParseHeatLoad(std::string_view text, PowerUnit defaultUnit, char separator = '.');

// A temperature difference such as "20", "20K" or "36F", in K; zero refused.
enum class TemperatureDifferenceUnit { kKelvin, kFahrenheit };
ParsedQuantity ParseTemperatureDifference(std::string_view text,
                                          TemperatureDifferenceUnit defaultUnit,
                                          char separator = '.');

}  // namespace core
