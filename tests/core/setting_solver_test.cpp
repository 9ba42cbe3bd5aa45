#include "core/setting_solver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "core/flow.h"
#include "core/kv_eval.h"
#include "tests/support/builtin_lookup.h"

namespace {

using namespace core;

double ChartKv(const core::ValveSize* size, float position) {
    return core::GetKv(size, position, core::kHalfWindow);
}

std::string Describe(const core::Manufacturer& maker, const core::ValveType& type,
                     const core::ValveSize& size) {
    return std::string(maker.name) + " " + type.name + " " + size.name;
}

// p solves the drawn characteristic for kv to float resolution: kv lies between the Kv of p and
// that of a neighbouring float, and neither neighbour is closer to kv than p.
void ExpectBestFloat(const core::ValveSize* size, double kv, float p, const std::string& what) {
    const double error = std::fabs(ChartKv(size, p) - kv);
    bool bracketed = error == 0.0;
    for (const float next : {std::nextafter(p, 0.0f), std::nextafter(p, core::kMaxKvPosition)}) {
        if (next < FirstSetting(size) || next > LastSetting(size)) {
            continue;
        }
        const double nextKv = ChartKv(size, next);
        EXPECT_GE(std::fabs(nextKv - kv), error) << what << " kv " << kv << " at " << p;
        bracketed = bracketed || (ChartKv(size, p) - kv < 0) != (nextKv - kv < 0);
    }
    EXPECT_TRUE(bracketed) << what << " kv " << kv << " at " << p;
}

// The round trip over the whole catalogue: every setting found for a Kv the curve reaches gives
// that Kv back through the chart's own evaluation, lies in the table's range, and comes in
// ascending order.
TEST(SettingsForKv, RoundTripOverEveryBuiltInSize) {
    const double fractions[] = {0.0, 0.07, 0.25, 0.5, 0.618, 0.9, 1.0};
    int solved = 0;
    for (int m = 0; m < core::BuiltInCatalogue.count; ++m) {
        const core::Manufacturer& maker = core::BuiltInCatalogue.manufacturers[m];
        for (int t = 0; t < *maker.typeCount; ++t) {
            const core::ValveType& type = maker.types[t];
            for (int s = 0; s < type.sizeCount; ++s) {
                const core::ValveSize* size = &type.sizes[s];
                if (size->pointCount < 2) {
                    continue;
                }
                const std::string what = Describe(maker, type, *size);
                const KvCrossings range = SettingsForKv(size, -1.0);
                ASSERT_EQ(range.outcome, SettingOutcome::kOutOfRange) << what;
                for (const double fraction : fractions) {
                    // std::lerp meets both ends exactly, and the ends are reached.
                    const double kv = std::lerp(range.lowestKv, range.highestKv, fraction);
                    const KvCrossings result = SettingsForKv(size, kv);
                    ASSERT_EQ(result.outcome, SettingOutcome::kFound) << what << " kv " << kv;
                    ASSERT_FALSE(result.settings.empty());
                    for (std::size_t k = 0; k < result.settings.size(); ++k) {
                        const float p = result.settings[k];
                        EXPECT_GE(p, FirstSetting(size)) << what;
                        EXPECT_LE(p, LastSetting(size)) << what;
                        if (k > 0) {
                            EXPECT_LT(result.settings[k - 1], p) << what;
                        }
                        ExpectBestFloat(size, kv, p, what);
                    }
                    ++solved;
                }
            }
        }
    }
    EXPECT_EQ(solved, (529 - 68) * 7);
}

// A Kv that is a table point's gives exactly that point's position, on every built-in size.
TEST(SettingsForKv, TablePointsAreHitExactly) {
    for (int m = 0; m < core::BuiltInCatalogue.count; ++m) {
        const core::Manufacturer& maker = core::BuiltInCatalogue.manufacturers[m];
        for (int t = 0; t < *maker.typeCount; ++t) {
            for (int s = 0; s < maker.types[t].sizeCount; ++s) {
                const core::ValveSize* size = &maker.types[t].sizes[s];
                for (int i = 0; size->pointCount > 1 && i < size->pointCount; ++i) {
                    const float position = core::PositionFromHundredths(size->positions[i]);
                    const KvCrossings result = SettingsForKv(size, core::GetPointKv(size, i));
                    bool hit = false;
                    for (const float p : result.settings) {
                        hit = hit || p == position;
                    }
                    EXPECT_TRUE(hit) << Describe(maker, maker.types[t], *size) << " point " << i;
                }
            }
        }
    }
}

struct CrossingCase {
    const char* manufacturer;
    const char* type;
    const char* size;
    double kv;
    std::vector<float> between;  // a pair of positions around each expected setting
};

// Characteristics that fall somewhere cross a Kv more than once; every crossing is reported,
// each in its own interval.
TEST(SettingsForKv, FallingCharacteristicGivesEveryCrossing) {
    const CrossingCase cases[] = {
        // Falls after its last-but-one point, so its highest Kv lies inside the range.
        {"ARI", "Astra", "250", 530.0, {9.0f, 10.0f, 10.0f, 11.0f}},
        {"ARI", "Astra", "250", 555.0, {10.0f, 10.5f, 10.4f, 11.0f}},
        // A dip in the middle: up, down and up again.
        {"Tecofi", "RC2103 BA", "50", 11.15, {20.0f, 21.0f, 21.0f, 22.0f, 22.0f, 23.0f}},
        // The dip's bottom is a table point, hit exactly.
        {"Tecofi", "RC2103 BA", "50", 11.1, {20.0f, 21.0f, 21.0f, 22.0f, 22.0f, 22.0f}},
    };
    for (const CrossingCase& c : cases) {
        const core::ValveSize* size = FindBuiltInSizeRecord(c.manufacturer, c.type, c.size);
        ASSERT_NE(size, nullptr) << c.manufacturer << " " << c.type << " " << c.size;
        const KvCrossings result = SettingsForKv(size, c.kv);
        ASSERT_EQ(result.settings.size() * 2, c.between.size()) << c.type << " kv " << c.kv;
        for (std::size_t k = 0; k < result.settings.size(); ++k) {
            EXPECT_GE(result.settings[k], c.between[2 * k]) << c.type << " kv " << c.kv;
            EXPECT_LE(result.settings[k], c.between[2 * k + 1]) << c.type << " kv " << c.kv;
            ExpectBestFloat(size, c.kv, result.settings[k], c.type);
        }
    }
}

// A size whose table changes where it stands (a catalogue freed and another read into the same
// memory) is solved on its new table: 1.5 lies halfway up a straight line from 1 to 2 and a
// quarter up one from 1 to 3.
TEST(SettingsForKv, SolvesATableChangedInPlaceAnew) {
    const std::uint16_t positions[] = {0, 100};
    float kv[] = {1.0f, 2.0f};
    const core::ValveSize size{"15", positions, kv, 2, 0};
    for (const auto& [last, setting] : {std::pair{2.0f, 0.5f}, std::pair{3.0f, 0.25f}}) {
        kv[1] = last;
        const KvCrossings result = SettingsForKv(&size, 1.5);
        ASSERT_EQ(result.settings.size(), 1u) << last;
        EXPECT_NEAR(result.settings[0], setting, 1e-6) << last;
        EXPECT_EQ(result.highestKv, last);
    }
}

TEST(SettingsForKv, OutOfRangeNamesTheLowestAndHighestKvOfTheCurve) {
    const core::ValveSize* stad15 = FindBuiltInSizeRecord("TA", "STAD", "15");
    const core::ValveSize* astra250 = FindBuiltInSizeRecord("ARI", "Astra", "250");
    ASSERT_NE(stad15, nullptr);
    ASSERT_NE(astra250, nullptr);
    const struct {
        const core::ValveSize* size;
        double kv;
        double lowest;
        double highest;
        const char* reason;
    } cases[] = {
        {stad15, 0.2, 0.21, 4.2,
         "Kv 0.20 is out of range: between its first and last setting the size gives Kv 0.21 to "
         "4.20"},
        {stad15, 5.0, 0.21, 4.2,
         "Kv 5.00 is out of range: between its first and last setting the size gives Kv 0.21 to "
         "4.20"},
        // The falling end puts the highest Kv between the last two table points, above both.
        {astra250, 600.0, 27.73, 555.816, nullptr},
        {astra250, 27.0, 27.73, 555.816, nullptr},
    };
    for (const auto& c : cases) {
        const KvCrossings result = SettingsForKv(c.size, c.kv);
        EXPECT_EQ(result.outcome, SettingOutcome::kOutOfRange) << c.kv;
        EXPECT_TRUE(result.settings.empty());
        EXPECT_NEAR(result.lowestKv, c.lowest, 1e-5) << c.kv;
        EXPECT_NEAR(result.highestKv, c.highest, 1e-3) << c.kv;
        if (c.reason != nullptr) {
            EXPECT_EQ(NoSettingReason(c.size, result, c.kv), c.reason);
        }
    }
    // Just above the highest Kv the falling curve takes is out of range, just below it is not.
    const KvCrossings peak = SettingsForKv(astra250, 600.0);
    EXPECT_EQ(SettingsForKv(astra250, peak.highestKv * (1 + 1e-9)).outcome,
              SettingOutcome::kOutOfRange);
    EXPECT_EQ(SettingsForKv(astra250, peak.highestKv * (1 - 1e-6)).outcome, SettingOutcome::kFound);
}

TEST(SettingsForKv, OnePointSizeHasNoSettingToSolve) {
    const core::ValveSize* size = FindBuiltInSizeRecord("Hattersley", "5000", "65");
    ASSERT_NE(size, nullptr);
    ASSERT_EQ(size->pointCount, 1);
    const double kv = core::GetPointKv(size, 0);
    const KvCrossings result = SettingsForKv(size, kv);
    EXPECT_EQ(result.outcome, SettingOutcome::kOnePoint);
    EXPECT_TRUE(result.settings.empty());
    EXPECT_EQ(result.lowestKv, kv);
    EXPECT_NE(NoSettingReason(size, result, kv).find("single table point"), std::string::npos);
}

// The handwheel reads tenths unless the table positions need hundredths; whole-number tables
// still read in tenths.
TEST(SettingsForKv, RoundsToTheHandwheelResolution) {
    const core::ValveSize* stad15 = FindBuiltInSizeRecord("TA", "STAD", "15");      // 0.5 .. 4.0
    const core::ValveSize* faba15 = FindBuiltInSizeRecord("ARI", "FABA II", "15");  // 0.25 .. 2.00
    const core::ValveSize* tecofi = FindBuiltInSizeRecord("Tecofi", "RC2103 BA", "50");  // 5 .. 40
    ASSERT_TRUE(stad15 && faba15 && tecofi);
    EXPECT_EQ(GetSettingDecimals(stad15), 1);
    EXPECT_EQ(GetSettingDecimals(faba15), 2);
    EXPECT_EQ(GetSettingDecimals(tecofi), 1);
    const struct {
        const core::ValveSize* size;
        float setting;
        unsigned hundredths;  // the rounded setting is the float of a table row there
    } cases[] = {
        {stad15, 2.41f, 240}, {stad15, 2.45f, 250},   {stad15, 0.5f, 50},
        {faba15, 0.374f, 37}, {faba15, 1.999f, 200},  {tecofi, 21.2677f, 2130},
        {tecofi, 5.02f, 500}, {tecofi, 39.97f, 4000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundSetting(c.size, c.setting), core::PositionFromHundredths(c.hundredths))
            << c.setting;
    }
    // A rounded setting on a table point is that row's float, so its Kv is the table's.
    EXPECT_EQ(ChartKv(stad15, RoundSetting(stad15, 1.98f)), 1.05);
}

TEST(SettingsForKv, OpeningFractionOfTheRange) {
    const core::ValveSize* stad15 = FindBuiltInSizeRecord("TA", "STAD", "15");
    ASSERT_NE(stad15, nullptr);
    EXPECT_DOUBLE_EQ(OpeningFraction(stad15, 0.5f), 0.0);
    EXPECT_DOUBLE_EQ(OpeningFraction(stad15, 4.0f), 1.0);
    EXPECT_NEAR(OpeningFraction(stad15, 2.25f), 0.5, 1e-7);
}

// The design case on site: 360 l/h at 10 kPa through TA STAD 15.
TEST(ProposeSetting, ProposalRoundedWithFlowAndDeviation) {
    const core::ValveSize* stad15 = FindBuiltInSizeRecord("TA", "STAD", "15");
    ASSERT_NE(stad15, nullptr);
    const SettingProposal p = ProposeSetting(stad15, 360.0, 10.0, 1000.0);
    ASSERT_TRUE(p.found());
    EXPECT_NEAR(p.kvRequired, 1.1384, 0.00005);
    EXPECT_EQ(p.proposal, p.crossings.settings.front());
    EXPECT_GT(p.proposal, 2.0f);
    EXPECT_LT(p.proposal, 2.5f);
    EXPECT_EQ(p.proposalRounded, RoundSetting(stad15, p.proposal));
    EXPECT_EQ(p.kvAtRounded, ChartKv(stad15, p.proposalRounded));
    EXPECT_DOUBLE_EQ(p.flowLhAtRounded, 100.0 * p.kvAtRounded * std::sqrt(10.0));
    // Positive when the rounded setting passes more than the design flow.
    EXPECT_DOUBLE_EQ(p.deviationPercent, (p.flowLhAtRounded / 360.0 - 1.0) * 100.0);
    EXPECT_EQ(p.deviationPercent > 0, p.kvAtRounded > p.kvRequired);

    // Heavier fluid needs more Kv for the same flow, so a higher setting.
    const SettingProposal glycol = ProposeSetting(stad15, 360.0, 10.0, 1028.4);
    ASSERT_TRUE(glycol.found());
    EXPECT_GT(glycol.kvRequired, p.kvRequired);
    EXPECT_GT(glycol.proposal, p.proposal);

    const SettingProposal tooMuch = ProposeSetting(stad15, 3000.0, 10.0, 1000.0);
    EXPECT_FALSE(tooMuch.found());
    EXPECT_EQ(tooMuch.crossings.outcome, SettingOutcome::kOutOfRange);
}

}  // namespace
