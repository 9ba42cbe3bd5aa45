#include "core/flow.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/units.h"

namespace {

using namespace core;

// Worked values a balancing engineer checks by hand: 100 · Kv · √(Δp in kPa) l/h for water.
TEST(Flow, FlowPressureDropAndRequiredKvAgreeWithHandCalculation) {
    EXPECT_NEAR(FlowFromKv(1.20, 10.0, 1000.0), 379.47, 0.005);
    EXPECT_NEAR(FlowFromKv(1.20, 10.0, 1000.0), 100.0 * 1.20 * std::sqrt(10.0), 1e-12);
    // 30 % propylene glycol at 20 °C is heavier, so less flows at the same Δp.
    EXPECT_NEAR(FlowFromKv(1.20, 10.0, 1028.4), 374.2, 0.05);
    EXPECT_NEAR(RequiredKv(360.0, 10.0, 1000.0), 1.1384, 0.00005);
    EXPECT_NEAR(PressureDropFromFlow(1.20, 379.47, 1000.0), 10.0, 0.0005);
}

// Each function is the inverse of the others for any density in the accepted range.
TEST(Flow, FunctionsInvertEachOther) {
    for (const double density : {kMinDensity, kWaterDensity, 1028.4, kMaxDensity}) {
        const double kv = 2.345;
        const double dp = 17.5;
        const double q = FlowFromKv(kv, dp, density);
        EXPECT_NEAR(RequiredKv(q, dp, density), kv, 1e-12) << density;
        EXPECT_NEAR(PressureDropFromFlow(kv, q, density), dp, 1e-12) << density;
    }
}

// A closed valve passes nothing, and no flow makes no pressure drop.
TEST(Flow, ClosedValveAndNoFlow) {
    EXPECT_EQ(FlowFromKv(0.0, 10.0, 1000.0), 0.0);
    EXPECT_TRUE(std::isinf(PressureDropFromFlow(0.0, 100.0, 1000.0)));
    EXPECT_EQ(PressureDropFromFlow(0.0, 0.0, 1000.0), 0.0);
    EXPECT_EQ(PressureDropFromFlow(1.2, 0.0, 1000.0), 0.0);
}

// The factor comes from the gallon (3.785411784 l) and the psi (6894.757293168 Pa), not from a
// rounded 1.16 or 1.17. The often quoted 0.8649776738 takes the psi as 6894.757 Pa; it agrees
// to eight digits.
TEST(Flow, CvFactorFromExactDefinitions) {
    EXPECT_NEAR(KvPerCv(), 0.86497765544232443, 1e-15);
    EXPECT_NEAR(KvPerCv(), 0.8649776738, 2e-8);
    EXPECT_NEAR(CvFromKv(1.0), 1.1560992283536262, 1e-15);
    EXPECT_DOUBLE_EQ(KvFromCv(CvFromKv(3.7)), 3.7);
    // One Cv passes 1 gpm at 1 psi.
    const double gpm = FlowFromLitresPerHour(
        FlowFromKv(KvFromCv(1.0), PressureToKiloPascal(1.0, PressureUnit::kPsi), 1000.0),
        FlowUnit::kUsGallonsPerMinute);
    EXPECT_NEAR(gpm, 1.0, 1e-12);
}

}  // namespace
