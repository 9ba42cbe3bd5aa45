#include "core/units.h"

#include <charconv>
#include <cmath>
#include <span>

namespace core {
namespace {

struct UnitSpelling {
    const char* text;  // lower case, no spaces
    int unit;
};

// Every spelling a unit may be typed in, after folding ASCII to lower case and dropping spaces.
constexpr UnitSpelling kFlowSpellings[] = {
    {"l/h", static_cast<int>(FlowUnit::kLitresPerHour)},
    {"l/s", static_cast<int>(FlowUnit::kLitresPerSecond)},
    {"l/min", static_cast<int>(FlowUnit::kLitresPerMinute)},
    {"m3/h", static_cast<int>(FlowUnit::kCubicMetresPerHour)},
    {"m\xC2\xB3/h", static_cast<int>(FlowUnit::kCubicMetresPerHour)},
    {"gpm", static_cast<int>(FlowUnit::kUsGallonsPerMinute)},
    {"usgpm", static_cast<int>(FlowUnit::kUsGallonsPerMinute)},
    {"gal/min", static_cast<int>(FlowUnit::kUsGallonsPerMinute)},
};
constexpr const char* kFlowUnitList = "l/h, l/s, l/min, m3/h, gpm";

constexpr UnitSpelling kPressureSpellings[] = {
    {"kpa", static_cast<int>(PressureUnit::kKiloPascal)},
    {"pa", static_cast<int>(PressureUnit::kPascal)},
    {"mbar", static_cast<int>(PressureUnit::kMillibar)},
    {"bar", static_cast<int>(PressureUnit::kBar)},
    {"psi", static_cast<int>(PressureUnit::kPsi)},
    {"mh2o", static_cast<int>(PressureUnit::kMetreOfWater)},
    {"mh\xE2\x82\x82o", static_cast<int>(PressureUnit::kMetreOfWater)},
    {"fth2o", static_cast<int>(PressureUnit::kFootOfWater)},
    {"fth\xE2\x82\x82o", static_cast<int>(PressureUnit::kFootOfWater)},
};
constexpr const char* kPressureUnitList = "kPa, Pa, mbar, bar, psi, mH2O, ftH2O";

constexpr UnitSpelling kPowerSpellings[] = {
    {"w", static_cast<int>(PowerUnit::kWatt)},
    {"kw", static_cast<int>(PowerUnit::kKilowatt)},
    {"btu/h", static_cast<int>(PowerUnit::kBtuPerHour)},
    {"btu/hr", static_cast<int>(PowerUnit::kBtuPerHour)},
    {"btuh", static_cast<int>(PowerUnit::kBtuPerHour)},
};
constexpr const char* kPowerUnitList = "W, kW, BTU/h";

// A difference of degrees Celsius is one of kelvins.
constexpr UnitSpelling kTemperatureDifferenceSpellings[] = {
    {"k", static_cast<int>(TemperatureDifferenceUnit::kKelvin)},
    {"c", static_cast<int>(TemperatureDifferenceUnit::kKelvin)},
    {"\xC2\xB0"
     "c",
     static_cast<int>(TemperatureDifferenceUnit::kKelvin)},
    {"f", static_cast<int>(TemperatureDifferenceUnit::kFahrenheit)},
    {"\xC2\xB0"
     "f",
     static_cast<int>(TemperatureDifferenceUnit::kFahrenheit)},
};
constexpr const char* kTemperatureDifferenceUnitList = "K, F";

constexpr UnitSpelling kDensitySpellings[] = {
    {"kg/m3", 0},
    {"kg/m\xC2\xB3", 0},
};

// The text as typed, but with control characters shown as "\x0A": a message that repeats the
// input must stay on one line, whatever a pasted field or a script's argument held.
std::string Shown(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            shown.append("\\x").append(1, kHex[byte >> 4]).append(1, kHex[byte & 0xF]);
        } else {
            shown.append(1, c);
        }
    }
    return shown;
}

// Appended rather than concatenated: GCC 12 warns falsely about "\"" + std::string(...).
std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.append(1, '"').append(Shown(text)).append(1, '"');
    return quoted;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// ASCII letters folded to lower case, spaces dropped; other bytes (the UTF-8 of ³ and ₂) kept.
std::string FoldUnit(std::string_view text) {
    std::string folded;
    for (char c : text) {
        if (IsSpace(c)) {
            continue;
        }
        folded += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return folded;
}

bool StartsWithWord(std::string_view text, std::string_view word) {
    if (text.size() < word.size()) {
        return false;
    }
    return FoldUnit(text.substr(0, word.size())) == word;
}

// The number and the unit text after it, or an error. The unit is looked up by the caller.
struct NumberAndUnit {
    double number = 0.0;
    std::string unit;  // folded
    std::string unitAsGiven;
    std::string error;
};

NumberAndUnit SplitQuantity(std::string_view given) {
    NumberAndUnit result;
    const std::string quoted = Quoted(given);
    std::string_view text = Trim(given);
    if (text.find(',') != std::string_view::npos) {
        result.error = quoted + ": use a decimal point, not a comma";
        return result;
    }
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (StartsWithWord(text, "nan") || StartsWithWord(text, "inf")) {
        result.error = quoted + " is not a finite number";
        return result;
    }
    if (text.empty() || !(IsDigit(text.front()) || text.front() == '.')) {
        result.error = quoted + " has no number";
        return result;
    }
    const char* end = text.data() + text.size();
    const auto parsed = std::from_chars(text.data(), end, result.number);
    if (parsed.ec == std::errc::invalid_argument) {
        result.error = quoted + " has no number";
        return result;
    }
    if (parsed.ec == std::errc::result_out_of_range) {
        result.error = quoted + " is out of range";
        return result;
    }
    if (negative && result.number != 0.0) {
        result.error = quoted + " is negative";
        return result;
    }
    const std::string_view unit(parsed.ptr, static_cast<std::size_t>(end - parsed.ptr));
    result.unit = FoldUnit(unit);
    result.unitAsGiven = Shown(Trim(unit));
    return result;
}

// Reads a quantity whose unit is one of spellings (or defaultUnit when none is written).
// value receives the number times the factor of the unit.
template <typename Unit, typename Factor>
ParsedQuantity ParseWithUnits(std::string_view text, Unit defaultUnit,
                              std::span<const UnitSpelling> spellings, const char* unitList,
                              Factor factor, ZeroIs zero) {
    ParsedQuantity result;
    const NumberAndUnit split = SplitQuantity(text);
    const std::string quoted = Quoted(text);
    if (!split.error.empty()) {
        result.error = split.error;
        return result;
    }
    Unit unit = defaultUnit;
    if (!split.unit.empty()) {
        const UnitSpelling* found = nullptr;
        for (const UnitSpelling& spelling : spellings) {
            if (split.unit == spelling.text) {
                found = &spelling;
            }
        }
        if (found == nullptr) {
            result.error =
                quoted + ": unknown unit \"" + split.unitAsGiven + "\"; units: " + unitList;
            return result;
        }
        unit = static_cast<Unit>(found->unit);
    }
    result.value = split.number * factor(unit);
    if (!std::isfinite(result.value)) {
        result.error = quoted + " is out of range";
    } else if (result.value == 0.0 && zero == ZeroIs::kRefused) {
        result.error = quoted + " must be greater than zero";
    }
    return result;
}

}  // namespace

double LitresPerHourPer(FlowUnit unit) {
    switch (unit) {
        case FlowUnit::kLitresPerHour:
            return 1.0;
        case FlowUnit::kLitresPerSecond:
            return 3600.0;
        case FlowUnit::kLitresPerMinute:
            return 60.0;
        case FlowUnit::kCubicMetresPerHour:
            return 1000.0;
        case FlowUnit::kUsGallonsPerMinute:
            return kLitresPerUsGallon * 60.0;
    }
    return 1.0;
}

double KiloPascalPer(PressureUnit unit) {
    switch (unit) {
        case PressureUnit::kKiloPascal:
            return 1.0;
        case PressureUnit::kPascal:
            return 0.001;
        case PressureUnit::kMillibar:
            return 0.1;
        case PressureUnit::kBar:
            return 100.0;
        case PressureUnit::kPsi:
            return kPascalPerPsi / 1000.0;
        case PressureUnit::kMetreOfWater:
            return kPascalPerMetreOfWater / 1000.0;
        case PressureUnit::kFootOfWater:
            return kPascalPerFootOfWater / 1000.0;
    }
    return 1.0;
}

const char* UnitSymbol(FlowUnit unit) {
    switch (unit) {
        case FlowUnit::kLitresPerHour:
            return "l/h";
        case FlowUnit::kLitresPerSecond:
            return "l/s";
        case FlowUnit::kLitresPerMinute:
            return "l/min";
        case FlowUnit::kCubicMetresPerHour:
            return "m\xC2\xB3/h";
        case FlowUnit::kUsGallonsPerMinute:
            return "gpm";
    }
    return "";
}

const char* UnitSymbol(PressureUnit unit) {
    switch (unit) {
        case PressureUnit::kKiloPascal:
            return "kPa";
        case PressureUnit::kPascal:
            return "Pa";
        case PressureUnit::kMillibar:
            return "mbar";
        case PressureUnit::kBar:
            return "bar";
        case PressureUnit::kPsi:
            return "psi";
        case PressureUnit::kMetreOfWater:
            return "mH\xE2\x82\x82O";
        case PressureUnit::kFootOfWater:
            return "ftH\xE2\x82\x82O";
    }
    return "";
}

FlowUnit DefaultFlowUnit(UnitSystem system) {
    return system == UnitSystem::kUs ? FlowUnit::kUsGallonsPerMinute : FlowUnit::kLitresPerHour;
}

PressureUnit DefaultPressureUnit(UnitSystem system) {
    return system == UnitSystem::kUs ? PressureUnit::kPsi : PressureUnit::kKiloPascal;
}

ParsedQuantity ParseFlow(std::string_view text, FlowUnit defaultUnit, ZeroIs zero) {
    return ParseWithUnits(text, defaultUnit, std::span(kFlowSpellings), kFlowUnitList,
                          LitresPerHourPer, zero);
}

ParsedQuantity ParsePressure(std::string_view text, PressureUnit defaultUnit, ZeroIs zero) {
    return ParseWithUnits(text, defaultUnit, std::span(kPressureSpellings), kPressureUnitList,
                          KiloPascalPer, zero);
}

ParsedQuantity ParseDensity(std::string_view text) {
    ParsedQuantity result = ParseWithUnits(
        text, 0, std::span(kDensitySpellings), "kg/m3", [](int) { return 1.0; }, ZeroIs::kRefused);
    if (result.ok() && !(result.value >= kMinDensity && result.value <= kMaxDensity)) {
        result.error = Quoted(text) + " is outside 500 to 2000 kg/m\xC2\xB3";
    }
    return result;
}

ParsedQuantity ParseHeatLoad(std::string_view text, PowerUnit defaultUnit) {
    const auto watts = [](PowerUnit unit) {
        return unit == PowerUnit::kKilowatt     ? 1000.0
               : unit == PowerUnit::kBtuPerHour ? kWattPerBtuPerHour
                                                : 1.0;
    };
    return ParseWithUnits(text, defaultUnit, std::span(kPowerSpellings), kPowerUnitList, watts,
                          ZeroIs::kRefused);
}

ParsedQuantity ParseTemperatureDifference(std::string_view text,
                                          TemperatureDifferenceUnit defaultUnit) {
    const auto kelvins = [](TemperatureDifferenceUnit unit) {
        return unit == TemperatureDifferenceUnit::kFahrenheit ? 5.0 / 9.0 : 1.0;
    };
    return ParseWithUnits(text, defaultUnit, std::span(kTemperatureDifferenceSpellings),
                          kTemperatureDifferenceUnitList, kelvins, ZeroIs::kRefused);
}

}  // namespace core
