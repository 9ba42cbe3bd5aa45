#pragma once

#include <string>
#include <vector>

#include "framework/device_context.h"
#include "views/chart_geometry.h"

// The chart's placement on one target and the walk along its two axes' ticks, shared by the
// axes, the grid and the labels so that all of them stand at the same pixels.
namespace chart {

struct ChartLayout {
    int W = 0;  // width of "8"
    int H = 0;  // height of "8" as one line
    int G = 0;  // gap between an axis and its labels
    int minorTick = 0;
    int halfTick = 0;
    int unitTick = 0;
    int Wd = 0;  // client or printable width
    int Hd = 0;
    int X0 = 0;  // x of the Kv axis
    int B = 0;   // room below the position axis
    int plotW = 0;
    int plotH = 0;
    int yBase = 0;
    int yTop = 0;
    float u = 1.0f;  // setting units per pixel
    float v = 1.0f;  // pixels per Kv unit
    float s = 0.1f;  // Kv tick step
    float posFirst = 0.0f;

    int X(float p) const { return X0 + Rnd((p - posFirst) / u); }
    int Y(float k) const { return yBase - Rnd(k * v); }
};

// Whether the whole Kv value k (i / 2) gets a label at v pixels per Kv unit; 500 is not
// among the intervals.
inline bool KvLabelWanted(int k, float v, int H) {
    struct Rule {
        int multiple;
        float factor;
    };
    static constexpr Rule kRules[] = {{1, 1.25f},      {5, 0.25f},     {10, 0.125f},
                                      {50, 0.025f},    {100, 0.0125f}, {200, 0.00625f},
                                      {1000, 0.00125f}};
    for (const Rule& rule : kRules) {
        if (k % rule.multiple == 0 && v > rule.factor * static_cast<float>(H)) {
            return true;
        }
    }
    return false;
}

// Calls tick(x, length, drawn, label) for every tenth of the position axis from the first
// position on; label is the whole position written under the tick, or -1 for none.
template <class Tick>
void WalkPositionTicks(const ChartLayout& l, Tick&& tick) {
    const float unitPixels = 1.0f / l.u;
    const bool bWide = unitPixels > 3.0f * static_cast<float>(l.W);
    const bool bHalf = unitPixels > 1.5f * static_cast<float>(l.W);
    int last = Trunc(2.0f * l.posFirst - 0.1);
    float p = l.posFirst;
    for (;;) {
        const int x = l.X(p);
        if (x > l.X0 + l.plotW) {
            break;
        }
        const int i = Trunc(2.0f * p + 0.1);
        int len = l.minorTick;
        int label = -1;
        if (i > last) {
            if (i % 2 != 0) {
                len = l.halfTick;
            } else {
                len = l.unitTick;
                if (i % 4 == 0 || bWide) {
                    label = i / 2;
                }
            }
            last = i;
        }
        tick(x, len, bWide || len > l.halfTick || (len > l.minorTick && bHalf), label);
        const float next = static_cast<float>(Trunc((p + 0.105) * 10.0) * 0.1);
        if (!(next > p)) {
            break;
        }
        p = next;
    }
}

// Calls tick(y, length, drawn, label) for every Kv tick step from 0 up to the top of the plot;
// label is the whole Kv written beside the tick, or -1 for none.
template <class Tick>
void WalkKvTicks(const ChartLayout& l, Tick&& tick) {
    const float H = static_cast<float>(l.H);
    int last = -1;
    float k = 0.0f;
    for (;;) {
        const int y = l.Y(k);
        if (y < l.yTop) {
            break;
        }
        const int i = Trunc(2.0f * k + 0.1);
        if (i > last && i % 2 != 0) {
            tick(y, l.halfTick, l.v > 1.1111112f * H, -1);
            last = i;
        } else if (i > last) {
            tick(y, l.unitTick, l.v > 0.11111111f * H || i % 20 == 0,
                 KvLabelWanted(i / 2, l.v, l.H) ? i / 2 : -1);
            last = i;
        } else {
            tick(y, l.minorTick, l.v > 1.5f * H, -1);
        }
        const float next = k + l.s;
        if (!(next > k)) {
            break;
        }
        k = next;
    }
}

// A label of the Kv axis and the height it stands at.
struct KvLabel {
    int y = 0;
    std::string text;
};

// The labels of the Kv axis with the grid on: the whole values as without it, or, when those
// would be fewer than three, values at the largest decimal step (0.5, 0.2, 0.1, ...) that gives
// three or more, so that a value between 0 and the last Kv can be read. Empty when neither fits.
std::vector<KvLabel> GridKvLabels(const ChartLayout& l, float kvLast, bool* decimal);

// Light grey lines across the plot at the position labels and at the given Kv labels.
void DrawGrid(fw::DeviceContext* pDC, const ChartLayout& l, bool positionAxis,
              const std::vector<KvLabel>& kvLabels, const fw::Pen& pen);

}  // namespace chart
