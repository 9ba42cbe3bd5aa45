/*
 * Takes heat loads and temperature differences as typed text, turns them into watts and kelvins,
 * and checks the flow they give with the water's density and specific heat. Parsing must succeed
 * before its value is used, so the asserts come ahead of the flow.
 */
#include "core/heat_load.h"

#include <gtest/gtest.h>

#include "core/fluid.h"
#include "core/units.h"

namespace {

struct HeatCase {
    const char* power;
    const char* difference;
    double flowLh;
};

class HeatLoad : public testing::TestWithParam<HeatCase> {};

// Water at 70 °C (977.85 kg/m³, 4.1896 kJ/kg K): 2.5 kW at 20 K is 109.84 l/h, however the
// load and the difference are written.
TEST_P(HeatLoad, GivesTheDesignFlow) {
    const core::FluidProperties water =
        core::LookUpFluid({core::FluidKind::kWater, 0, 70}).properties;
    // The unit passed here is for a bare number: "2500" is read as watts, while a unit in the text
    // wins.
    const core::ParsedQuantity power =
        core::ParseHeatLoad(GetParam().power, core::PowerUnit::kWatt);
    const core::ParsedQuantity dt = core::ParseTemperatureDifference(
        GetParam().difference, core::TemperatureDifferenceUnit::kKelvin);
    ASSERT_TRUE(power.ok()) << power.error;
    ASSERT_TRUE(dt.ok()) << dt.error;
    EXPECT_NEAR(core::FlowFromHeatLoad(power.value, dt.value, water.density, water.specificHeat),
                GetParam().flowLh, 0.005);
}

// A difference of 36F is 36 * 5 / 9 = 20 K, with no offset of 32 taken off. Twice the load at half
// the difference gives four times the flow, 439.36.
INSTANTIATE_TEST_SUITE_P(FlowFromHeatLoad, HeatLoad,
                         testing::Values(HeatCase{"2.5kW", "20K", 109.84},
                                         HeatCase{"2500", "20", 109.84},
                                         HeatCase{"2500 W", "36F", 109.84},
                                         HeatCase{"8530.2562 BTU/h", "20 K", 109.84},
                                         HeatCase{"5kW", "10K", 439.36}));

// A load whose flow no typed flow could be is refused as a typed flow is, with the limit named.
TEST(HeatLoadFlow, HoldsTheFlowToTheTypedLimit) {
    const core::FluidProperties water =
        core::LookUpFluid({core::FluidKind::kWater, 0, 70}).properties;
    const core::ParsedQuantity fits =
        core::HeatLoadFlow(2500, 20, water.density, water.specificHeat);
    ASSERT_TRUE(fits.ok()) << fits.error;
    EXPECT_NEAR(fits.value, 109.84, 0.005);
    // 40000 times the load above at 1/200 of its difference is about 8.8e8 l/h, far over the
    // limit.
    const core::ParsedQuantity over =
        core::HeatLoadFlow(1e8, 0.1, water.density, water.specificHeat);
    EXPECT_EQ(over.error, "the heat load's flow is above the largest flow, 10000000 l/h");
}

TEST(ParseHeatLoad, RefusesWhatIsNoLoad) {
    for (const char* text : {"0", "-2kW", "2.5MW", "kW", "2,5kW"}) {
        EXPECT_FALSE(core::ParseHeatLoad(text, core::PowerUnit::kWatt).ok()) << text;
    }
    // The flow is divided by the difference, so zero has to stop at the parser.
    for (const char* text : {"0K", "20 kelvins", "-5K"}) {
        EXPECT_FALSE(
            core::ParseTemperatureDifference(text, core::TemperatureDifferenceUnit::kKelvin).ok())
            << text;
    }
}

}  // namespace
