#include "core/correction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/kv_eval.h"
#include "tests/support/linear_size.h"

namespace {

float Setting(unsigned hundredths) {
    return core::PositionFromHundredths(hundredths);
}

using core::CorrectionKind;

// The worked check: Kv 1.52 at the setting made, 8 kPa across it open, 20 kPa closed, water.
const core::ValveReading kWithH{1.52, 8.0, 20.0};
const core::ValveReading kWithoutH{1.52, 8.0, std::nullopt};

TEST(CorrectSetting, WorkedCheckWithClosedDp) {
    const core::Correction c = core::CorrectSetting(LinearSize(), kWithH, 360.0, 1000.0);
    ASSERT_TRUE(c.ok()) << c.error;
    EXPECT_EQ(c.kind, CorrectionKind::kComputed);
    EXPECT_NEAR(c.measuredFlowLh, 429.92, 0.005);
    EXPECT_NEAR(*c.resistance, 64.924, 0.0005);
    EXPECT_NEAR(*c.dpAtDesignKpa, 11.586, 0.0005);
    EXPECT_NEAR(*c.kvCorrected, 1.0576, 0.00005);
    // Kv 1.0576 lies at 2.115 on the line; the handwheel reads tenths.
    EXPECT_EQ(*c.settingCorrected, Setting(210));
    // At 2.1 (Kv 1.05) the same circuit passes √(20 / (100/1.05² + 64.924)) m³/h.
    EXPECT_NEAR(*c.flowPredictedLh, 358.487, 0.001);
    EXPECT_TRUE(c.reason.empty()) << c.reason;
}

TEST(CorrectSetting, EstimateWithoutClosedDpSaysSoAndFallsShort) {
    const core::Correction c = core::CorrectSetting(LinearSize(), kWithoutH, 360.0, 1000.0);
    ASSERT_TRUE(c.ok()) << c.error;
    EXPECT_EQ(c.kind, CorrectionKind::kEstimate);
    EXPECT_NEAR(*c.kvCorrected, 1.2728, 0.00005);
    EXPECT_FALSE(c.resistance.has_value());
    EXPECT_EQ(*c.settingCorrected, Setting(250));
    EXPECT_NEAR(*c.flowPredictedLh, 353.553, 0.001);  // Kv 1.25 at the measured 8 kPa
    EXPECT_NE(c.reason.find("re-measure after setting"), std::string::npos) << c.reason;
    EXPECT_NE(c.reason.find("understates"), std::string::npos) << c.reason;
    // The circuit model asks for the larger change that the estimate understates.
    const core::Correction model = core::CorrectSetting(LinearSize(), kWithH, 360.0, 1000.0);
    EXPECT_LT(*model.kvCorrected, *c.kvCorrected);
}

struct UnreachableCase {
    const char* name;
    core::ValveReading reading;
    double designLh;
    std::optional<double> kvNeeded;
    float endSetting;
    double flowAtEndLh;
    const char* says;
};

class Unreachable : public testing::TestWithParam<UnreachableCase> {};

TEST_P(Unreachable, NamesTheFlowTheEndOfTheRangeGives) {
    const UnreachableCase& u = GetParam();
    const core::Correction c = core::CorrectSetting(LinearSize(), u.reading, u.designLh, 1000.0);
    ASSERT_TRUE(c.ok()) << c.error;
    EXPECT_EQ(c.kind, CorrectionKind::kUnreachable);
    EXPECT_EQ(c.kvCorrected.has_value(), u.kvNeeded.has_value());
    if (u.kvNeeded) {
        EXPECT_NEAR(*c.kvCorrected, *u.kvNeeded, 0.0005);
    }
    EXPECT_EQ(c.settingCorrected, u.endSetting);
    EXPECT_NEAR(*c.flowPredictedLh, u.flowAtEndLh, 0.005);
    EXPECT_NE(c.reason.find(u.says), std::string::npos) << c.reason;
}

INSTANTIATE_TEST_SUITE_P(
    CorrectSetting, Unreachable,
    testing::Values(
        // 600 l/h needs more than the whole 20 kPa across the rest of the circuit.
        UnreachableCase{"NoDpLeft", kWithH, 600.0, std::nullopt, Setting(500), 497.138,
                        "fully open"},
        // 520 l/h leaves 2.44 kPa for the valve: Kv 3.326, above the size's 2.5.
        UnreachableCase{"AboveLargestKv", kWithH, 520.0, 3.3258, Setting(500), 497.138,
                        "fully open"},
        // 100 l/h would need Kv 0.227, below the size's 0.5 at its first setting.
        UnreachableCase{"BelowSmallestKv", kWithH, 100.0, 0.2273, Setting(100), 207.407, "closed"},
        // Without H the estimate still knows the size cannot open far enough.
        UnreachableCase{"EstimateAboveLargestKv", kWithoutH, 1500.0, 5.3033, Setting(500), 707.107,
                        "re-measure"}),
    [](const testing::TestParamInfo<UnreachableCase>& test) { return test.param.name; });

struct RefusedCase {
    const char* name;
    core::ValveReading reading;
    const char* says;
};

class Refused : public testing::TestWithParam<RefusedCase> {};

TEST_P(Refused, ExplainsAndComputesNothing) {
    const core::Correction c =
        core::CorrectSetting(LinearSize(), GetParam().reading, 360.0, 1000.0);
    EXPECT_FALSE(c.ok());
    EXPECT_NE(c.error.find(GetParam().says), std::string::npos) << c.error;
    EXPECT_FALSE(c.settingCorrected.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    CorrectSetting, Refused,
    testing::Values(RefusedCase{"ClosedEqualsOpen", {1.52, 8.0, 8.0}, "inconsistent"},
                    RefusedCase{"ClosedBelowOpen", {1.52, 8.0, 7.9}, "inconsistent"},
                    RefusedCase{"NoFlow", {1.52, 0.0, 20.0}, "no flow"}),
    [](const testing::TestParamInfo<RefusedCase>& test) { return test.param.name; });

// A denser fluid drops more Δp for the same Kv, so the same reading means less flow.
TEST(CorrectSetting, DensityEntersTheMeasuredFlow) {
    const core::Correction c = core::CorrectSetting(LinearSize(), kWithH, 360.0, 1040.0);
    ASSERT_TRUE(c.ok());
    EXPECT_NEAR(c.measuredFlowLh, 429.921 / std::sqrt(1.04), 0.005);
}

}  // namespace
