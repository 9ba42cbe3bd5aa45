/*
 * Checks how far a balancing valve reading can be trusted: the pressure-drop error becomes a flow
 * band, and that band is set against the design tolerance to give a state. Two parameterised
 * tables feed the band and the state calculations separately, so a wrong band can be told from a
 * wrong verdict. The remaining tests cover the state names, the setting suggested when the drop is
 * too small, and instrument limits that differ from the defaults.
 */
#include "core/reading_confidence.h"

#include <gtest/gtest.h>

#include "core/kv_eval.h"
#include "tests/support/linear_size.h"

namespace {

// Expected settings go through the same conversion from hundredths as table positions, because the
// comparison below is exact on floats.
float Setting(unsigned hundredths) {
    return core::PositionFromHundredths(hundredths);
}

using core::ReadingState;

struct BandCase {
    // Becomes the test's suffix through the lambda below, so it must be unique in its table and
    // hold no spaces or punctuation.
    const char* name;
    double dpKpa;
    // In percent; without a value the band carries the pressure-drop error alone.
    std::optional<double> kvTolerance;
    double low;
    double high;
};

class Band : public testing::TestWithParam<BandCase> {};

// 100 l/h measured: below 20 kPa the 0.2 kPa floor is the larger error, above it 1 %.
TEST_P(Band, FollowsTheLargerErrorThroughTheRoot) {
    core::Instrument instrument;
    instrument.kvTolerancePercent = GetParam().kvTolerance;
    const core::FlowBand band = core::MeasuredFlowBand(100.0, GetParam().dpKpa, instrument);
    // The table's bounds are rounded to three decimals, so half of the last digit is allowed.
    EXPECT_NEAR(band.lowLh, GetParam().low, 0.0005);
    EXPECT_NEAR(band.highLh, GetParam().high, 0.0005);
}

INSTANTIATE_TEST_SUITE_P(
    MeasuredFlowBand, Band,
    testing::Values(BandCase{"FloorAt10kPa", 10.0, std::nullopt, 98.995, 100.995},
                    BandCase{"PercentAt50kPa", 50.0, std::nullopt, 99.499, 100.499},
                    BandCase{"BothEqualAt20kPa", 20.0, std::nullopt, 99.499, 100.499},
                    // 5 % on the Kv dominates: √(0.01005² + 0.05²), √(0.00995² + 0.05²).
                    BandCase{"KvToleranceAddsInQuadrature", 10.0, 5.0, 94.900, 105.098},
                    // Under 0.2 kPa the error exceeds the reading: the band reaches zero.
                    BandCase{"ErrorAboveTheReading", 0.1, std::nullopt, 0.0, 173.205}),
    [](const testing::TestParamInfo<BandCase>& test) { return test.param.name; });

struct StateCase {
    const char* name;
    double measuredLh;
    double dpKpa;
    ReadingState state;
};

class State : public testing::TestWithParam<StateCase> {};

// Design 100 l/h within ±10 %: the bounds are 90 and 110 l/h.
TEST_P(State, AtItsBoundaries) {
    const core::ReadingAssessment a =
        core::AssessReading(LinearSize(), GetParam().measuredLh, GetParam().dpKpa, 100.0, 1000.0,
                            -10.0, 10.0, core::Instrument{});
    EXPECT_EQ(a.state, GetParam().state) << core::ReadingStateName(a.state);
}

// A reading inside the bounds is still uncertain when its band crosses one: 109.0 × 1.00995 =
// 110.09 passes 110, while 108.9 gives 109.98 and stays ok. The last four cases measure exactly
// the design flow, so only the pressure drop decides; both of its limits, 3 and 200 kPa, are
// inclusive.
INSTANTIATE_TEST_SUITE_P(
    AssessReading, State,
    testing::Values(
        // At 10 kPa the band is −1.005 % / +0.995 %.
        StateCase{"OkJustInsideHigh", 108.9, 10.0, ReadingState::kOk},
        StateCase{"UncertainAcrossHigh", 109.0, 10.0, ReadingState::kUncertain},
        StateCase{"OkJustInsideLow", 91.0, 10.0, ReadingState::kOk},
        StateCase{"UncertainAcrossLow", 90.8, 10.0, ReadingState::kUncertain},
        StateCase{"OkAtTheMinimum", 100.0, 3.0, ReadingState::kOk},
        StateCase{"TooLowJustUnderTheMinimum", 100.0, 2.99, ReadingState::kDpTooLow},
        StateCase{"OkAtTheTopOfTheRange", 100.0, 200.0, ReadingState::kOk},
        StateCase{"OutOfRangeJustAbove", 100.0, 200.01, ReadingState::kDpOutOfRange}),
    [](const testing::TestParamInfo<StateCase>& test) { return test.param.name; });

TEST(AssessReading, NamesOfTheStates) {
    EXPECT_STREQ(core::ReadingStateName(ReadingState::kOk), "ok");
    EXPECT_STREQ(core::ReadingStateName(ReadingState::kUncertain), "uncertain");
    EXPECT_STREQ(core::ReadingStateName(ReadingState::kDpTooLow), "dp too low");
    EXPECT_STREQ(core::ReadingStateName(ReadingState::kDpOutOfRange), "dp out of range");
}

// 360 l/h at 3 kPa needs Kv 2.078 (setting 4.157): 4.2 would give Kv 2.1 and only 2.94 kPa, so
// the setting named is 4.1 (Kv 2.05, 3.08 kPa).
TEST(AssessReading, TooLowNamesASettingThatReachesTheMinimum) {
    const core::ReadingAssessment a = core::AssessReading(LinearSize(), 300.0, 1.0, 360.0, 1000.0,
                                                          -10.0, 10.0, core::Instrument{});
    ASSERT_EQ(a.state, ReadingState::kDpTooLow);
    // The suggestion is worked from the design flow of 360 l/h, not from the 300 l/h measured.
    EXPECT_EQ(a.settingForMinDp, Setting(410));

    // 3,000 l/h would need Kv 17: no setting of the size brings the Δp up.
    const core::ReadingAssessment none = core::AssessReading(
        LinearSize(), 300.0, 1.0, 3000.0, 1000.0, -10.0, 10.0, core::Instrument{});
    EXPECT_FALSE(none.settingForMinDp.has_value());
}

TEST(AssessReading, ProjectInstrumentSettingsMoveTheBounds) {
    core::Instrument strict;
    strict.minDpKpa = 5.0;
    strict.maxDpKpa = 50.0;
    // Flow equals design in each call, so only the pressure drop can change the state. With the
    // default limits 4 and 60 kPa would both lie inside 3 to 200, so these refusals show that the
    // passed instrument is used.
    const auto state = [&](double dp) {
        return core::AssessReading(LinearSize(), 100.0, dp, 100.0, 1000.0, -10.0, 10.0, strict)
            .state;
    };
    EXPECT_EQ(state(4.0), ReadingState::kDpTooLow);
    EXPECT_EQ(state(60.0), ReadingState::kDpOutOfRange);
    EXPECT_EQ(state(20.0), ReadingState::kOk);
}

}  // namespace
