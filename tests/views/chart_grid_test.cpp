#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "views/chart_layout.h"

namespace {

// A plot of plotH pixels from 0 to the last Kv, labels H pixels high.
chart::ChartLayout Plot(float kvLast, int plotH, int H) {
    chart::ChartLayout l;
    l.H = H;
    l.yBase = 500;
    l.plotH = plotH;
    l.yTop = l.yBase - plotH;
    l.v = static_cast<float>(plotH) / kvLast;
    l.s = 0.1f;
    return l;
}

struct LabelCase {
    const char* what;
    float kvLast;
    int plotH;
    bool decimal;
    std::vector<std::string> texts;
};

TEST(ChartGridKvLabels, FewerThanThreeWholeLabelsGiveWayToTheLargestDecimalStep) {
    const LabelCase cases[] = {
        {"three whole labels stay", 2.0f, 400, false, {"0", "1", "2"}},
        {"up to 1.419: steps of 0.5", 1.419f, 400, true, {"0.0", "0.5", "1.0"}},
        {"a last Kv on the step is labelled", 1.0f, 400, true, {"0.0", "0.5", "1.0"}},
        {"up to 0.3: steps of 0.1", 0.3f, 400, true, {"0.0", "0.1", "0.2", "0.3"}},
        {"up to 0.09: steps of 0.02", 0.09f, 400, true, {"0.00", "0.02", "0.04", "0.06", "0.08"}},
        // 0.5 Kv would be 16 pixels apart with labels 20 high: they would overlap.
        {"too little room keeps the whole labels", 1.419f, 45, false, {"0", "1"}},
    };
    for (const LabelCase& c : cases) {
        const chart::ChartLayout l = Plot(c.kvLast, c.plotH, 20);
        bool decimal = !c.decimal;
        const std::vector<chart::KvLabel> labels = chart::GridKvLabels(l, c.kvLast, &decimal);
        EXPECT_EQ(decimal, c.decimal) << c.what;
        std::vector<std::string> texts;
        for (const chart::KvLabel& label : labels) {
            texts.push_back(label.text);
            EXPECT_GE(label.y, l.yTop) << c.what;
            EXPECT_LE(label.y, l.yBase) << c.what;
        }
        EXPECT_EQ(texts, c.texts) << c.what;
        if (labels.size() >= 2) {
            // Evenly spaced from the base line up, as the Kv values they name.
            EXPECT_EQ(labels.front().y, l.yBase) << c.what;
        }
    }
}

}  // namespace
