#include "core/size_finder.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/flow.h"
#include "core/units.h"
#include "tests/support/builtin_lookup.h"

namespace {

using namespace core;

constexpr double kFlow = 360.0;
constexpr double kDp = 10.0;

// Every size the search leaves out must really miss the Kv, and every one it keeps must reach
// it: the search is checked against the solver size by size, in catalogue order.
TEST(FindSizes, KeepsExactlyTheSizesThatReachTheKvInCatalogueOrder) {
    const std::vector<SizeMatch> matches =
        FindSizes(core::BuiltInCatalogue, kFlow, kDp, kWaterDensity, SizeFilter{});
    const double kv = RequiredKv(kFlow, kDp, kWaterDensity);
    std::size_t next = 0;
    for (int m = 0; m < core::BuiltInCatalogue.count; ++m) {
        const core::Manufacturer& maker = core::BuiltInCatalogue.manufacturers[m];
        for (int t = 0; t < *maker.typeCount; ++t) {
            for (int s = 0; s < maker.types[t].sizeCount; ++s) {
                const core::ValveSize* size = &maker.types[t].sizes[s];
                if (SettingsForKv(size, kv).outcome != SettingOutcome::kFound) {
                    continue;
                }
                ASSERT_LT(next, matches.size());
                const SizeMatch& match = matches[next++];
                EXPECT_EQ(match.manufacturer, m);
                EXPECT_EQ(match.type, t);
                EXPECT_EQ(match.size, s);
                EXPECT_EQ(match.pSize, size);
                EXPECT_TRUE(match.proposal.found());
                EXPECT_EQ(match.opening, OpeningFraction(size, match.proposal.proposal));
            }
        }
    }
    EXPECT_EQ(next, matches.size());
    EXPECT_GT(matches.size(), 10u);
}

TEST(FindSizes, FiltersByManufacturerAndType) {
    const SizeIndex stad = FindBuiltInSize("TA", "STAD", "15");
    ASSERT_GE(stad.m, 0);
    SizeFilter maker;
    maker.manufacturer = stad.m;
    const std::vector<SizeMatch> ofMaker =
        FindSizes(core::BuiltInCatalogue, kFlow, kDp, kWaterDensity, maker);
    ASSERT_FALSE(ofMaker.empty());
    for (const SizeMatch& match : ofMaker) {
        EXPECT_EQ(match.manufacturer, stad.m);
    }
    SizeFilter type = maker;
    type.type = stad.t;
    const std::vector<SizeMatch> ofType =
        FindSizes(core::BuiltInCatalogue, kFlow, kDp, kWaterDensity, type);
    ASSERT_FALSE(ofType.empty());
    bool hasStad15 = false;
    for (const SizeMatch& match : ofType) {
        EXPECT_EQ(match.manufacturer, stad.m);
        EXPECT_EQ(match.type, stad.t);
        hasStad15 = hasStad15 || match.size == stad.s;
    }
    EXPECT_TRUE(hasStad15);
    EXPECT_LT(ofType.size(), ofMaker.size());
}

// A minimum opening leaves out the sizes that would be set nearly closed, and only those.
TEST(FindSizes, MinimumOpeningLeavesOutNearlyClosedSizes) {
    const std::vector<SizeMatch> all =
        FindSizes(core::BuiltInCatalogue, kFlow, kDp, kWaterDensity, SizeFilter{});
    SizeFilter filter;
    filter.minOpening = 0.3;
    const std::vector<SizeMatch> open =
        FindSizes(core::BuiltInCatalogue, kFlow, kDp, kWaterDensity, filter);
    std::size_t kept = 0;
    for (const SizeMatch& match : all) {
        if (match.opening >= 0.3) {
            ASSERT_LT(kept, open.size());
            EXPECT_EQ(open[kept++].pSize, match.pSize);
        }
    }
    EXPECT_EQ(kept, open.size());
    EXPECT_LT(open.size(), all.size());
    filter.minOpening = 1.0;
    for (const SizeMatch& match :
         FindSizes(core::BuiltInCatalogue, kFlow, kDp, kWaterDensity, filter)) {
        EXPECT_EQ(match.opening, 1.0);
    }
}

// Sizes with one table point have no characteristic, so they are never offered.
TEST(FindSizes, NeverOffersOnePointSizes) {
    const core::ValveSize* single = FindBuiltInSizeRecord("Hattersley", "5000", "65");
    ASSERT_NE(single, nullptr);
    // Exactly the single point's Kv: the one flow that size could pass.
    const double flow = FlowFromKv(core::GetPointKv(single, 0), kDp, kWaterDensity);
    for (const SizeMatch& match :
         FindSizes(core::BuiltInCatalogue, flow, kDp, kWaterDensity, SizeFilter{})) {
        EXPECT_GE(match.pSize->pointCount, 2);
    }
}

}  // namespace
