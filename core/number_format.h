#pragma once

#include <string>

#include "core/catalogue.h"
#include "core/kv_eval.h"
#include "core/units.h"

// The one writer of numbers for people and files, the same in the desktop program and the
// command-line tool. Nothing here depends on the C locale: the decimal separator is always a
// point (a desktop field swaps in the locale's separator with LocalizeDecimal).
//
//   JSON and CSV numbers:  FormatShortest(208.7) == "208.7", FormatShortest(20.0f) == "20"
//   a setting:             FormatSetting(SettingFromDecimal(6.4)) == "6.4"   (core/kv_eval.h)
//                          FormatSetting(PositionFromHundredths(640)) == "6.4"
//   text with decimals:    FormatFixed(1.005, 2)
//   a deviation:           FormatDeviation(-3.46) == "-3.5 %"

namespace core {

// value with the given decimals, as the settings table prints it ("%1.*f").
std::string FormatFixed(double value, int decimals);
// The same appended to out, without a string of its own: for texts of thousands of rows.
void AppendFixed(std::string& out, double value, int decimals);

// value with every digit a double holds ("%.17g"), for `kv --exact`.
std::string FormatExact(double value);

// The shortest decimal that reads back as the same double, or the same float, and never in
// exponent form: "208.7", "20", "0.0000001", "6.3999996". Non-finite values give "nan", "inf" or
// "-inf" (a JSON writer writes null for them).
std::string FormatShortest(double value);
std::string FormatShortest(float value);

// A setting of whole hundredths as people write it: 640 is "6.4", 2000 "20", 6 "0.06".
std::string FormatHundredths(long long hundredths);

// A setting position: a table node (PositionFromHundredths) as its hundredths, any other float
// (a solver's crossing) as FormatShortest of the float.
std::string FormatSetting(float position);
std::string FormatSetting(const Setting& setting);

// A number written by FormatFixed or FormatShortest with the decimal point replaced by the
// given separator, as a desktop field shows it in the user's locale.
std::string LocalizeDecimal(std::string text, char separator);

// At least `digits` significant digits, never in exponent notation.
std::string FormatSignificant(double value, int digits);

// At most `digits` significant digits with trailing zeros dropped, never in exponent notation:
// a converted quantity as a field shows it (0.3, not 0.300000).
std::string FormatRounded(double value, int digits);

// A flow or pressure drop in the given unit, with 4 significant digits and the unit's symbol.
std::string FormatFlow(double flowLh, FlowUnit unit);
std::string FormatPressureDrop(double dpKpa, PressureUnit unit);

// A density in kg/m³.
std::string FormatDensity(double density);

// "1.23 (Cv 1.42)": the Kv rounded as the table shows it (through a 32-bit float) with the
// size's decimals, and its Cv with as many.
std::string FormatKvCv(const ValveSize* size, double kv);

// A setting the solver found, one decimal finer than the handwheel reads, and a setting rounded
// to the handwheel.
std::string FormatSolvedSetting(const ValveSize* size, float setting);
std::string FormatHandwheelSetting(const ValveSize* size, float setting);

// The one way a deviation from the design flow is shown: percent with its sign and one
// decimal, "+2.4 %", "-3.5 %", "+0.0 %" (never "-0.0 %").
std::string FormatDeviation(double percent);

}  // namespace core
