#pragma once

#include <cstdio>
#include <string>

namespace cli {

// value with the given decimals, as the desktop table prints it ("%1.*f"). The tool never sets
// a locale, so the decimal separator is always a point.
inline std::string FormatFixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%1.*f", decimals, value);
    return text;
}

// value with every digit a double holds.
inline std::string FormatExact(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

}  // namespace cli
