#include "core/number_format.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace core
