#pragma once

#include <cmath>

// Pixel arithmetic of the chart.
namespace chart {

// Pixel coordinates stay inside this range, far outside any device, so that a wild value
// (an extreme Kv of a loaded catalogue) never overflows an int.
constexpr double kPixelLimit = 1.0e7;

// x + 0.5 truncated toward zero, the chart's rounding of a pixel position.
inline int Rnd(double x) {
    if (!(x > -kPixelLimit)) {
        return std::isnan(x) ? static_cast<int>(kPixelLimit) : static_cast<int>(-kPixelLimit);
    }
    if (x > kPixelLimit) {
        return static_cast<int>(kPixelLimit);
    }
    return static_cast<int>(x + 0.5);
}

// Truncation toward zero, kept within the pixel range as well.
inline int Trunc(double x) {
    if (!(x > -kPixelLimit)) {
        return static_cast<int>(-kPixelLimit);
    }
    if (x > kPixelLimit) {
        return static_cast<int>(kPixelLimit);
    }
    return static_cast<int>(x);
}

}  // namespace chart
