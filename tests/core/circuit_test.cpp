#include "core/circuit.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/correction.h"
#include "core/flow.h"
#include "core/kv_eval.h"
#include "tests/support/linear_size.h"

namespace {

float Setting(unsigned hundredths) {
    return core::PositionFromHundredths(hundredths);
}

// Five terminal valves of 300 l/h design on one circuit, the partner valve and a valve not yet
// measured. Each was read open and closed (closed 10 kPa above open).
struct Terminal {
    int order;
    double kv;
    double dpKpa;
};
const Terminal kTerminals[] = {
    {1, 2.0, 4.0},   // 400 l/h, ratio 1.333
    {2, 1.5, 5.0},   // 335.4 l/h, 1.118
    {3, 1.2, 6.0},   // 293.9 l/h, 0.980
    {4, 1.0, 6.25},  // 250 l/h, 0.833: the index
    {5, 1.0, 8.41},  // 290 l/h, 0.967
};
constexpr double kDesignLh = 300.0;

std::vector<core::CircuitValve> Circuit() {
    std::vector<core::CircuitValve> valves;
    for (const Terminal& t : kTerminals) {
        valves.push_back({t.order, false, core::FlowFromKv(t.kv, t.dpKpa, 1000.0) / kDesignLh});
    }
    valves.push_back({0, true, 0.9});
    valves.push_back({6, false, std::nullopt});
    return valves;
}

TEST(PlanCircuit, IndexTargetAndOrderOfFiveValves) {
    const std::vector<core::CircuitValve> valves = Circuit();
    const core::CircuitPlan plan = core::PlanCircuit(valves);
    EXPECT_EQ(plan.index, 3);
    EXPECT_NEAR(plan.targetRatio, 250.0 / 300.0, 1e-12);
    EXPECT_EQ(plan.partner, 5);
    // The index, then from the farthest towards the partner valve.
    EXPECT_EQ(plan.sequence, (std::vector<int>{3, 4, 2, 1, 0}));
    EXPECT_EQ(plan.notMeasured, (std::vector<int>{6}));
}

// Every other valve is set for target × design flow, 250 l/h: the first valve by hand,
// R = 10 / 0.4² = 62.5, Δp = 14 − 62.5 · 0.25² = 10.094 kPa, Kv 0.7869, setting 1.57 → 1.6.
TEST(PlanCircuit, TargetsBringEveryRatioToTheIndexs) {
    const core::CircuitPlan plan = core::PlanCircuit(Circuit());
    for (const int i : plan.sequence) {
        const Terminal& t = kTerminals[i];
        const core::Correction c = core::CorrectSetting(
            LinearSize(), {t.kv, t.dpKpa, t.dpKpa + 10.0}, plan.targetRatio * kDesignLh, 1000.0);
        ASSERT_TRUE(c.ok()) << c.error;
        ASSERT_EQ(c.kind, core::CorrectionKind::kComputed) << c.reason;
        // Within what a tenth of a turn can give.
        EXPECT_NEAR(*c.flowPredictedLh / kDesignLh, plan.targetRatio, 0.03) << "valve " << i;
        if (i == 0) {
            EXPECT_NEAR(*c.kvCorrected, 0.7869, 0.00005);
            EXPECT_EQ(*c.settingCorrected, Setting(160));
        }
        if (i == plan.index) {
            // The index stays as it is: its target is its own flow.
            EXPECT_NEAR(*c.kvCorrected, t.kv, 1e-9);
        }
    }
}

TEST(PlanCircuit, NothingMeasuredHasNoIndex) {
    const std::vector<core::CircuitValve> valves = {{1, false, std::nullopt},
                                                    {0, true, std::nullopt}};
    const core::CircuitPlan plan = core::PlanCircuit(valves);
    EXPECT_EQ(plan.index, -1);
    EXPECT_TRUE(plan.sequence.empty());
    EXPECT_EQ(plan.notMeasured, (std::vector<int>{0}));
}

TEST(PlanCircuit, ATieGoesToTheFarthest) {
    const std::vector<core::CircuitValve> valves = {{1, false, 0.8}, {2, false, 0.8}};
    EXPECT_EQ(core::PlanCircuit(valves).index, 1);
}

}  // namespace
