/*
 * Runs the tool's flow commands and compares the answers with values worked out beforehand. JSON
 * output passes through Json, Number and Names, so a test can look at single fields and at their
 * order, while plain output is searched for fixed pieces of text. An estimate or an unreachable
 * flow still counts as an answer and exits with 0. Contradictory, incomplete or out of range
 * arguments exit with 2, explain themselves on stderr and leave stdout empty.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "json_value.h"

namespace {

JsonValue Json(const CliRun& run) {
    JsonValue value;
    std::string error;
    // A failed parse is recorded without stopping, since the ASSERT macros cannot be used in a
    // function that returns a value. The caller goes on with whatever was parsed.
    EXPECT_TRUE(ParseJson(run.out, &value, &error)) << error << "\n" << run.out;
    return value;
}

double Number(const JsonValue& value) {
    EXPECT_EQ(value.kind, JsonValue::Kind::Number) << value.text;
    // The number is converted from its text in the output. Text that is no number converts to 0,
    // so a wrong kind usually fails the caller's comparison too.
    return std::strtod(value.text.c_str(), nullptr);
}

std::vector<std::string> Names(const JsonValue& object) {
    // Members keep the order in which they are stored, so comparing this list pins the order of
    // the keys as well as their names.
    std::vector<std::string> names;
    for (const auto& member : object.members) {
        names.push_back(member.name);
    }
    return names;
}

// STAD DN15 at 3.0 has Kv 3.00: 8 kPa open is 848.5 l/h; with 20 kPa closed the rest of the
// circuit is R = 12 / 0.8485² = 16.667 kPa/(m³/h)², leaving 17.84 kPa for the valve at 360 l/h,
// so Kv 0.36 / √0.1784 = 0.8523.
TEST(CliCorrect, ComputedFromTheClosedDp) {
    const CliRun run = RunCli({"correct", "TA", "STAD", "15", "--setting", "3", "--dp", "8",
                               "--closed-dp", "20", "--flow", "360", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const JsonValue json = Json(run);
    EXPECT_EQ(Names(json),
              (std::vector<std::string>{"manufacturer", "type", "size", "values", "source",
                                        "density", "setting", "dp_kpa", "closed_dp_kpa", "flow_lh",
                                        "measured_flow_lh", "kv_corrected", "setting_corrected",
                                        "flow_predicted_lh", "correction", "reason"}));
    EXPECT_NEAR(Number(json["measured_flow_lh"]), 848.528, 0.001);
    EXPECT_NEAR(Number(json["kv_corrected"]), 0.8523, 0.0001);
    EXPECT_EQ(json["correction"].text, "computed");
    // A computed answer has no reason to give, yet the key stays in the object with null, so
    // readers of the JSON find the same set of keys.
    EXPECT_EQ(json["reason"].kind, JsonValue::Kind::Null);
    // Rounded to the handwheel's tenths, the prediction stays near the design flow.
    EXPECT_NEAR(Number(json["flow_predicted_lh"]), 360.0, 36.0);
}

TEST(CliCorrect, EstimateAndUnreachableAreAnswers) {
    const CliRun estimate =
        RunCli({"correct", "TA", "STAD", "15", "--setting", "3", "--dp", "8", "--flow", "360"});
    ASSERT_EQ(estimate.status, 0) << estimate.err;
    EXPECT_NE(estimate.out.find("correction         estimate\n"), std::string::npos)
        << estimate.out;
    EXPECT_NE(estimate.out.find("re-measure after setting"), std::string::npos);

    // 2,000 l/h needs more than the 20 kPa the circuit has.
    const CliRun unreachable = RunCli({"correct", "TA", "STAD", "15", "--setting", "3", "--dp", "8",
                                       "--closed-dp", "20", "--flow", "2000", "--json"});
    ASSERT_EQ(unreachable.status, 0) << unreachable.err;
    const JsonValue json = Json(unreachable);
    EXPECT_EQ(json["correction"].text, "unreachable");
    EXPECT_EQ(json["kv_corrected"].kind, JsonValue::Kind::Null);
    EXPECT_NE(json["reason"].text.find("fully open"), std::string::npos) << json["reason"].text;
}

// 2.5 kW at 20 K of water at 70 °C is 109.84 l/h; the density and its source come along.
TEST(CliCorrect, HeatLoadAndFluidInPlaceOfFlowAndDensity) {
    const CliRun run = RunCli({"setting", "TA", "STAD", "15", "--heat", "2.5kW", "--dt", "20K",
                               "--fluid", "water@70C", "--dp", "10", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const JsonValue json = Json(run);
    EXPECT_NEAR(Number(json["flow_lh"]), 109.84, 0.005);
    EXPECT_NEAR(Number(json["density"]), 977.85, 0.005);
    EXPECT_NEAR(Number(json["heat_w"]), 2500.0, 1e-9);
    EXPECT_EQ(json["fluid"]["density_source"].text, "IAPWS-95 at 0.3 MPa");

    const CliRun text = RunCli(
        {"flow", "TA", "STAD", "15", "--setting", "2.5", "--dp", "10", "--fluid", "pg40@0C"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("density          1042.35 kg/m\xC2\xB3 (Melinder (2010))\n"),
              std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("glycol correction applies"), std::string::npos) << text.out;
}

struct UsageCase {
    std::vector<std::string> arguments;
    // A fragment that has to occur somewhere in stderr, not the whole message.
    const char* says;
};

TEST(CliCorrect, UsageErrorsSayWhat) {
    // In the first case the closed pressure equals the 8 kPa measured open, which leaves nothing
    // for the rest of the circuit. In the last, the load is 40,000 times 2.5 kW and the
    // temperature difference 200 times smaller than 20 K, so the flow is about 8,000,000 x 109.84
    // = 879 million l/h, far over the limit of 10 million.
    const UsageCase cases[] = {
        {{"correct", "TA", "STAD", "15", "--setting", "3", "--dp", "8", "--closed-dp", "8",
          "--flow", "360"},
         "inconsistent"},
        {{"setting", "TA", "STAD", "15", "--heat", "2.5kW", "--dt", "20K", "--dp", "10"},
         "--heat needs --fluid"},
        {{"setting", "TA", "STAD", "15", "--heat", "2.5kW", "--fluid", "water@70C", "--dp", "10"},
         "--dt is needed"},
        {{"setting", "TA", "STAD", "15", "--flow", "300", "--heat", "2.5kW", "--dt", "20K",
          "--fluid", "water@70C", "--dp", "10"},
         "not both"},
        {{"flow", "TA", "STAD", "15", "--setting", "2", "--dp", "10", "--fluid", "water@70C",
          "--density", "990"},
         "not both"},
        {{"flow", "TA", "STAD", "15", "--setting", "2", "--dp", "10", "--fluid", "eg30@-20C"},
         "freezing point"},
        {{"select", "--flow", "300", "--dp", "10", "--fluid", "brine@0C"}, "unknown fluid"},
        {{"setting", "TA", "STAD", "15", "--heat", "100000kW", "--dt", "0.1K", "--fluid",
          "water@70C", "--dp", "10"},
         "--heat the heat load's flow is above the largest flow, 10000000 l/h"},
    };
    for (const UsageCase& c : cases) {
        const CliRun run = RunCli(c.arguments);
        EXPECT_EQ(run.status, 2) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
