/*
 * Turns text such as eg30@0C into a fluid and interpolates its density, specific heat and
 * kinematic viscosity in tables. Parsing checks the notation alone; the lookup then checks
 * concentration and temperature against the tables and the freezing point, so a fluid that parses
 * can still be refused. Both report failure through an error text in their result. The Reynolds
 * number and nominal bore functions work without the tables.
 */
#include "core/fluid.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <numbers>

#include "core/fluid_tables.h"
#include "core/number_format.h"

namespace core {
namespace {

const FluidTable& TableOf(FluidKind kind) {
    switch (kind) {
        case FluidKind::kWater:
            return kWaterTable;
        case FluidKind::kEthyleneGlycol:
            return kEthyleneGlycolTable;
        case FluidKind::kPropyleneGlycol:
            return kPropyleneGlycolTable;
    }
    return kWaterTable;
}

// A temperature or concentration with at most one decimal, without a trailing ".0".
std::string Short(double value) {
    std::string text = FormatFixed(value, 1);
    if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0) {
        text.resize(text.size() - 2);
    }
    // Small negatives can round to minus zero: -0.04 becomes "-0.0", is cut to "-0" and is shown
    // as "0".
    return text == "-0" ? "0" : text;
}

std::string Celsius(double value) {
    // The literal is split because C is a hex digit and would otherwise be read as part of the
    // \xB0 escape.
    return Short(value) +
           " \xC2\xB0"
           "C";
}

// Where x lies on a uniform grid: the lower node (so that node + 1 exists) and the fraction.
struct GridPoint {
    int node;
    double fraction;
};
GridPoint Locate(double x, int first, int step, int count) {
    // With a single node there is no neighbour to interpolate towards, and the clamp below would
    // get an upper bound under its lower one.
    if (count < 2) {
        return {0, 0.0};
    }
    const double u = (x - first) / step;
    // Stopping at count - 2 puts the grid's last point at fraction 1 of the last interval. With
    // first 0, step 5 and count 5, x = 12 gives node 2 and fraction 0.4, while x = 20 gives node 3
    // and fraction 1. An x outside the grid gives a fraction outside 0 to 1, so callers check the
    // range first.
    const int node = std::clamp(static_cast<int>(std::floor(u)), 0, count - 2);
    return {node, u - node};
}

std::optional<double> TemperatureFrom(std::string_view text) {
    double value = 0.0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(begin, end, value);
    // from_chars also accepts "inf" and "nan", which the finite test turns away.
    if (result.ec != std::errc() || result.ptr == begin || !std::isfinite(value)) {
        return std::nullopt;
    }
    std::string_view unit(result.ptr, static_cast<std::size_t>(end - result.ptr));
    // The degree sign is optional and takes two bytes in UTF-8. A unit letter must follow, so a
    // bare number is rejected.
    if (unit.starts_with("\xC2\xB0")) {
        unit.remove_prefix(2);
    }
    if (unit == "C" || unit == "c") {
        return value;
    }
    if (unit == "F" || unit == "f") {
        // For example, 50F becomes 18 · 5 / 9 = 10 °C.
        return (value - 32.0) * 5.0 / 9.0;
    }
    return std::nullopt;
}

}  // namespace

FluidLookup LookUpFluid(const Fluid& fluid) {
    FluidLookup result;
    const FluidTable& table = TableOf(fluid.kind);
    const double t = fluid.temperatureC;
    const double lastT =
        table.firstTemperatureC + (table.temperatureCount - 1) * table.temperatureStep;
    double firstT = table.firstTemperatureC;
    // Stays at the first line with fraction 0 for a table without freezing points, which has no
    // concentration to locate.
    GridPoint column{0, 0.0};
    if (table.freezingC != nullptr) {
        const double x = fluid.concentrationPercent;
        // The negated test refuses NaN along with values outside the limits.
        if (!(x >= kMinGlycolPercent && x <= kMaxGlycolPercent)) {
            result.error = DescribeFluid(fluid) + " is outside the tables' range, " +
                           Short(kMinGlycolPercent) + " to " + Short(kMaxGlycolPercent) +
                           " % by mass";
            return result;
        }
        column =
            Locate(x, table.firstConcentration, table.concentrationStep, table.concentrationCount);
        const double* f = table.freezingC;
        // The lower temperature limit of a mixture is its freezing point, interpolated between the
        // neighbouring concentrations: -10 and -14 at fraction 0.25 give -11. A temperature
        // exactly at that point is accepted.
        firstT = f[column.node] + (f[column.node + 1] - f[column.node]) * column.fraction;
        if (t < firstT) {
            result.error = DescribeFluid(fluid) + " is below the mixture's freezing point, " +
                           Celsius(firstT) + "; the tables' range is " + Short(firstT) + " to " +
                           Celsius(lastT);
            return result;
        }
    }
    // For a mixture this catches temperatures above the table and NaN, which slips through the
    // comparison with the freezing point.
    if (!(t >= firstT && t <= lastT)) {
        result.error = DescribeFluid(fluid) + " is outside the tables' range, " + Short(firstT) +
                       " to " + Celsius(lastT);
        return result;
    }
    const GridPoint row =
        Locate(t, table.firstTemperatureC, table.temperatureStep, table.temperatureCount);
    // The tables are stored by concentration, so a concentration is a line of temperatures.
    const int columns = table.temperatureCount;
    // Interpolates along temperature within a line, then between two neighbouring concentration
    // lines. The same row and column serve all three properties, so their arrays must share one
    // layout.
    const auto at = [&](const double* values) {
        const auto line = [&](const double* v) {
            return v[row.node] + (v[row.node + 1] - v[row.node]) * row.fraction;
        };
        // Skips whole lines of temperatures: with 21 temperatures, concentration node 2 starts at
        // element 42.
        const double* low = values + column.node * columns;
        // Needed for water, where no second line may be read; at a tabulated concentration it also
        // saves the second interpolation.
        if (column.fraction == 0.0) {
            return line(low);
        }
        const double a = line(low);
        return a + (line(low + columns) - a) * column.fraction;
    };
    result.properties = {at(table.density), at(table.specificHeat), at(table.kinematicViscosity)};
    return result;
}

const char* FluidKindName(FluidKind kind) {
    switch (kind) {
        case FluidKind::kWater:
            return "water";
        case FluidKind::kEthyleneGlycol:
            return "eg";
        case FluidKind::kPropyleneGlycol:
            return "pg";
    }
    return "water";
}

std::optional<FluidKind> FluidKindFromName(std::string_view name) {
    // Compares with the names FluidKindName returns, so both directions agree. A new kind must be
    // added to this list to be recognised.
    for (const FluidKind kind :
         {FluidKind::kWater, FluidKind::kEthyleneGlycol, FluidKind::kPropyleneGlycol}) {
        if (name == FluidKindName(kind)) {
            return kind;
        }
    }
    return std::nullopt;
}

std::string DescribeFluid(const Fluid& fluid) {
    std::string text;
    switch (fluid.kind) {
        case FluidKind::kWater:
            text = "water";
            break;
        case FluidKind::kEthyleneGlycol:
            text = "ethylene glycol " + Short(fluid.concentrationPercent) + " %";
            break;
        case FluidKind::kPropyleneGlycol:
            text = "propylene glycol " + Short(fluid.concentrationPercent) + " %";
            break;
    }
    return text + " at " + Celsius(fluid.temperatureC);
}

const char* FluidSource(FluidKind kind) {
    return kind == FluidKind::kWater ? "IAPWS-95 at 0.3 MPa" : "Melinder (2010)";
}

std::string FluidText(const Fluid& fluid) {
    std::string text = FluidKindName(fluid.kind);
    // Builds the notation ParseFluid reads, in which water carries no concentration: 30 percent
    // ethylene glycol at 0 °C becomes eg30@0C.
    if (fluid.kind != FluidKind::kWater) {
        text += FormatShortest(fluid.concentrationPercent);
    }
    return text + "@" + FormatShortest(fluid.temperatureC) + "C";
}

// Stops at the first problem, when the fluid may be partly filled in, so callers must look at the
// error before using it.
ParsedFluid ParseFluid(std::string_view text) {
    ParsedFluid result;
    std::string quoted(1, '"');
    quoted.append(text).append(1, '"');
    const std::size_t at = text.find('@');
    if (at == std::string_view::npos) {
        result.error = quoted + " is not a fluid such as water@70C, eg30@0C or pg40@0C";
        return result;
    }
    const std::string_view name = text.substr(0, at);
    std::size_t digits = 0;
    // The name ends at the first digit or decimal point. A minus sign does not end it, so "eg-5"
    // is reported as the unknown fluid "eg-".
    while (digits < name.size() && !std::isdigit(static_cast<unsigned char>(name[digits])) &&
           name[digits] != '.') {
        ++digits;
    }
    const std::optional<FluidKind> kind = FluidKindFromName(name.substr(0, digits));
    if (!kind) {
        result.error = quoted + ": unknown fluid \"" + std::string(name.substr(0, digits)) +
                       "\"; fluids: water, eg (ethylene glycol), pg (propylene glycol)";
        return result;
    }
    result.fluid.kind = *kind;
    const std::string_view percent = name.substr(digits);
    if (*kind == FluidKind::kWater) {
        if (!percent.empty()) {
            result.error = quoted + ": water takes no concentration";
            return result;
        }
    } else {
        double x = 0.0;
        const auto parsed = std::from_chars(percent.data(), percent.data() + percent.size(), x);
        // The number must use up the whole text before the @, which rejects "eg30%" as well as a
        // bare "eg".
        if (percent.empty() || parsed.ec != std::errc() ||
            parsed.ptr != percent.data() + percent.size()) {
            result.error = quoted + ": give the glycol's percentage by mass, such as eg30";
            return result;
        }
        result.fluid.concentrationPercent = x;
    }
    // A second @ ends up in this part and fails as a temperature. A Fahrenheit value is stored
    // converted: water@158F gives 70.
    const std::optional<double> t = TemperatureFrom(text.substr(at + 1));
    if (!t) {
        result.error = quoted + ": give the temperature in C or F after the @, such as @70C";
        return result;
    }
    result.fluid.temperatureC = *t;
    return result;
}

double ReynoldsNumber(double flowLh, double boreMm, double kinematicViscosity) {
    const double d = boreMm / 1000.0;
    // Flow in m³/s over the bore's cross-section in m². The bore must be above zero.
    const double velocity = flowLh / 1000.0 / 3600.0 / (std::numbers::pi * d * d / 4.0);
    // The viscosity is in mm²/s, hence the factor 1e-6. At 1000 l/h, a 20 mm bore and 1 mm²/s, the
    // velocity is about 0.884 m/s and the Reynolds number about 17 700.
    return velocity * d / (kinematicViscosity * 1e-6);
}

std::optional<double> NominalBoreMm(std::string_view sizeName) {
    if (sizeName.starts_with("DN")) {
        sizeName.remove_prefix(2);
    }
    int dn = 0;
    const auto parsed = std::from_chars(sizeName.data(), sizeName.data() + sizeName.size(), dn);
    // The whole name must be one positive integer, so "DN15" gives 15 while "15/14" and "65-2"
    // give no bore. The empty test comes first, which keeps the look at the first character within
    // the text.
    if (sizeName.empty() || parsed.ec != std::errc() ||
        parsed.ptr != sizeName.data() + sizeName.size() || dn <= 0 || sizeName[0] == '+') {
        return std::nullopt;
    }
    return dn;
}

}  // namespace core
