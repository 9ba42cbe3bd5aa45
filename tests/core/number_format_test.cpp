#include "core/number_format.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>

#include "core/units.h"

namespace core {
namespace {

// The desktop pane and the command-line tool print through these, so their texts agree.
TEST(NumberFormat, ReadsAsPeopleWriteIt) {
    struct Case {
        std::string got;
        const char* want;
    };
    const Case cases[] = {
        {FormatFixed(0.3265, 3), "0.327"},
        {FormatFixed(2.0, 0), "2"},
        {FormatSignificant(379.4733, 4), "379.5"},
        {FormatSignificant(0.105414, 4), "0.1054"},
        {FormatSignificant(1234.6, 4), "1235"},
        {FormatSignificant(0.0, 4), "0"},
        {FormatRounded(0.3, 6), "0.3"},
        {FormatRounded(300.0 / 227.12470704, 6), "1.32086"},
        {FormatRounded(4400.0, 6), "4400"},
        {FormatRounded(1234567.0, 6), "1234567"},
        {FormatFlow(379.4733, FlowUnit::kLitresPerHour), "379.5 l/h"},
        {FormatFlow(3785.411784 / 60.0 * 60.0, FlowUnit::kUsGallonsPerMinute), "16.67 gpm"},
        {FormatPressureDrop(10.0, PressureUnit::kKiloPascal), "10.00 kPa"},
        {FormatDensity(1028.4), "1028.4 kg/m\xC2\xB3"},
        {FormatDeviation(2.44), "+2.4 %"},
        {FormatDeviation(-0.36), "-0.4 %"},
        {FormatDeviation(-3.46), "-3.5 %"},
        {FormatDeviation(-0.04), "+0.0 %"},
        {FormatExact(0.1), "0.10000000000000001"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.want);
    }
}

// The fast path must print what "%1.*f" prints, halves and float-rounded values included, or
// the table, the clipboard and the command line would disagree in the last digit.
TEST(NumberFormat, FixedPrintsAsPrintfDoes) {
    const double values[] = {0.0,   0.005,  0.015,   0.125,  0.375,     1.0 / 3.0,
                             2.675, 0.327f, 1.61f,   1234.5, 65535.0,   1e-7,
                             -0.5,  -2.345, 889.45f, 195.1f, 0.0000004, 16.18f};
    for (const double value : values) {
        for (int decimals = 0; decimals <= 6; ++decimals) {
            char want[80];
            std::snprintf(want, sizeof want, "%1.*f", decimals, value);
            EXPECT_EQ(FormatFixed(value, decimals), want) << value << " " << decimals;
        }
    }
}

// Files and scripts get the shortest text that reads back as the same number, never an exponent.
TEST(NumberFormat, ShortestRoundTrip) {
    const struct {
        std::string got;
        const char* want;
    } cases[] = {
        {FormatShortest(208.7), "208.7"},
        {FormatShortest(0.1 + 0.2), "0.30000000000000004"},
        {FormatShortest(20.0), "20"},
        {FormatShortest(1e7), "10000000"},
        {FormatShortest(1e-7), "0.0000001"},
        {FormatShortest(-2.5), "-2.5"},
        {FormatShortest(20.0f), "20"},
        {FormatShortest(6.4f), "6.4"},
        {FormatShortest(PositionFromHundredths(640)), "6.3999996"},
        {FormatShortest(1e21), "1000000000000000000000"},
        {FormatShortest(std::numeric_limits<double>::infinity()), "inf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.got, c.want);
    }
}

// A setting is printed as the hundredths it stands for, whether it comes typed as a decimal or
// as the table node's float; a crossing finer than hundredths as its float's shortest decimal.
TEST(NumberFormat, SettingsAsWritten) {
    const struct {
        const char* written;
        unsigned hundredths;
    } cases[] = {{"0.6", 60},  {"1.6", 160},   {"6.4", 640}, {"15.1", 1510},
                 {"20", 2000}, {"100", 10000}, {"0.06", 6},  {"0", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(FormatHundredths(c.hundredths), c.written);
        EXPECT_EQ(FormatSetting(PositionFromHundredths(c.hundredths)), c.written);
        EXPECT_EQ(FormatSetting(SettingFromDecimal(std::stod(c.written))), c.written);
    }
    EXPECT_EQ(FormatSetting(2.3456789f), "2.3456788");
    EXPECT_EQ(FormatSetting(SettingFromDecimal(2.345)), "2.345");
    EXPECT_EQ(FormatHundredths(-150), "-1.5");
}

TEST(NumberFormat, LocalizedForADesktopField) {
    EXPECT_EQ(LocalizeDecimal(FormatShortest(1.5), ','), "1,5");
    EXPECT_EQ(LocalizeDecimal(FormatFixed(1500.0, 0), ','), "1500");
    EXPECT_EQ(LocalizeDecimal(FormatDeviation(-3.46), ','), "-3,5 %");
}

}  // namespace
}  // namespace core
