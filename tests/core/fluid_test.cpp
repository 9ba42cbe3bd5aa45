/*
 * Holds the fluid functions to published property values and hand-worked numbers. Most checks are
 * rows of parameterised suites, where a row carries its input and either the expected values or a
 * piece of the expected message. Looking up and parsing both return a result with ok() and error,
 * so the tests ask ok() before they read any value. Refusals are checked by their wording, which
 * makes the stated ranges part of what callers can rely on.
 */
#include "core/fluid.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using core::Fluid;
using core::FluidKind;

// Density is in kg/m³ and specific heat in kJ/(kg·K). Tolerances are absolute and set row by row:
// tight for water, wider for the glycol solutions.
struct PropertyCase {
    // Becomes part of the test's name, so it must be unique in the suite and hold only letters,
    // digits and underscores; hence 20_5 for 20.5.
    const char* name;
    Fluid fluid;
    double density;
    double densityTolerance;
    double specificHeat;
    double specificHeatTolerance;
};

class Published : public testing::TestWithParam<PropertyCase> {};

TEST_P(Published, TablesGiveThePublishedValues) {
    const PropertyCase& p = GetParam();
    const core::FluidLookup found = core::LookUpFluid(p.fluid);
    // Asserted so that a refused fluid shows its error instead of two misleading property
    // mismatches.
    ASSERT_TRUE(found.ok()) << found.error;
    EXPECT_NEAR(found.properties.density, p.density, p.densityTolerance);
    EXPECT_NEAR(found.properties.specificHeat, p.specificHeat, p.specificHeatTolerance);
}

INSTANTIATE_TEST_SUITE_P(
    LookUpFluid, Published,
    testing::Values(
        // IAPWS-95 at 0.3 MPa; between the tables' whole degrees the interpolation must stay
        // within the formulation's own digits.
        PropertyCase{"WaterAt70C", {FluidKind::kWater, 0, 70}, 977.85, 0.005, 4.1896, 0.00005},
        PropertyCase{"WaterAt20C", {FluidKind::kWater, 0, 20}, 998.30, 0.005, 4.1834, 0.00005},
        PropertyCase{"WaterAt20_5C", {FluidKind::kWater, 0, 20.5}, 998.193, 0.005, 4.1831, 0.0001},
        PropertyCase{
            "WaterAt85_25C", {FluidKind::kWater, 0, 85.25}, 968.539, 0.005, 4.2005, 0.0001},
        // Handbook values of the solutions by mass at 20 °C.
        PropertyCase{"Eg30At20C", {FluidKind::kEthyleneGlycol, 30, 20}, 1038.0, 2.0, 3.72, 0.04},
        PropertyCase{"Eg50At20C", {FluidKind::kEthyleneGlycol, 50, 20}, 1065.0, 2.5, 3.31, 0.04},
        PropertyCase{"Pg40At20C", {FluidKind::kPropyleneGlycol, 40, 20}, 1032.0, 2.0, 3.71, 0.04},
        PropertyCase{"Pg30At0C", {FluidKind::kPropyleneGlycol, 30, 0}, 1031.0, 2.5, 3.82, 0.05}),
    [](const testing::TestParamInfo<PropertyCase>& test) { return test.param.name; });

TEST(LookUpFluid, ViscosityOfWaterAt20C) {
    // IAPWS: 1.0032 mm²/s at 20 °C.
    EXPECT_NEAR(core::LookUpFluid({FluidKind::kWater, 0, 20}).properties.kinematicViscosity, 1.0032,
                0.0001);
}

struct RefusalCase {
    const char* name;
    Fluid fluid;
    // A fragment the message must contain, not the whole message. The freezing point rows expect
    // the computed limit itself, such as -14.6.
    const char* range;
};

class Refusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(Refusal, NamesTheRange) {
    const core::FluidLookup found = core::LookUpFluid(GetParam().fluid);
    EXPECT_FALSE(found.ok());
    EXPECT_NE(found.error.find(GetParam().range), std::string::npos) << found.error;
}

// Messages carry the degree sign as the UTF-8 bytes C2 B0. The literal is split before the C,
// which the hex escape would otherwise take in as another digit.
INSTANTIATE_TEST_SUITE_P(
    LookUpFluid, Refusal,
    testing::Values(
        RefusalCase{"WaterAboveTables",
                    {FluidKind::kWater, 0, 131},
                    "0 to 130 \xC2\xB0"
                    "C"},
        RefusalCase{"WaterBelowTables", {FluidKind::kWater, 0, -1}, "0 to 130"},
        // Published freezing points: about −15 °C for 30 % ethylene glycol, −13 °C for 30 %
        // propylene glycol.
        RefusalCase{
            "Eg30BelowFreezing", {FluidKind::kEthyleneGlycol, 30, -15}, "freezing point, -14.6"},
        RefusalCase{
            "Pg30BelowFreezing", {FluidKind::kPropyleneGlycol, 30, -13}, "freezing point, -12.8"},
        RefusalCase{"GlycolTooStrong", {FluidKind::kEthyleneGlycol, 65, 0}, "10 to 60 %"},
        RefusalCase{"GlycolTooWeak", {FluidKind::kPropyleneGlycol, 5, 20}, "10 to 60 %"},
        RefusalCase{"GlycolTooHot",
                    {FluidKind::kPropyleneGlycol, 40, 101},
                    "to 100 \xC2\xB0"
                    "C"}),
    [](const testing::TestParamInfo<RefusalCase>& test) { return test.param.name; });

// Closes in on the limit from the other side: 30 % ethylene glycol is refused at -15 with a
// freezing point of -14.6, and must be served at -14.5.
TEST(LookUpFluid, JustAboveFreezingIsServed) {
    EXPECT_TRUE(core::LookUpFluid({FluidKind::kEthyleneGlycol, 30, -14.5}).ok());
    // 50 % ethylene glycol freezes near −36 °C, so −30 °C is liquid.
    EXPECT_TRUE(core::LookUpFluid({FluidKind::kEthyleneGlycol, 50, -30}).ok());
}

struct ParseCase {
    const char* text;
    FluidKind kind;
    double percent;
    // In °C, whatever unit the text uses.
    double temperature;
};

class Parse : public testing::TestWithParam<ParseCase> {};

TEST_P(Parse, ReadsKindConcentrationAndTemperature) {
    const core::ParsedFluid parsed = core::ParseFluid(GetParam().text);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.fluid.kind, GetParam().kind);
    EXPECT_DOUBLE_EQ(parsed.fluid.concentrationPercent, GetParam().percent);
    // A tolerance, because Fahrenheit goes through a conversion: (158 - 32) * 5 / 9 = 70.
    EXPECT_NEAR(parsed.fluid.temperatureC, GetParam().temperature, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(ParseFluid, Parse,
                         testing::Values(ParseCase{"water@70C", FluidKind::kWater, 0, 70},
                                         ParseCase{"eg30@0C", FluidKind::kEthyleneGlycol, 30, 0},
                                         ParseCase{"pg40@-5C", FluidKind::kPropyleneGlycol, 40, -5},
                                         ParseCase{"water@158F", FluidKind::kWater, 0, 70},
                                         ParseCase{"eg25.5@4.5\xC2\xB0"
                                                   "C",
                                                   FluidKind::kEthyleneGlycol, 25.5, 4.5}));

// Each text breaks one rule: no temperature, an unknown fluid, a glycol without its percentage,
// water with one, kelvin, a unit without a number, no fluid, and "nan", which common number
// parsers accept.
TEST(ParseFluid, RefusesWhatIsNoFluid) {
    for (const char* text :
         {"water", "brine30@0C", "eg@0C", "water30@20C", "eg30@0K", "eg30@", "@20C", "pg40@nanC"}) {
        const core::ParsedFluid parsed = core::ParseFluid(text);
        EXPECT_FALSE(parsed.ok()) << text;
        // rfind with position 0 can match only at the start, so this asks that the message begin
        // with the refused text in quotes.
        EXPECT_EQ(parsed.error.rfind(std::string(1, '"').append(text).append(1, '"'), 0), 0u)
            << parsed.error;
    }
}

TEST(DescribeFluid, SaysWhatAndWhere) {
    EXPECT_EQ(core::DescribeFluid({FluidKind::kWater, 0, 70}),
              "water at 70 \xC2\xB0"
              "C");
    EXPECT_EQ(core::DescribeFluid({FluidKind::kPropyleneGlycol, 40, -5}),
              "propylene glycol 40 % at -5 \xC2\xB0"
              "C");
}

// 360 l/h of water at 70 °C (0.4127 mm²/s) in a 15 mm bore: 0.5659 m/s, Re 20,566.
TEST(ReynoldsNumber, InTheNominalBore) {
    // The arguments are l/h, mm and mm²/s. In metres and seconds: 0.5659 * 0.015 / 0.000000412741
    // is about 20,566.
    EXPECT_NEAR(core::ReynoldsNumber(360.0, 15.0, 0.412741), 20565.6, 0.1);
}

// The whole name must be a number, with or without DN in front. Reading just the leading digits
// would wrongly give 15 for "15/14", 65 for "65-2" and 1 for the half-inch size.
TEST(NominalBoreMm, OnlyForNamesThatAreADn) {
    EXPECT_EQ(core::NominalBoreMm("15"), 15.0);
    EXPECT_EQ(core::NominalBoreMm("DN20"), 20.0);
    EXPECT_EQ(core::NominalBoreMm("15/14"), std::nullopt);
    EXPECT_EQ(core::NominalBoreMm("65-2"), std::nullopt);
    EXPECT_EQ(core::NominalBoreMm("1/2\""), std::nullopt);
    EXPECT_EQ(core::NominalBoreMm(""), std::nullopt);
}

}  // namespace
