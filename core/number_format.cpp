/*
 * Turns numbers into display text with a point as the decimal separator, whatever the locale,
 * except where AppendFixed falls back to printf. The fixed-decimal, shortest and significant-digit
 * formatters form the base. The flow, pressure, Kv, setting and deviation formatters convert the
 * unit or choose the decimals, then call one of these. No state is kept between calls, and a comma
 * is put in afterwards by LocalizeDecimal on the finished text.
 */
#include "core/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/flow.h"
#include "core/kv_eval.h"
#include "core/setting_solver.h"

namespace core {

std::string FormatFixed(double value, int decimals) {
    std::string text;
    AppendFixed(text, value, decimals);
    return text;
}

void AppendFixed(std::string& out, double value, int decimals) {
    // to_chars rounds exactly as printf's "%1.*f" does in the C locale, at a fraction of the
    // cost; values too long for the buffer (beyond any Kv or position) fall back to printf.
    char text[80];
    const std::to_chars_result result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    if (result.ec == std::errc()) {
        out.append(text, result.ptr);
        return;
    }
    // snprintf returns the untruncated length, so the clamp keeps the append inside the buffer: at
    // most 79 characters, and none on a negative error result.
    const int length = std::snprintf(text, sizeof text, "%1.*f", decimals, value);
    out.append(text, static_cast<std::size_t>(std::clamp(length, 0, int{sizeof text} - 1)));
}

std::string FormatExact(double value) {
    char text[64];
    const std::to_chars_result result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 17);
    // Seventeen significant digits are enough for any double to read back unchanged.
    return std::string(text, result.ptr);
}

namespace {

// Shortest round-trip digits in fixed notation; the buffer holds the longest double so written
// (about 310 digits before the point, or 1074 after it for the smallest subnormal).
template <typename T>
std::string Shortest(T value) {
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    char text[1200];
    const std::to_chars_result result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return std::string(text, result.ptr);
}

}  // namespace

std::string FormatShortest(double value) {
    return Shortest(value);
}

// A separate overload, because widening to double first would print 0.1f as 0.10000000149011612
// instead of 0.1.
std::string FormatShortest(float value) {
    return Shortest(value);
}

std::string FormatHundredths(long long hundredths) {
    const bool negative = hundredths < 0;
    // Negating in unsigned arithmetic stays defined even for the smallest long long, whose
    // magnitude does not fit the signed type.
    const unsigned long long magnitude = negative
                                             ? 0ULL - static_cast<unsigned long long>(hundredths)
                                             : static_cast<unsigned long long>(hundredths);
    std::string text(negative ? "-" : "");
    text.append(std::to_string(magnitude / 100));
    const unsigned long long fraction = magnitude % 100;
    // Trailing zeros are dropped: 640 gives "6.4", 605 gives "6.05" and 600 gives "6".
    if (fraction != 0) {
        text += '.';
        text += static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0) {
            text += static_cast<char>('0' + fraction % 10);
        }
    }
    return text;
}

std::string FormatSetting(float position) {
    return FormatSetting(SettingFromPosition(position));
}

std::string FormatSetting(const Setting& setting) {
    // Going through the hundredths prints the node 6.3999996 as "6.4"; other positions show their
    // float's own shortest digits.
    return setting.IsHundredths() ? FormatHundredths(setting.hundredths)
                                  : FormatShortest(setting.node);
}

std::string LocalizeDecimal(std::string text, char separator) {
    // Replaces every point, so the text should hold no other points than decimal ones.
    for (char& c : text) {
        if (c == '.') {
            c = separator;
        }
    }
    return text;
}

std::string FormatSignificant(double value, int digits) {
    // Zero has no finite logarithm, and casting an infinite or NaN one to int would be undefined.
    if (value == 0.0 || !std::isfinite(value)) {
        return FormatFixed(value, 0);
    }
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    // 123.456 to 4 digits has magnitude 2, so one decimal: "123.5". Digits before the point are
    // never rounded away: 12345 stays "12345". Rounding up to a new power of ten shows one digit
    // more, as 9.9996 gives "10.000".
    return FormatFixed(value, std::clamp(digits - 1 - magnitude, 0, 9));
}

std::string FormatRounded(double value, int digits) {
    std::string text = FormatSignificant(value, digits);
    // Without a point the zeros belong to the integer, so "100" must stay whole.
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    return text;
}

std::string FormatFlow(double flowLh, FlowUnit unit) {
    return FormatSignificant(FlowFromLitresPerHour(flowLh, unit), 4) + " " + UnitSymbol(unit);
}

std::string FormatPressureDrop(double dpKpa, PressureUnit unit) {
    return FormatSignificant(PressureFromKiloPascal(dpKpa, unit), 4) + " " + UnitSymbol(unit);
}

std::string FormatDensity(double density) {
    char text[64];
    const std::to_chars_result result =
        std::to_chars(text, text + sizeof text, density, std::chars_format::general, 6);
    return std::string(text, result.ptr) + " kg/m\xC2\xB3";
}

std::string FormatKvCv(const ValveSize* size, double kv) {
    const int decimals = GetKvDecimals(size);
    return FormatFixed(static_cast<float>(kv), decimals) + " (Cv " +
           FormatFixed(CvFromKv(kv), decimals) + ")";
}

std::string FormatSolvedSetting(const ValveSize* size, float setting) {
    return FormatFixed(setting, GetSettingDecimals(size) + 1);
}

std::string FormatHandwheelSetting(const ValveSize* size, float setting) {
    return FormatFixed(setting, GetSettingDecimals(size));
}

std::string FormatDeviation(double percent) {
    if (!std::isfinite(percent)) {
        return FormatShortest(percent) + " %";
    }
    std::string digits = FormatFixed(percent, 1);
    // A small negative such as -0.04 rounds to "-0.0"; dropping its sign here makes it print as
    // "+0.0 %".
    if (digits == "-0.0") {
        digits = "0.0";
    }
    std::string text(digits.front() == '-' ? "" : "+");
    return text.append(digits).append(" %");
}

}  // namespace core
