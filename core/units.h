#pragma once

#include <string>
#include <string_view>

// Units of flow and pressure drop with their exact factors, and the reading of a quantity typed
// as a number with an optional unit ("300", "300 l/h", "0.3m3/h", "1.45psi").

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
// Refused: an empty or missing number, a decimal comma, a negative, NaN, infinity, a number
// too large for a double, an unknown unit, and zero unless allowed.
ParsedQuantity ParseFlow(std::string_view text, FlowUnit defaultUnit, ZeroIs zero);

// A pressure drop such as "10", "10kPa", "100 mbar", "1.45psi", "1 mH2O", in kPa; the same rules.
ParsedQuantity ParsePressure(std::string_view text, PressureUnit defaultUnit, ZeroIs zero);

// A density in kg/m³ ("1028.4" or "1028.4 kg/m3"), kMinDensity to kMaxDensity.
ParsedQuantity ParseDensity(std::string_view text);

// A heat load such as "2500", "2.5kW" or "8530 BTU/h", in W; zero refused.
enum class PowerUnit { kWatt, kKilowatt, kBtuPerHour };
constexpr double kWattPerBtuPerHour = 1055.05585262 / 3600.0;  // the International Table BTU
ParsedQuantity ParseHeatLoad(std::string_view text, PowerUnit defaultUnit);

// A temperature difference such as "20", "20K" or "36F", in K; zero refused.
enum class TemperatureDifferenceUnit { kKelvin, kFahrenheit };
ParsedQuantity ParseTemperatureDifference(std::string_view text,
                                          TemperatureDifferenceUnit defaultUnit);

}  // namespace core
