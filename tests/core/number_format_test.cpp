#include "core/number_format.h"

#include <gtest/gtest.h>

#include <cstdio>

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
        {FormatFlow(379.4733, FlowUnit::kLitresPerHour), "379.5 l/h"},
        {FormatFlow(3785.411784 / 60.0 * 60.0, FlowUnit::kUsGallonsPerMinute), "16.67 gpm"},
        {FormatPressureDrop(10.0, PressureUnit::kKiloPascal), "10.00 kPa"},
        {FormatDensity(1028.4), "1028.4 kg/m\xC2\xB3"},
        {FormatDeviation(2.44), "+2.4 %"},
        {FormatDeviation(-0.36), "-0.4 %"},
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

}  // namespace
}  // namespace core
