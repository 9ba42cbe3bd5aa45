/*
 * Reads typed quantities into base units and words the refusals. SplitQuantity cuts the text into
 * a number and a folded unit, ParseWithUnits looks the unit up in a spelling table and multiplies
 * by its factor, and the public parsers add their own limits on the converted value. An error
 * found early is passed on unchanged, so a later check runs only while the result is still ok.
 * Settings take the same route through ParseNumber and are then checked against the table of a
 * valve size. Nothing here keeps state between calls.
 */
#include "core/units.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>
#include <vector>

#include "core/number_format.h"
#include "core/translate_mark.h"

namespace core {
namespace {

// The unit is held as an int so that one struct and one lookup serve several enums; the templates
// cast it back to the enum the table was written for. A table must therefore be paired with its
// own enum.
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
// Shown in the unknown-unit message. It is not built from the table above, so a new unit has to be
// added in both places.
constexpr const char* kFlowUnitList = "l/h, l/s, l/min, m3/h, gpm";

// Because input is folded first, an entry with a capital letter or a space would never match. Case
// cannot tell units apart either: "MBAR" is read as millibar.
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
// Shorter than the table on purpose of the message alone: "C" and "°C" are accepted as kelvins
// without being listed.
constexpr const char* kTemperatureDifferenceUnitList = "K, F";

// There is one density unit, so the number is a plain 0 and the factor in ParseDensity ignores it.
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
        // Without the cast, UTF-8 bytes would be negative where char is signed, pass the test for
        // being below 0x20 and be escaped. With it "³" stays readable, while a line feed, byte
        // 0x0A, becomes the four characters \x0A.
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

// Line breaks do not count as space. A field holding "300" and a line feed keeps the line feed as
// its unit text and is refused as an unknown unit, shown escaped.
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

// Compares a prefix, not a whole word: "infinity" starts with "inf". The word must be given in
// lower case without spaces, since the text is folded before the comparison.
bool StartsWithWord(std::string_view text, std::string_view word) {
    if (text.size() < word.size()) {
        return false;
    }
    return FoldUnit(text.substr(0, word.size())) == word;
}

// The number and the unit text after it, or an error. The unit is looked up by the caller.
struct NumberAndUnit {
    // The other fields are meaningful only while error is empty. unitAsGiven is trimmed and has
    // its control characters escaped, ready to be put in a message, whereas unit is the form the
    // tables are searched with.
    double number = 0.0;
    std::string unit;  // folded
    std::string unitAsGiven;
    std::string error;
};

// The number's digits as written, up to where the unit starts: digits, one separator, an
// exponent. Both separators are taken so that the wrong one can be explained.
std::size_t NumberLength(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (IsDigit(text[i]) || text[i] == '.' || text[i] == ',')) {
        ++i;
    }
    // The exponent is taken only when a digit follows the "e" and its optional sign. "5e3l/h"
    // gives a length of 3, but "5e" gives 1 and leaves "e" to be reported as a unit.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            ++j;
        }
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j])) {
                ++j;
            }
            i = j;
        }
    }
    return i;
}

// Whether digits (point as separator, maybe an exponent) that do not fit a double are too small
// rather than too large: the first significant digit lies before the units place.
bool IsTooSmall(std::string_view digits) {
    // magnitude is the power of ten of the first nonzero digit. For "0.001e-400" it falls to -3,
    // the exponent makes it -403, and the number is too small. For "123e400" it rises to 2, the
    // sum is 402, and the number is too large.
    long long magnitude = 0;
    bool seenPoint = false;
    bool found = false;
    std::size_t i = 0;
    for (; i < digits.size() && (IsDigit(digits[i]) || digits[i] == '.'); ++i) {
        if (digits[i] == '.') {
            seenPoint = true;
        } else if (!found && digits[i] != '0') {
            found = true;
            magnitude = seenPoint ? magnitude - 1 : 0;
        } else if (found && !seenPoint) {
            ++magnitude;
        } else if (!found && seenPoint) {
            --magnitude;
        }
    }
    long long exponent = 0;
    bool negativeExponent = false;
    if (i < digits.size()) {
        ++i;  // the 'e'
        if (i < digits.size() && (digits[i] == '+' || digits[i] == '-')) {
            negativeExponent = digits[i] == '-';
            ++i;
        }
        for (; i < digits.size(); ++i) {
            // The cap keeps the sum from overflowing however many exponent digits were typed.
            exponent = std::min(exponent * 10 + (digits[i] - '0'), 100000LL);
        }
    }
    return magnitude + (negativeExponent ? -exponent : exponent) < 0;
}

// A number for a message, in the separator the field takes.
std::string Reading(std::string_view digits, char separator) {
    // Expects a point in digits, as from_chars does whatever the locale. Text that does not parse
    // completely, or does not fit a double, gives an empty string, which WrongSeparator takes as
    // "no such reading".
    double value = 0.0;
    const char* end = digits.data() + digits.size();
    const auto parsed = std::from_chars(digits.data(), end, value);
    if (parsed.ec != std::errc() || parsed.ptr != end) {
        return {};
    }
    return LocalizeDecimal(FormatShortest(value), separator);
}

// "\"1,500\": use 1500 or 1.5": the two things the other separator may have meant, as far as
// each makes sense (a thousands group has three digits; a decimal separator appears once).
std::string WrongSeparator(std::string_view given, std::string_view sign, std::string_view number,
                           std::string_view unit, char separator, char other) {
    std::string suffix;
    if (!unit.empty()) {
        suffix.append(" ").append(Shown(unit));
    }
    std::vector<std::string> readings;
    // Tracks whether the other separator can be a thousands separator: something must stand before
    // the first one and exactly three digits after each. With a decimal point, "1,234,567" passes
    // and reads as 1234567, while "1,5" fails on its single digit. A number that also holds the
    // proper separator is never taken as grouped.
    bool grouped = number.find(separator) == std::string_view::npos;
    std::string thousands;
    std::size_t groupDigits = 0;
    bool inGroup = false;
    for (const char c : number) {
        if (c == other) {
            grouped = grouped && (!inGroup || groupDigits == 3) && !thousands.empty();
            inGroup = true;
            groupDigits = 0;
        } else {
            thousands += c;
            groupDigits += IsDigit(c) ? 1 : 0;
        }
    }
    // The last group has no separator after it to trigger the check in the loop, so it is checked
    // here.
    grouped = grouped && groupDigits == 3;
    if (grouped) {
        const std::string shown = Reading(thousands, '.');
        if (!shown.empty()) {
            readings.push_back(std::string(sign).append(shown).append(suffix));
        }
    }
    if (std::count(number.begin(), number.end(), other) == 1 &&
        number.find(separator) == std::string_view::npos) {
        std::string decimal(number);
        std::replace(decimal.begin(), decimal.end(), other, '.');
        const std::string shown =
            std::string(sign).append(Reading(decimal, separator)).append(suffix);
        // The length test drops a reading that came back empty, leaving just sign and suffix. The
        // comparison keeps one suggestion when both meanings agree, as for "0,000", which is zero
        // either way.
        if (shown.size() > sign.size() + suffix.size() &&
            (readings.empty() || readings.front() != shown)) {
            readings.push_back(shown);
        }
    }
    std::string message = Quoted(given) + ": ";
    // Neither meaning fits, as in "1,234,56": the last group is too short for thousands, and two
    // commas cannot be one decimal separator. The general advice is given instead.
    if (readings.empty()) {
        return message + (separator == '.'
                              ? QX_CORE_TR("core", "use a decimal point, not a comma")
                              : QX_CORE_TR("core", "use a decimal comma, not a point"));
    }
    return message +
           (readings.size() > 1
                ? FillPlaceholders(QX_CORE_TR("core", "use %1 or %2"), {readings[0], readings[1]})
                : FillPlaceholders(QX_CORE_TR("core", "use %1"), {readings[0]}));
}

// The order of the checks decides which message the user sees, since the first failure returns.
// The sign is taken off first, then words, separators and missing digits are judged, and the
// conversion comes last. negativeAllowed matters only once the number itself has been read.
NumberAndUnit SplitQuantity(std::string_view given, char separator, bool negativeAllowed) {
    NumberAndUnit result;
    const std::string quoted = Quoted(given);
    std::string_view text = Trim(given);
    bool negative = false;
    std::string_view sign;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        // A plus is dropped, a minus is kept so that suggestions can repeat it. The text is not
        // trimmed again after the sign, so "- 5" is refused as having no number.
        sign = text.substr(0, negative ? 1 : 0);
        text.remove_prefix(1);
    }
    // NumberLength finds no digits in these words, so without this test they would be reported as
    // having no number.
    if (StartsWithWord(text, "nan") || StartsWithWord(text, "inf")) {
        result.error = quoted + QX_CORE_TR("core", " is not a finite number");
        return result;
    }
    const std::string_view number = text.substr(0, NumberLength(text));
    const std::string_view unit = text.substr(number.size());
    const char other = separator == ',' ? '.' : ',';
    // The unit text is searched too, because a number ends after its exponent: in "1e3,5" the
    // comma lands in the unit. This comes before the unit lookup so that the comma is explained
    // instead of being called an unknown unit.
    if (number.find(other) != std::string_view::npos ||
        unit.find(other) != std::string_view::npos) {
        result.error = WrongSeparator(given, sign, number, Trim(unit), separator, other);
        return result;
    }
    if (std::count(number.begin(), number.end(), separator) > 1) {
        result.error = quoted + QX_CORE_TR("core", " is not a number");
        return result;
    }
    if (number.empty() || number.find_first_of("0123456789") == std::string_view::npos ||
        !(IsDigit(number.front()) || number.front() == separator)) {
        result.error = quoted + QX_CORE_TR("core", " has no number");
        return result;
    }
    std::string digits(number);
    // from_chars knows no decimal separator but the point.
    std::replace(digits.begin(), digits.end(), separator, '.');
    const char* end = digits.data() + digits.size();
    const auto parsed = std::from_chars(digits.data(), end, result.number);
    if (parsed.ec == std::errc::invalid_argument || parsed.ptr != end) {
        result.error = quoted + QX_CORE_TR("core", " has no number");
        return result;
    }
    // from_chars gives the same code for overflow and underflow and leaves the number untouched,
    // so the digits themselves have to tell which it was.
    if (parsed.ec == std::errc::result_out_of_range) {
        result.error = quoted + (IsTooSmall(digits) ? QX_CORE_TR("core", " is too small")
                                                    : QX_CORE_TR("core", " is too large"));
        return result;
    }
    // "-0" is accepted even where negatives are refused, and stays a plain zero.
    if (negative && result.number != 0.0) {
        if (!negativeAllowed) {
            result.error = quoted + QX_CORE_TR("core", " is negative");
            return result;
        }
        result.number = -result.number;
    }
    result.unit = FoldUnit(unit);
    result.unitAsGiven = Shown(Trim(unit));
    return result;
}

// Reads a quantity whose unit is one of spellings (or defaultUnit when none is written).
// value receives the number times the factor of the unit.
template <typename Unit, typename Factor>
ParsedQuantity ParseWithUnits(std::string_view text, Unit defaultUnit,
                              std::span<const UnitSpelling> spellings, const char* unitList,
                              Factor factor, ZeroIs zero, char separator) {
    ParsedQuantity result;
    const NumberAndUnit split = SplitQuantity(text, separator, false);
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
    // The product is checked again because the factor can push a valid number out of range: 1e308
    // kW becomes infinite in watts. A nonzero number that vanishes in the product is called too
    // small before the zero test, so the user is not told that a zero was typed. On failure value
    // may still hold the product, so callers must look at ok() first.
    result.value = split.number * factor(unit);
    if (!std::isfinite(result.value)) {
        result.error = quoted + QX_CORE_TR("core", " is too large");
    } else if (result.value == 0.0 && split.number != 0.0) {
        result.error = quoted + QX_CORE_TR("core", " is too small");
    } else if (result.value == 0.0 && zero == ZeroIs::kRefused) {
        result.error = quoted + QX_CORE_TR("core", " must be greater than zero");
    }
    return result;
}

}  // namespace

// One unit expressed in l/h: a US gallon per minute is 3.785411784 * 60 = 227.12470704 l/h. The
// return after the switch treats a value outside the enum as the base unit, so the result is never
// zero and can be divided by.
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

// The constants are in pascals, hence the division by 1000: 1 psi is 6.894757293168 kPa, so
// "1.45psi" reads as about 9.997 kPa.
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

// Every symbol, once folded, is also in kFlowSpellings, so text shown with it can be typed back. A
// changed symbol needs its spelling there. The strings are literals and are not to be freed.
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

// These symbols likewise have their folded forms in kPressureSpellings, the subscript ₂ included.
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

ParsedQuantity ParseFlow(std::string_view text, FlowUnit defaultUnit, ZeroIs zero, char separator) {
    ParsedQuantity result = ParseWithUnits(text, defaultUnit, std::span(kFlowSpellings),
                                           kFlowUnitList, LitresPerHourPer, zero, separator);
    // The limits apply to the converted l/h, whatever unit was typed: 50000 gpm is about 11.4
    // million l/h and refused, while 10000 m3/h is exactly the limit and passes. A zero that
    // reaches this point was allowed, so the lower limit leaves it alone.
    if (result.ok() && result.value > kMaxFlowLh) {
        result.error = Quoted(text) +
                       FillPlaceholders(QX_CORE_TR("core", " is above the largest flow, %1 l/h"),
                                        {LocalizeDecimal(FormatShortest(kMaxFlowLh), separator)});
    } else if (result.ok() && result.value > 0 && result.value < kMinFlowLh) {
        result.error = Quoted(text) +
                       FillPlaceholders(QX_CORE_TR("core", " is below the smallest flow, %1 l/h"),
                                        {LocalizeDecimal(FormatShortest(kMinFlowLh), separator)});
    }
    return result;
}

ParsedQuantity ParsePressure(std::string_view text, PressureUnit defaultUnit, ZeroIs zero,
                             char separator) {
    ParsedQuantity result = ParseWithUnits(text, defaultUnit, std::span(kPressureSpellings),
                                           kPressureUnitList, KiloPascalPer, zero, separator);
    if (result.ok() && result.value > kMaxPressureKpa) {
        // The limit is written out in the text, unlike those for flow, so this message and
        // kMaxPressureKpa have to change together. Exactly 100 bar is still accepted.
        result.error = Quoted(text) +
                       QX_CORE_TR("core", " is above the largest pressure drop, 10 MPa (100 bar)");
    } else if (result.ok() && result.value < kMinDropKpa &&
               (zero == ZeroIs::kRefused || result.value > 0.0)) {
        // Where zero means "no drop", a drop too small to read (0.5 Pa, 1e-300 kPa) is still
        // refused: it gives no physical flow, only a number of hundreds of digits.
        result.error =
            Quoted(text) + QX_CORE_TR("core", " is below the smallest pressure drop, 1 Pa");
    }
    return result;
}

ParsedQuantity ParseDensity(std::string_view text, char separator) {
    ParsedQuantity result = ParseWithUnits(
        text, 0, std::span(kDensitySpellings), "kg/m3", [](int) { return 1.0; }, ZeroIs::kRefused,
        separator);
    // Both ends of the range are accepted. The message repeats them as fixed text and must follow
    // kMinDensity and kMaxDensity.
    if (result.ok() && !(result.value >= kMinDensity && result.value <= kMaxDensity)) {
        result.error = Quoted(text) + QX_CORE_TR("core", " is outside 500 to 2000 kg/m\xC2\xB3");
    }
    return result;
}

// Beyond refusing zero and negatives it sets no limits of its own. "8530 BTU/h" gives about 2500
// W.
ParsedQuantity ParseHeatLoad(std::string_view text, PowerUnit defaultUnit, char separator) {
    const auto watts = [](PowerUnit unit) {
        return unit == PowerUnit::kKilowatt     ? 1000.0
               : unit == PowerUnit::kBtuPerHour ? kWattPerBtuPerHour
                                                : 1.0;
    };
    return ParseWithUnits(text, defaultUnit, std::span(kPowerSpellings), kPowerUnitList, watts,
                          ZeroIs::kRefused, separator);
}

// Just a factor and no offset of 32, since this is a difference: "36F" is 36 * 5 / 9 = 20 K.
ParsedQuantity ParseTemperatureDifference(std::string_view text,
                                          TemperatureDifferenceUnit defaultUnit, char separator) {
    const auto kelvins = [](TemperatureDifferenceUnit unit) {
        return unit == TemperatureDifferenceUnit::kFahrenheit ? 5.0 / 9.0 : 1.0;
    };
    return ParseWithUnits(text, defaultUnit, std::span(kTemperatureDifferenceSpellings),
                          kTemperatureDifferenceUnitList, kelvins, ZeroIs::kRefused, separator);
}

// Sign::kPositive refuses negatives but lets zero through. Whatever follows the number counts as a
// unit and is refused, so "50%" is not a plain number.
ParsedQuantity ParseNumber(std::string_view text, Sign sign, char separator) {
    ParsedQuantity result;
    const NumberAndUnit split = SplitQuantity(text, separator, sign == Sign::kAny);
    if (!split.error.empty()) {
        result.error = split.error;
    } else if (!split.unit.empty()) {
        result.error = Quoted(text) + QX_CORE_TR("core", " is not a plain number");
    } else {
        result.value = split.number;
    }
    return result;
}

namespace {

// Splits with the same NumberLength as SplitQuantity, so both see the same unit, but does not
// judge the number: "1,5 l/h" gives its unit under either separator, and so does "l/h" alone. When
// nothing matches, *unit is left as it was. unit must not be null.
template <typename Unit>
bool TypedUnit(std::string_view text, std::span<const UnitSpelling> spellings, Unit* unit) {
    std::string_view rest = Trim(text);
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
        rest.remove_prefix(1);
    }
    const std::string folded = FoldUnit(rest.substr(NumberLength(rest)));
    for (const UnitSpelling& spelling : spellings) {
        if (!folded.empty() && folded == spelling.text) {
            *unit = static_cast<Unit>(spelling.unit);
            return true;
        }
    }
    return false;
}

}  // namespace

bool TypedFlowUnit(std::string_view text, FlowUnit* unit) {
    return TypedUnit(text, std::span(kFlowSpellings), unit);
}

bool TypedPressureUnit(std::string_view text, PressureUnit* unit) {
    return TypedUnit(text, std::span(kPressureSpellings), unit);
}

// A missing size or an empty table gives an empty string; the guard also keeps pointCount - 1 from
// indexing before the first position.
std::string TableRangeText(const ValveSize* size, char separator) {
    if (size == nullptr || size->pointCount <= 0) {
        return {};
    }
    return FillPlaceholders(
        QX_CORE_TR("core", "%1 to %2"),
        {LocalizeDecimal(FormatHundredths(size->positions[0]), separator),
         LocalizeDecimal(FormatHundredths(size->positions[size->pointCount - 1]), separator)});
}

// The range is tested first, so a setting with both faults is reported as outside. The result has
// no leading space and no quoted input, which lets ParseSetting put the typed text before it.
std::string SettingProblem(const ValveSize* size, const Setting& setting, SettingFrom from,
                           char separator) {
    if (!IsWithinTable(size, setting)) {
        return FillPlaceholders(QX_CORE_TR("core", "is outside %1"),
                                {TableRangeText(size, separator)});
    }
    if (from == SettingFrom::kHandwheel && !setting.IsHundredths()) {
        return QX_CORE_TR("core", "has more than two decimals; a handwheel is set in hundredths");
    }
    return {};
}

// A text that is no number leaves the setting at its default, whereas one that fails the size
// check still returns the setting that was read.
ParsedSetting ParseSetting(std::string_view text, const ValveSize* size, SettingFrom from,
                           char separator) {
    ParsedSetting result;
    const ParsedQuantity number = ParseNumber(text, Sign::kPositive, separator);
    if (!number.ok()) {
        result.error = number.error;
        return result;
    }
    result.setting = SettingFromDecimal(number.value);
    const std::string problem = SettingProblem(size, result.setting, from, separator);
    if (!problem.empty()) {
        // The message does not say which rule failed, so the range is tested again to set outside.
        result.outside = !IsWithinTable(size, result.setting);
        result.error = Quoted(text) + " " + problem;
    }
    return result;
}

}  // namespace core
