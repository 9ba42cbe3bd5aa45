/*
 * Chooses the Kv labels used while the grid is on and draws the grid lines through them.
 * GridKvLabels runs first; its list goes to DrawGrid, and its decimal flag tells the caller to
 * write these labels instead of the whole numbers from the tick walk. Both take their pixels from
 * the same ChartLayout, so lines, ticks and labels coincide.
 */
#include <array>
#include <cmath>
#include <cstdio>

#include "core/number_format.h"
#include "views/chart_layout.h"

namespace chart {

namespace {

// The decimal steps of the small-range labels with the decimals each is written with.
struct DecimalStep {
    float step;
    int decimals;
};
constexpr std::array<DecimalStep, 9> kDecimalSteps = {{{0.5f, 1},
                                                       {0.2f, 1},
                                                       {0.1f, 1},
                                                       {0.05f, 2},
                                                       {0.02f, 2},
                                                       {0.01f, 2},
                                                       {0.005f, 3},
                                                       {0.002f, 3},
                                                       {0.001f, 3}}};

std::string Fixed(double value, int decimals) {
    return core::FormatFixed(value, decimals);
}

}  // namespace

std::vector<KvLabel> GridKvLabels(const ChartLayout& l, float kvLast, bool* decimal) {
    *decimal = false;
    std::vector<KvLabel> labels;
    WalkKvTicks(l, [&](int y, int, bool, int label) {
        if (label >= 0) {
            labels.push_back({y, std::to_string(label)});
        }
    });
    // The negated test also turns away NaN, and an infinite last Kv must not reach the conversion
    // to int below.
    if (labels.size() >= 3 || !(kvLast > 0.0f) || !std::isfinite(kvLast)) {
        return labels;
    }
    for (const DecimalStep& d : kDecimalSteps) {
        // The small tolerance keeps a last Kv of exactly a multiple of the step on the axis.
        const int count = static_cast<int>(std::floor(kvLast / d.step + 1e-4f)) + 1;
        // The count includes the label at 0. For a last Kv of 0.35, step 0.5 gives 1 and 0.2 gives
        // 2, so both are passed over; 0.1 gives 4: 0.0, 0.1, 0.2 and 0.3.
        if (count < 3) {
            continue;
        }
        // Labels closer than a line would run into each other; then the whole ones stay.
        if (d.step * l.v < static_cast<float>(l.H)) {
            // The steps only get smaller from here, so no later one could leave more room.
            break;
        }
        std::vector<KvLabel> fine;
        for (int n = 0; n < count; ++n) {
            const double k = n * static_cast<double>(d.step);
            const int y = l.Y(static_cast<float>(k));
            if (y < l.yTop) {
                break;
            }
            fine.push_back({y, Fixed(k, d.decimals)});
        }
        *decimal = true;
        return fine;
    }
    return labels;
}

void DrawGrid(fw::DeviceContext* pDC, const ChartLayout& l, bool positionAxis,
              const std::vector<KvLabel>& kvLabels, const fw::Pen& pen) {
    fw::ScopedPen scopedPen(*pDC, pen);
    if (positionAxis) {
        WalkPositionTicks(l, [&](int x, int, bool, int label) {
            // A line at X0 would cover the Kv axis; the test on yBase below spares the position
            // axis in the same way.
            if (label >= 0 && x > l.X0) {
                pDC->MoveTo(x, l.yTop);
                pDC->LineTo(x, l.yBase);
            }
        });
    }
    for (const KvLabel& label : kvLabels) {
        if (label.y < l.yBase) {
            pDC->MoveTo(l.X0 + 1, label.y);
            pDC->LineTo(l.X0 + l.plotW + 1, label.y);
        }
    }
}

}  // namespace chart
