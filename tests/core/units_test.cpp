/*
 * Checks the path from typed text to a value in the program's base units: l/h for flow, kPa for
 * pressure drop and kg/m³ for density, plus valve settings in hundredths. Parsers report a refusal
 * as a message, and the tests compare that message in full, so its wording is part of what they
 * fix. Tables cover the common readings and refusals; the later tests vary one choice at a time,
 * such as whether zero is allowed, the default unit or the decimal separator.
 */
#include "core/units.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace core;

// EXPECT_DOUBLE_EQ allows a difference of only four units in the last place, so a conversion
// factor shortened by a few digits fails here.
TEST(Units, ExactFactors) {
    EXPECT_DOUBLE_EQ(FlowToLitresPerHour(1.0, FlowUnit::kLitresPerSecond), 3600.0);
    EXPECT_DOUBLE_EQ(FlowToLitresPerHour(1.0, FlowUnit::kLitresPerMinute), 60.0);
    EXPECT_DOUBLE_EQ(FlowToLitresPerHour(1.0, FlowUnit::kCubicMetresPerHour), 1000.0);
    // A US gallon is 3.785411784 l, and 60 of them make 227.12470704 l.
    EXPECT_DOUBLE_EQ(FlowToLitresPerHour(1.0, FlowUnit::kUsGallonsPerMinute), 227.12470704);
    EXPECT_DOUBLE_EQ(PressureToKiloPascal(1.0, PressureUnit::kPascal), 0.001);
    EXPECT_DOUBLE_EQ(PressureToKiloPascal(1.0, PressureUnit::kMillibar), 0.1);
    EXPECT_DOUBLE_EQ(PressureToKiloPascal(1.0, PressureUnit::kBar), 100.0);
    EXPECT_DOUBLE_EQ(PressureToKiloPascal(1.0, PressureUnit::kPsi), 6.894757293168);
    EXPECT_DOUBLE_EQ(PressureToKiloPascal(1.0, PressureUnit::kMetreOfWater), 9.80665);
    // This factor is itself rounded: 0.3048 m × 9.80665 gives 2.98906692. The more precise product
    // would fail the comparison.
    EXPECT_DOUBLE_EQ(PressureToKiloPascal(1.0, PressureUnit::kFootOfWater), 2.989067);
    // Converting there and back must return the typed number, so both directions have to use the
    // same factor.
    EXPECT_DOUBLE_EQ(FlowFromLitresPerHour(FlowToLitresPerHour(1.3, FlowUnit::kUsGallonsPerMinute),
                                           FlowUnit::kUsGallonsPerMinute),
                     1.3);
}

struct QuantityCase {
    const char* text;
    double expected;    // in l/h or kPa; ignored when refused
    // Also selects the check: null compares the value, anything else compares only the message.
    const char* error;  // the whole message, or null when accepted
};

// The value when the case is accepted, the whole message when it is refused.
void ExpectReadOrRefused(const QuantityCase& c, const ParsedQuantity& q) {
    // ASSERT_TRUE returns from this helper alone, which is enough to keep the value of a refused
    // text from being compared.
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
    // No separator is passed, so the point is the decimal sign and the comma cases in the table
    // are refusals.
    const ParsedQuantity q = ParseFlow(c.text, FlowUnit::kLitresPerHour, ZeroIs::kRefused);
    ExpectReadOrRefused(c, q);
}

// Which message wins depends on where a text fails. 1e308 fits a double but overflows once
// multiplied by the gpm factor, so it is too large, while 1e-300 is representable and only misses
// the 0.01 l/h minimum. Limits apply after conversion and are inclusive: 10000 m3/h is exactly 1e7
// l/h and passes. A comma before three digits could be a decimal or a thousands mark, so "1,500"
// is answered with both readings, whereas "1,500,000" can only be thousands. The cases have no
// names, so gtest numbers them by position.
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
        QuantityCase{"0,3m3/h", 0, "\"0,3m3/h\": use 0.3 m3/h"},
        QuantityCase{"1,500", 0, "\"1,500\": use 1500 or 1.5"},
        QuantityCase{"1,500,000", 0, "\"1,500,000\": use 1500000"},
        QuantityCase{"1,5,0", 0, "\"1,5,0\": use a decimal point, not a comma"},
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
        QuantityCase{"1e999", 0, "\"1e999\" is too large"},
        QuantityCase{"1e308 gpm", 0, "\"1e308 gpm\" is too large"},
        QuantityCase{"1e-999", 0, "\"1e-999\" is too small"},
        QuantityCase{"1e-330 m3/h", 0, "\"1e-330 m3/h\" is too small"},
        QuantityCase{"1e30", 0, "\"1e30\" is above the largest flow, 10000000 l/h"},
        QuantityCase{"10001 m3/h", 0, "\"10001 m3/h\" is above the largest flow, 10000000 l/h"},
        QuantityCase{"10000 m3/h", 1e7, nullptr},
        QuantityCase{"1e-300", 0, "\"1e-300\" is below the smallest flow, 0.01 l/h"},
        QuantityCase{"0.009", 0, "\"0.009\" is below the smallest flow, 0.01 l/h"},
        QuantityCase{"0.01", 0.01, nullptr},
        QuantityCase{"300 l/d", 0,
                     "\"300 l/d\": unknown unit \"l/d\"; units: l/h, l/s, l/min, m3/h, gpm"},
        QuantityCase{"300 kPa", 0,
                     "\"300 kPa\": unknown unit \"kPa\"; units: l/h, l/s, l/min, m3/h, gpm"},
        QuantityCase{"1.2.3", 0, "\"1.2.3\" is not a number"}));

// A fixture of its own lets the pressure table share the case type and the check with flow while
// running through a different parser.
class PressureParsing : public testing::TestWithParam<QuantityCase> {};

TEST_P(PressureParsing, ReadsOrRefuses) {
    const QuantityCase& c = GetParam();
    const ParsedQuantity q = ParsePressure(c.text, PressureUnit::kKiloPascal, ZeroIs::kRefused);
    ExpectReadOrRefused(c, q);
}

// Both limits are inclusive after conversion to kPa: 1 Pa is 0.001 and 100 bar is 1e4. MPa appears
// in the upper limit's message but is not accepted as a unit, so 10.1 MPa is refused for its unit
// and not for its size. Unit letters match in either case, as "10 KPA" shows.
INSTANTIATE_TEST_SUITE_P(
    Table, PressureParsing,
    testing::Values(QuantityCase{"10", 10.0, nullptr}, QuantityCase{"10kPa", 10.0, nullptr},
                    QuantityCase{"10 KPA", 10.0, nullptr}, QuantityCase{"10000 Pa", 10.0, nullptr},
                    QuantityCase{"100mbar", 10.0, nullptr}, QuantityCase{"0.1 bar", 10.0, nullptr},
                    QuantityCase{"1.45psi", 1.45 * 6.894757293168, nullptr},
                    QuantityCase{"1 mH2O", 9.80665, nullptr},
                    QuantityCase{"1 mH\xE2\x82\x82O", 9.80665, nullptr},
                    QuantityCase{"2ftH2O", 2 * 2.989067, nullptr},
                    QuantityCase{"1,5 bar", 0, "\"1,5 bar\": use 1.5 bar"},
                    QuantityCase{"100 bar", 1e4, nullptr},
                    QuantityCase{"10.1 MPa", 0,
                                 "\"10.1 MPa\": unknown unit \"MPa\"; units: kPa, Pa, mbar, "
                                 "bar, psi, mH2O, ftH2O"},
                    QuantityCase{"101 bar", 0,
                                 "\"101 bar\" is above the largest pressure drop, 10 MPa (100 "
                                 "bar)"},
                    QuantityCase{"1 Pa", 0.001, nullptr},
                    QuantityCase{"0.9 Pa", 0,
                                 "\"0.9 Pa\" is below the smallest pressure drop, 1 Pa"},
                    QuantityCase{"kPa", 0, "\"kPa\" has no number"},
                    QuantityCase{"-10kPa", 0, "\"-10kPa\" is negative"},
                    QuantityCase{"0 psi", 0, "\"0 psi\" must be greater than zero"},
                    QuantityCase{"inf kPa", 0, "\"inf kPa\" is not a finite number"},
                    QuantityCase{"10 atm", 0,
                                 "\"10 atm\": unknown unit \"atm\"; units: kPa, Pa, mbar, bar, "
                                 "psi, mH2O, ftH2O"}));

// Zero flow at a setting makes a zero Δp, so where the caller allows it zero is a value.
TEST(Units, ZeroWhereItMakesSense) {
    // Zero with a unit other than the default must pass as well, so the exception cannot depend on
    // a bare "0".
    const ParsedQuantity flow = ParseFlow("0 l/s", FlowUnit::kLitresPerHour, ZeroIs::kAllowed);
    ASSERT_TRUE(flow.ok()) << flow.error;
    EXPECT_EQ(flow.value, 0.0);
    const ParsedQuantity dp = ParsePressure("0", PressureUnit::kKiloPascal, ZeroIs::kAllowed);
    ASSERT_TRUE(dp.ok()) << dp.error;
    EXPECT_EQ(dp.value, 0.0);
    // Allowing zero still refuses a negative, and a drop between zero and 1 Pa.
    EXPECT_EQ(ParseFlow("-1", FlowUnit::kLitresPerHour, ZeroIs::kAllowed).error,
              "\"-1\" is negative");
    // Each of these is positive but under 0.001 kPa; the last two are bare numbers, so 0.0009
    // means 0.9 Pa. Allowing zero must not round them down to it.
    for (const char* tiny : {"0.5 Pa", "1e-300", "0.0009"}) {
        EXPECT_EQ(
            ParsePressure(tiny, PressureUnit::kKiloPascal, ZeroIs::kAllowed).error,
            std::string("\"").append(tiny).append("\" is below the smallest pressure drop, 1 Pa"));
    }
    // The smallest drop itself is accepted, so the values permitted here are zero and everything
    // from 1 Pa up to the maximum.
    const ParsedQuantity onePascal =
        ParsePressure("1 Pa", PressureUnit::kKiloPascal, ZeroIs::kAllowed);
    ASSERT_TRUE(onePascal.ok()) << onePascal.error;
    EXPECT_DOUBLE_EQ(onePascal.value, 0.001);
}

// A bare number is read in the unit system's default unit.
TEST(Units, BareNumberTakesTheDefaultUnit) {
    // The default unit is the caller's choice at each call: 2 becomes 454.24941408 l/h here, where
    // the flow table above would read it as 2 l/h.
    const ParsedQuantity gpm = ParseFlow("2", DefaultFlowUnit(UnitSystem::kUs), ZeroIs::kRefused);
    EXPECT_DOUBLE_EQ(gpm.value, 2 * 227.12470704);
    const ParsedQuantity psi =
        ParsePressure("2", DefaultPressureUnit(UnitSystem::kUs), ZeroIs::kRefused);
    EXPECT_DOUBLE_EQ(psi.value, 2 * 6.894757293168);
    EXPECT_EQ(DefaultFlowUnit(UnitSystem::kSi), FlowUnit::kLitresPerHour);
    EXPECT_EQ(DefaultPressureUnit(UnitSystem::kSi), PressureUnit::kKiloPascal);
}

// The range includes both ends, 500 and 2000, and a bare number is in kg/m³. Zero and negative
// values also lie outside the range, but they get their own, more specific messages.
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
        {"1,028", 0, "\"1,028\": use 1028 or 1.028"},
        {"0", 0, "\"0\" must be greater than zero"},
        {"-1000", 0, "\"-1000\" is negative"},
        {"nan", 0, "\"nan\" is not a finite number"},
        {"1 g/cm3", 0, "\"1 g/cm3\": unknown unit \"g/cm3\"; units: kg/m3"},
    };
    for (const auto& c : cases) {
        const ParsedQuantity q = ParseDensity(c.text);
        if (c.error == nullptr) {
            // EXPECT and not ASSERT, so one failing text does not hide the results of those after
            // it; the text is streamed because the loop gives no case name.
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
    // The number ends at the line break, so the rest, "\n00", is taken as the unit. The message
    // quotes it twice, once in the whole text and once as the unit, and both must be escaped. The
    // doubled backslashes expect the visible characters \x0A, not a line break.
    EXPECT_EQ(ParseFlow("3\n00", FlowUnit::kLitresPerHour, ZeroIs::kRefused).error,
              "\"3\\x0A00\": unknown unit \"\\x0A00\"; units: l/h, l/s, l/min, m3/h, gpm");
    // The s suffix keeps the length: as a plain C string this text would end at its zero byte. The
    // zero byte is not skipped like a leading space, so the 4 after it is never reached as a
    // number.
    EXPECT_EQ(ParsePressure(" \0\n4psi "s, PressureUnit::kKiloPascal, ZeroIs::kAllowed).error,
              "\" \\x00\\x0A4psi \" has no number");
    // DEL, 0x7F, lies above the printable characters, so a test for codes below 0x20 alone would
    // let it through.
    EXPECT_EQ(ParseDensity("1000\r\x7F").error,
              "\"1000\\x0D\\x7F\": unknown unit \"\\x0D\\x7F\"; units: kg/m3");
}

// A field takes one decimal separator, the locale's in the desktop and the point in the command
// line; the other is refused with what it may have meant, and no thousands separator is read.
TEST(Units, OnlyTheFieldsDecimalSeparator) {
    // The rules mirror each other: "1.500" in a comma field and "1,500" in a point field are both
    // ambiguous and get two suggestions, written with the field's own separator. When both signs
    // occur no reading is suggested, and the field's own separator used twice is simply not a
    // number.
    const struct {
        const char* text;
        char separator;
        double expected;
        const char* error;
    } cases[] = {
        {"1,5", ',', 1.5, nullptr},
        {"1,5 m3/h", ',', 1500.0, nullptr},
        {",5", ',', 0.5, nullptr},
        {"1500", ',', 1500.0, nullptr},
        {"1.500", ',', 0, "\"1.500\": use 1500 or 1,5"},
        {"0.3 m3/h", ',', 0, "\"0.3 m3/h\": use 0,3 m3/h"},
        {"1.500,5", ',', 0, "\"1.500,5\": use a decimal comma, not a point"},
        {"1,5,5", ',', 0, "\"1,5,5\" is not a number"},
        {"1.5", '.', 1.5, nullptr},
        {"1,500", '.', 0, "\"1,500\": use 1500 or 1.5"},
        {"1,500.5", '.', 0, "\"1,500.5\": use a decimal point, not a comma"},
        // A control character in the unit stays escaped in the suggested reading too.
        {"1,5 \n4", '.', 0, "\"1,5 \\x0A4\": use 1.5 \\x0A4"},
        {"1e30", ',', 0, "\"1e30\" is above the largest flow, 10000000 l/h"},
    };
    for (const auto& c : cases) {
        // The separator is passed even when it is the point, which the other tests leave to the
        // default.
        const ParsedQuantity q =
            ParseFlow(c.text, FlowUnit::kLitresPerHour, ZeroIs::kRefused, c.separator);
        if (c.error == nullptr) {
            EXPECT_TRUE(q.ok()) << c.text << ": " << q.error;
            EXPECT_DOUBLE_EQ(q.value, c.expected) << c.text;
        } else {
            EXPECT_EQ(q.error, c.error) << c.text;
        }
    }
    // Pressure, density and plain numbers take the separator too, and these comparisons are exact:
    // 95.5 mbar must give the same double as the literal 9.55.
    EXPECT_EQ(ParsePressure("95,5 mbar", PressureUnit::kKiloPascal, ZeroIs::kRefused, ',').value,
              9.55);
    EXPECT_EQ(ParseDensity("1028,4", ',').value, 1028.4);
    // The sign rule is separate from the separator: the same negative number passes under kAny and
    // is refused under kPositive.
    EXPECT_EQ(ParseNumber("-2,5", Sign::kAny, ',').value, -2.5);
    EXPECT_EQ(ParseNumber("-2,5", Sign::kAny).error, "\"-2,5\": use -2.5");
    EXPECT_EQ(ParseNumber("-2.5", Sign::kPositive).error, "\"-2.5\" is negative");
    // ParseNumber accepts no unit, so even a percent sign makes the text something other than a
    // plain number.
    EXPECT_EQ(ParseNumber("5 %", Sign::kAny).error, "\"5 %\" is not a plain number");
}

// A number with a long run of zeros after the point is too small for a double, not too large.
TEST(Units, UnderflowIsTooSmall) {
    // This is 1e-401, far below the smallest double, about 4.9e-324. Zero is allowed in the call
    // below, so an underflow silently turned into 0 would be accepted as a real zero flow.
    const std::string tiny = "0." + std::string(400, '0') + "1";
    EXPECT_EQ(ParseFlow(tiny, FlowUnit::kLitresPerHour, ZeroIs::kAllowed).error,
              "\"" + tiny + "\" is too small");
    // The opposite end: 1e400 is beyond the largest double, about 1.8e308. Written without an
    // exponent, both texts show that the direction is found from the digits themselves.
    const std::string huge = "1" + std::string(400, '0');
    EXPECT_EQ(ParseFlow(huge, FlowUnit::kLitresPerHour, ZeroIs::kAllowed).error,
              "\"" + huge + "\" is too large");
}

// A setting is the decimal typed, inside the table's first and last position compared as
// decimals; a handwheel takes hundredths only.
TEST(Units, SettingsTyped) {
    // Positions are in hundredths, so this table runs from 0.1 to 6.4. A comparison in binary
    // could refuse an end: 0.1 as a float is about 0.1000000015, which is more than 0.1 as a
    // double.
    static const std::uint16_t positions[] = {10, 100, 640};
    static const std::uint16_t kv[] = {10, 100, 200};
    const ValveSize size{"25", positions, kv, 3, 2};
    const struct {
        const char* text;
        SettingFrom from;
        char separator;
        // Checked only for accepted texts; in the refused rows this column has no effect.
        int hundredths;  // -1: more decimals
        const char* error;
    } cases[] = {
        {"6.4", SettingFrom::kHandwheel, '.', 640, nullptr},
        {"0.1", SettingFrom::kHandwheel, '.', 10, nullptr},
        {"6,4", SettingFrom::kHandwheel, ',', 640, nullptr},
        {"6.40", SettingFrom::kHandwheel, '.', 640, nullptr},
        {"2.3456788", SettingFrom::kAnyDecimals, '.', -1, nullptr},
        {"2.345", SettingFrom::kHandwheel, '.', -1,
         "\"2.345\" has more than two decimals; a handwheel is set in hundredths"},
        {"6.41", SettingFrom::kAnyDecimals, '.', 641, "\"6.41\" is outside 0.1 to 6.4"},
        {"0.09", SettingFrom::kAnyDecimals, '.', 9, "\"0.09\" is outside 0.1 to 6.4"},
        {"6,4", SettingFrom::kAnyDecimals, '.', 0, "\"6,4\": use 6.4"},
        {"6.4 mm", SettingFrom::kAnyDecimals, '.', 0, "\"6.4 mm\" is not a plain number"},
        {"-1", SettingFrom::kAnyDecimals, '.', 0, "\"-1\" is negative"},
        {"inf", SettingFrom::kAnyDecimals, '.', 0, "\"inf\" is not a finite number"},
    };
    for (const auto& c : cases) {
        const ParsedSetting parsed = ParseSetting(c.text, &size, c.from, c.separator);
        if (c.error == nullptr) {
            EXPECT_TRUE(parsed.ok()) << c.text << ": " << parsed.error;
            // -1 marks a setting that hundredths cannot express, such as 2.3456788, which is
            // accepted because kAnyDecimals was asked for. "6.40" and "6.4" must both give 640.
            EXPECT_EQ(parsed.setting.hundredths, c.hundredths) << c.text;
        } else {
            EXPECT_EQ(parsed.error, c.error) << c.text;
        }
    }
    // The flag lets a caller tell a readable setting beyond the table from text that could not be
    // read, without comparing messages.
    EXPECT_TRUE(ParseSetting("7", &size, SettingFrom::kAnyDecimals).outside);
    // The range drops trailing zeros, 640 becoming 6.4, and reads the same as in the refusals
    // above.
    EXPECT_EQ(TableRangeText(&size), "0.1 to 6.4");
}

TEST(Units, UnitTypedAfterTheNumber) {
    // Starts as a unit that neither successful call expects, so the checks prove that the result
    // was written.
    FlowUnit flow = FlowUnit::kLitresPerHour;
    EXPECT_TRUE(TypedFlowUnit("4.4 m3/h", &flow));
    EXPECT_EQ(flow, FlowUnit::kCubicMetresPerHour);
    // A comma in the number, a missing space and capitals do not stop the unit from being
    // recognised.
    EXPECT_TRUE(TypedFlowUnit("4,4GPM", &flow));
    EXPECT_EQ(flow, FlowUnit::kUsGallonsPerMinute);
    // False covers both a bare number and an unknown unit, so on false alone a caller cannot tell
    // which it was.
    EXPECT_FALSE(TypedFlowUnit("4.4", &flow));
    EXPECT_FALSE(TypedFlowUnit("4.4 l/d", &flow));
    PressureUnit dp = PressureUnit::kKiloPascal;
    EXPECT_TRUE(TypedPressureUnit("95 mbar", &dp));
    EXPECT_EQ(dp, PressureUnit::kMillibar);
    // A valid flow unit is still unknown to the pressure lookup; the two sets of units are kept
    // apart.
    EXPECT_FALSE(TypedPressureUnit("95 l/h", &dp));
}

// Displayed symbols use the raised and lowered digits in UTF-8, while the unit lists in the error
// messages keep to plain m3/h and mH2O. EXPECT_STREQ compares the characters; EXPECT_EQ would
// compare the pointers.
TEST(Units, SymbolsForPeople) {
    EXPECT_STREQ(UnitSymbol(FlowUnit::kCubicMetresPerHour), "m\xC2\xB3/h");
    EXPECT_STREQ(UnitSymbol(FlowUnit::kUsGallonsPerMinute), "gpm");
    EXPECT_STREQ(UnitSymbol(PressureUnit::kMetreOfWater), "mH\xE2\x82\x82O");
    EXPECT_STREQ(UnitSymbol(PressureUnit::kKiloPascal), "kPa");
}

}  // namespace
