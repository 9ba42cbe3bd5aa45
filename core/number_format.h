#pragma once

#include <string>

#include "core/catalogue.h"
#include "core/units.h"

// The numbers as people read them, the same in the desktop program and the command-line tool.
// The program never sets a C locale, so the decimal separator is always a point.

namespace core {

// value with the given decimals, as the settings table prints it ("%1.*f").
std::string FormatFixed(double value, int decimals);
// The same appended to out, without a string of its own: for texts of thousands of rows.
void AppendFixed(std::string& out, double value, int decimals);

// value with every digit a double holds ("%.17g").
std::string FormatExact(double value);

// At least `digits` significant digits, never in exponent notation.
std::string FormatSignificant(double value, int digits);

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

// A deviation in percent with its sign: "+2.4 %".
std::string FormatDeviation(double percent);

}  // namespace core
