#include "core/size_finder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "core/flow.h"
#include "core/units.h"
#include "tests/support/builtin_lookup.h"

namespace {

using namespace core;

constexpr double kFlow = 360.0;
constexpr double kDp = 10.0;

// Worked from the STAD tables: 360 l/h at 10 kPa needs Kv 0.36 / sqrt(0.1) = 1.138. Every STAD
// size but DN50 (whose first table Kv is 2.13) passes it, each between the two table positions
// whose Kv bracket 1.138, opened as far as that setting lies in its position range.
struct Expected {
    const char* size;
    float below;  // the table position whose Kv is just below 1.138
    float above;  // the next one, whose Kv is above
    float first;  // the size's first and last table position
    float last;
};

TEST(FindSizes, FindsTheStadSizesWhoseTablesBracketTheKv) {
    const Expected expected[] = {
        {"10", 3.0f, 3.5f, 1.0f, 4.0f}, {"10/09", 3.5f, 4.0f, 1.0f, 4.0f},
        {"15", 2.0f, 2.5f, 0.5f, 4.0f}, {"15/14", 2.5f, 3.0f, 0.5f, 4.0f},
        {"20", 1.5f, 2.0f, 0.5f, 4.0f}, {"25", 1.0f, 1.5f, 0.5f, 4.0f},
        {"32", 0.5f, 1.0f, 0.5f, 4.0f}, {"40", 0.5f, 1.0f, 0.5f, 4.0f},
    };
    const SizeIndex stad = FindBuiltInSize("TA", "STAD", "15");
    ASSERT_GE(stad.m, 0);
    SizeFilter filter;
    filter.manufacturer = stad.m;
    filter.type = stad.t;
    const std::vector<SizeMatch> matches =
        FindSizes(core::BuiltInCatalogue, kFlow, kDp, kWaterDensity, filter);
    ASSERT_EQ(matches.size(), std::size(expected));
    for (std::size_t i = 0; i < matches.size(); ++i) {
        const Expected& e = expected[i];
        const SizeMatch& match = matches[i];
        SCOPED_TRACE(e.size);
        EXPECT_STREQ(match.pSize->name, e.size);
        EXPECT_EQ(match.pSize, FindBuiltInSizeRecord("TA", "STAD", e.size));
        EXPECT_NEAR(match.proposal.kvRequired, 1.1384, 1e-4);
        EXPECT_GT(match.proposal.proposal, e.below);
        EXPECT_LT(match.proposal.proposal, e.above);
        EXPECT_NEAR(match.opening, (match.proposal.proposal - e.first) / (e.last - e.first), 1e-6);
    }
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

// A minimum opening leaves out the sizes that would be set nearly closed, and only those: of
// the STAD sizes above, DN20 opens 31 % ((1.58 - 0.5) / 3.5), DN15 45 %, DN10/09 87 %; none
// opens fully, since every last table Kv lies above 1.138 (DN10/09's, the lowest, is 1.419).
TEST(FindSizes, MinimumOpeningLeavesOutNearlyClosedSizes) {
    const SizeIndex stad = FindBuiltInSize("TA", "STAD", "15");
    ASSERT_GE(stad.m, 0);
    const struct {
        double minOpening;
        std::vector<std::string> sizes;
    } cases[] = {
        {0.0, {"10", "10/09", "15", "15/14", "20", "25", "32", "40"}},
        {0.3, {"10", "10/09", "15", "15/14", "20"}},
        {0.4, {"10", "10/09", "15", "15/14"}},
        {0.8, {"10/09"}},
        {1.0, {}},
    };
    for (const auto& c : cases) {
        SizeFilter filter;
        filter.manufacturer = stad.m;
        filter.type = stad.t;
        filter.minOpening = c.minOpening;
        std::vector<std::string> names;
        for (const SizeMatch& match :
             FindSizes(core::BuiltInCatalogue, kFlow, kDp, kWaterDensity, filter)) {
            names.emplace_back(match.pSize->name);
        }
        EXPECT_EQ(names, c.sizes) << c.minOpening;
    }
}

// Sizes with one table point have no characteristic, so they are never offered.
TEST(FindSizes, NeverOffersOnePointSizes) {
    const core::ValveSize* single = FindBuiltInSizeRecord("Hattersley", "5000", "65");
    ASSERT_NE(single, nullptr);
    // Exactly the single point's Kv: the one flow that size could pass.
    const double flow = FlowFromKv(core::GetPointKv(single, 0), kDp, kWaterDensity);
    const std::vector<SizeMatch> matches =
        FindSizes(core::BuiltInCatalogue, flow, kDp, kWaterDensity, SizeFilter{});
    EXPECT_FALSE(matches.empty());
    for (const SizeMatch& match : matches) {
        EXPECT_NE(match.pSize, single);
        EXPECT_GE(match.pSize->pointCount, 2);
    }
}

}  // namespace
