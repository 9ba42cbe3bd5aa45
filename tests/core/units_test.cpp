#include "core/units.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace core;

TEST(Units, ExactFactors) {
    EXPECT_DOUBLE_EQ(FlowToLitresPerHour(1.0, FlowUnit::kLitresPerSecond), 3600.0);
    EXPECT_DOUBLE_EQ(FlowToLitresPerHour(1.0, FlowUnit::kLitresPerMinute), 60.0);
    EXPECT_DOUBLE_EQ(FlowToLitresPerHour(1.0, FlowUnit::kCubicMetresPerHour), 1000.0);
    EXPECT_DOUBLE_EQ(FlowToLitresPerHour(1.0, FlowUnit::kUsGallonsPerMinute), 227.12470704);
    EXPECT_DOUBLE_EQ(PressureToKiloPascal(1.0, PressureUnit::kPascal), 0.001);
    EXPECT_DOUBLE_EQ(PressureToKiloPascal(1.0, PressureUnit::kMillibar), 0.1);
    EXPECT_DOUBLE_EQ(PressureToKiloPascal(1.0, PressureUnit::kBar), 100.0);
    EXPECT_DOUBLE_EQ(PressureToKiloPascal(1.0, PressureUnit::kPsi), 6.894757293168);
    EXPECT_DOUBLE_EQ(PressureToKiloPascal(1.0, PressureUnit::kMetreOfWater), 9.80665);
    EXPECT_DOUBLE_EQ(PressureToKiloPascal(1.0, PressureUnit::kFootOfWater), 2.989067);
    EXPECT_DOUBLE_EQ(FlowFromLitresPerHour(FlowToLitresPerHour(1.3, FlowUnit::kUsGallonsPerMinute),
                                           FlowUnit::kUsGallonsPerMinute),
                     1.3);
}

struct QuantityCase {
    const char* text;
    double expected;    // in l/h or kPa; ignored when refused
    const char* error;  // the whole message, or null when accepted
};

// The value when the case is accepted, the whole message when it is refused.
void ExpectReadOrRefused(const QuantityCase& c, const ParsedQuantity& q) {
    if (c.error == nullptr) {
        ASSERT_TRUE(q.ok()) << q.error;
        EXPECT_DOUBLE_EQ(q.value, c.expected);
    } else {
        EXPECT_EQ(q.error, c.error);
    }
}

class FlowParsing : public testing::TestWithParam<QuantityCase> {};

TEST_P(FlowParsing, ReadsOrRefuses) {
    const QuantityCase& c = GetParam();
    const ParsedQuantity q = ParseFlow(c.text, FlowUnit::kLitresPerHour, ZeroIs::kRefused);
    ExpectReadOrRefused(c, q);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FlowParsing,
    testing::Values(
        QuantityCase{"300", 300.0, nullptr}, QuantityCase{"300l/h", 300.0, nullptr},
        QuantityCase{"300 l/h", 300.0, nullptr}, QuantityCase{" 300 L/H ", 300.0, nullptr},
        QuantityCase{"0.3m3/h", 300.0, nullptr}, QuantityCase{"0.3 m\xC2\xB3/h", 300.0, nullptr},
        QuantityCase{"0.3M3/H", 300.0, nullptr}, QuantityCase{".5l/s", 1800.0, nullptr},
        QuantityCase{"5 l/min", 300.0, nullptr}, QuantityCase{"1gpm", 227.12470704, nullptr},
        QuantityCase{"1 US gpm", 227.12470704, nullptr}, QuantityCase{"3e2", 300.0, nullptr},
        QuantityCase{"+300", 300.0, nullptr},
        QuantityCase{"0,3m3/h", 0, "\"0,3m3/h\": use a decimal point, not a comma"},
        QuantityCase{"1,000", 0, "\"1,000\": use a decimal point, not a comma"},
        QuantityCase{"", 0, "\"\" has no number"}, QuantityCase{"l/h", 0, "\"l/h\" has no number"},
        QuantityCase{"-", 0, "\"-\" has no number"}, QuantityCase{".", 0, "\".\" has no number"},
        QuantityCase{"-300", 0, "\"-300\" is negative"},
        QuantityCase{"-0.3 m3/h", 0, "\"-0.3 m3/h\" is negative"},
        QuantityCase{"0", 0, "\"0\" must be greater than zero"},
        QuantityCase{"0.0l/s", 0, "\"0.0l/s\" must be greater than zero"},
        QuantityCase{"nan", 0, "\"nan\" is not a finite number"},
        QuantityCase{"NaN l/h", 0, "\"NaN l/h\" is not a finite number"},
        QuantityCase{"inf", 0, "\"inf\" is not a finite number"},
        QuantityCase{"-Infinity", 0, "\"-Infinity\" is not a finite number"},
        QuantityCase{"1e999", 0, "\"1e999\" is out of range"},
        QuantityCase{"1e308 gpm", 0, "\"1e308 gpm\" is out of range"},
        QuantityCase{"300 l/d", 0,
                     "\"300 l/d\": unknown unit \"l/d\"; units: l/h, l/s, l/min, m3/h, gpm"},
        QuantityCase{"300 kPa", 0,
                     "\"300 kPa\": unknown unit \"kPa\"; units: l/h, l/s, l/min, m3/h, gpm"},
        QuantityCase{"1.2.3", 0,
                     "\"1.2.3\": unknown unit \".3\"; units: l/h, l/s, l/min, m3/h, gpm"}));

class PressureParsing : public testing::TestWithParam<QuantityCase> {};

TEST_P(PressureParsing, ReadsOrRefuses) {
    const QuantityCase& c = GetParam();
    const ParsedQuantity q = ParsePressure(c.text, PressureUnit::kKiloPascal, ZeroIs::kRefused);
    ExpectReadOrRefused(c, q);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PressureParsing,
    testing::Values(QuantityCase{"10", 10.0, nullptr}, QuantityCase{"10kPa", 10.0, nullptr},
                    QuantityCase{"10 KPA", 10.0, nullptr}, QuantityCase{"10000 Pa", 10.0, nullptr},
                    QuantityCase{"100mbar", 10.0, nullptr}, QuantityCase{"0.1 bar", 10.0, nullptr},
                    QuantityCase{"1.45psi", 1.45 * 6.894757293168, nullptr},
                    QuantityCase{"1 mH2O", 9.80665, nullptr},
                    QuantityCase{"1 mH\xE2\x82\x82O", 9.80665, nullptr},
                    QuantityCase{"2ftH2O", 2 * 2.989067, nullptr},
                    QuantityCase{"1,5 bar", 0, "\"1,5 bar\": use a decimal point, not a comma"},
                    QuantityCase{"kPa", 0, "\"kPa\" has no number"},
                    QuantityCase{"-10kPa", 0, "\"-10kPa\" is negative"},
                    QuantityCase{"0 psi", 0, "\"0 psi\" must be greater than zero"},
                    QuantityCase{"inf kPa", 0, "\"inf kPa\" is not a finite number"},
                    QuantityCase{"10 atm", 0,
                                 "\"10 atm\": unknown unit \"atm\"; units: kPa, Pa, mbar, bar, "
                                 "psi, mH2O, ftH2O"}));

// Zero flow at a setting makes a zero Δp, so where the caller allows it zero is a value.
TEST(Units, ZeroWhereItMakesSense) {
    const ParsedQuantity flow = ParseFlow("0 l/s", FlowUnit::kLitresPerHour, ZeroIs::kAllowed);
    ASSERT_TRUE(flow.ok()) << flow.error;
    EXPECT_EQ(flow.value, 0.0);
    const ParsedQuantity dp = ParsePressure("0", PressureUnit::kKiloPascal, ZeroIs::kAllowed);
    ASSERT_TRUE(dp.ok()) << dp.error;
    EXPECT_EQ(dp.value, 0.0);
    // Allowing zero still refuses a negative.
    EXPECT_EQ(ParseFlow("-1", FlowUnit::kLitresPerHour, ZeroIs::kAllowed).error,
              "\"-1\" is negative");
}

// A bare number is read in the unit system's default unit.
TEST(Units, BareNumberTakesTheDefaultUnit) {
    const ParsedQuantity gpm = ParseFlow("2", DefaultFlowUnit(UnitSystem::kUs), ZeroIs::kRefused);
    EXPECT_DOUBLE_EQ(gpm.value, 2 * 227.12470704);
    const ParsedQuantity psi =
        ParsePressure("2", DefaultPressureUnit(UnitSystem::kUs), ZeroIs::kRefused);
    EXPECT_DOUBLE_EQ(psi.value, 2 * 6.894757293168);
    EXPECT_EQ(DefaultFlowUnit(UnitSystem::kSi), FlowUnit::kLitresPerHour);
    EXPECT_EQ(DefaultPressureUnit(UnitSystem::kSi), PressureUnit::kKiloPascal);
}

TEST(Units, DensityRange) {
    const struct {
        const char* text;
        double expected;
        const char* error;
    } cases[] = {
        {"1000", 1000.0, nullptr},
        {"1028.4", 1028.4, nullptr},
        {"1028.4 kg/m3", 1028.4, nullptr},
        {"1028.4kg/m\xC2\xB3", 1028.4, nullptr},
        {"500", 500.0, nullptr},
        {"2000", 2000.0, nullptr},
        {"499.9", 0, "\"499.9\" is outside 500 to 2000 kg/m\xC2\xB3"},
        {"2000.1", 0, "\"2000.1\" is outside 500 to 2000 kg/m\xC2\xB3"},
        {"1,028", 0, "\"1,028\": use a decimal point, not a comma"},
        {"0", 0, "\"0\" must be greater than zero"},
        {"-1000", 0, "\"-1000\" is negative"},
        {"nan", 0, "\"nan\" is not a finite number"},
        {"1 g/cm3", 0, "\"1 g/cm3\": unknown unit \"g/cm3\"; units: kg/m3"},
    };
    for (const auto& c : cases) {
        const ParsedQuantity q = ParseDensity(c.text);
        if (c.error == nullptr) {
            EXPECT_TRUE(q.ok()) << c.text << ": " << q.error;
            EXPECT_DOUBLE_EQ(q.value, c.expected) << c.text;
        } else {
            EXPECT_EQ(q.error, c.error) << c.text;
        }
    }
}

// The message repeats the text, so a line break typed or pasted into it must not split the
// message that a caller prints on one line.
TEST(Units, ControlCharactersShownInTheMessage) {
    using namespace std::string_literals;
    EXPECT_EQ(ParseFlow("3\n00", FlowUnit::kLitresPerHour, ZeroIs::kRefused).error,
              "\"3\\x0A00\": unknown unit \"\\x0A00\"; units: l/h, l/s, l/min, m3/h, gpm");
    EXPECT_EQ(ParsePressure(" \0\n4psi "s, PressureUnit::kKiloPascal, ZeroIs::kAllowed).error,
              "\" \\x00\\x0A4psi \" has no number");
    EXPECT_EQ(ParseDensity("1000\r\x7F").error,
              "\"1000\\x0D\\x7F\": unknown unit \"\\x0D\\x7F\"; units: kg/m3");
}

TEST(Units, SymbolsForPeople) {
    EXPECT_STREQ(UnitSymbol(FlowUnit::kCubicMetresPerHour), "m\xC2\xB3/h");
    EXPECT_STREQ(UnitSymbol(FlowUnit::kUsGallonsPerMinute), "gpm");
    EXPECT_STREQ(UnitSymbol(PressureUnit::kMetreOfWater), "mH\xE2\x82\x82O");
    EXPECT_STREQ(UnitSymbol(PressureUnit::kKiloPascal), "kPa");
}

}  // namespace
