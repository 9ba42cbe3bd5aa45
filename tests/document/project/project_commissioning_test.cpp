/*
 * Feeds small project files as JSON text to the reader and checks what becomes of their readings,
 * heat loads, fluid and instrument. Valve() makes the text of one valve, Project() wraps it in a
 * header and Read() parses the whole; the tests then look at the stored valve, its computed row
 * and the text written back. Two of them read that text again and expect the same text from a
 * second write. The refusals call the reader directly, since a null project is what they want.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/kv_eval.h"
#include "document/project/project.h"
#include "document/project/project_file.h"

namespace {

// The header text lands right in front of "valves", so one that is not empty has to end in a
// comma, or the JSON breaks before the rule under test is reached.
std::string Project(const std::string& valves, const std::string& header = "") {
    return R"({"format": "quentorix-project", "version": 1, "name": "n", "site": "s",
 "engineer": "e", "date": "2024-01-01", "catalogue": null, "density": 1000,
 "tolerance_percent": {"low": -10, "high": 10}, )" +
           header + R"("valves": [)" + valves + "]}";
}

// Here the comma after the members is supplied, so they are passed without one and cannot be
// empty. The tag is fixed, so two of these valves in one project would clash.
std::string Valve(const std::string& members) {
    return R"({"tag": "A", "location": "", "manufacturer": "TA", "type": "STAD", "size": "DN15", )" +
           members + R"(, "note": ""})";
}

// EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a function
// that returns one. Callers therefore check for null again before they use the project.
std::unique_ptr<doc::Project> Read(const std::string& text) {
    doc::ProjectFault fault;
    auto project = doc::ReadProjectJson(text, "p.json", &fault);
    EXPECT_NE(project, nullptr) << fault.path << ": " << fault.reason;
    return project;
}

// Two readings: the last counts (STAD DN15 at 3.0 is Kv 3.00, 8 kPa open and 20 kPa closed),
// the first is kept, and a rewrite gives the list back as it was.
TEST(ProjectReadings, TheLastCountsAndTheListIsWrittenBack) {
    const std::string text = Project(Valve(
        R"("design_flow_lh": 360, "readings": [{"setting": 2, "dp_kpa": 10}, {"setting": 3, )"
        R"("dp_kpa": 8, "closed_dp_kpa": 20, "time": "2024-05-17T10:00", "instrument": "M1"}])"));
    const auto project = Read(text);
    ASSERT_NE(project, nullptr);
    const doc::ProjectValve& v = project->Valve(0);
    // The last reading lives in the valve's own fields and the others in earlierReadings; the
    // count covers both.
    EXPECT_EQ(v.ReadingsCount(), 2);
    EXPECT_EQ(v.setting, core::PositionFromHundredths(300));
    EXPECT_EQ(v.measuredDpKpa, 8.0);
    EXPECT_EQ(v.closedDpKpa, 20.0);
    const doc::ValveComputation& c = project->Computed(0);
    ASSERT_TRUE(c.correction.has_value());
    EXPECT_EQ(c.correction->kind, core::CorrectionKind::kComputed);
    // At Kv 3.00 and 8 kPa the flow is 100 · 3 · √8 = 848.5 l/h, and the rest of the circuit takes
    // 20 - 8 = 12 kPa. At 360 l/h that rest takes 12 · (360 / 848.5)² = 2.16 kPa, which leaves
    // 17.84 kPa to the valve: 360 / (100 · √17.84) = 0.8523.
    EXPECT_NEAR(*c.correction->kvCorrected, 0.8523, 0.0001);
    ASSERT_TRUE(c.reading.has_value());
    EXPECT_EQ(c.reading->state, core::ReadingState::kOk);

    const std::string written = doc::ProjectJson(*project);
    EXPECT_NE(written.find("\"readings\": [\n"), std::string::npos) << written;
    // The six spaces are the indent of a valve's members: beside a list there must be no plain
    // setting and measured Δp, a pairing the reader refuses.
    EXPECT_EQ(written.find("\"setting\": 3,\n      \"measured_dp_kpa\""), std::string::npos);
    EXPECT_NE(written.find("\"instrument\": \"M1\""), std::string::npos) << written;
    const auto again = Read(written);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(doc::ProjectJson(*again), written);
    EXPECT_EQ(again->Valve(0).ReadingsCount(), 2);
}

// Today's setting and measured Δp are one reading, written back the same way while it is the
// only one; a second makes the list.
TEST(ProjectReadings, OnePlainReadingStaysPlain) {
    const auto project =
        Read(Project(Valve(R"("design_flow_lh": 360, "setting": 3, "measured_dp_kpa": 8)")));
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->Valve(0).ReadingsCount(), 1);
    const std::string plain = doc::ProjectJson(*project);
    EXPECT_EQ(plain.find("readings"), std::string::npos) << plain;
    EXPECT_EQ(plain.find("circuit"), std::string::npos) << plain;

    doc::ProjectValve next = project->Valve(0);
    // The current reading has to be copied to the list before the next two lines overwrite it. The
    // fields left empty here do not appear in the text expected below.
    next.earlierReadings.push_back({*next.setting, next.measuredDpKpa, std::nullopt, "", "", {}});
    next.setting = core::PositionFromHundredths(180);
    next.measuredDpKpa.reset();
    doc::ProjectFault fault;
    ASSERT_TRUE(project->ReplaceValve(0, next, &fault)) << fault.reason;
    const std::string listed = doc::ProjectJson(*project);
    EXPECT_NE(listed.find("\"readings\": [\n        {\n          \"setting\": 3,\n"
                          "          \"dp_kpa\": 8\n        },\n        {\n"
                          "          \"setting\": 1.8\n        }\n      ]"),
              std::string::npos)
        << listed;
    // The 8 kPa of the earlier reading does not count: the last one has a setting but no Δp.
    EXPECT_EQ(project->Computed(0).status, doc::ValveStatus::kNotMeasured);
}

// 2.5 kW at 20 K of water at 70 °C is 109.84 l/h; the flow is computed and not written, and
// the density is the fluid's.
TEST(ProjectFluid, HeatLoadsTurnIntoFlowsThroughTheFluid) {
    const auto project =
        Read(Project(Valve(R"("design_heat_w": 2500, "design_dt_k": 20, "design_dp_kpa": 10)"),
                     R"("fluid": {"kind": "water", "temperature_c": 70}, )"));
    ASSERT_NE(project, nullptr);
    // Project() still states a density of 1000, so 977.85 shows that the fluid overrides it. With
    // 1000 the flow would be about 107.4 l/h, far outside the margin of the next check.
    EXPECT_NEAR(project->Header().density, 977.85, 0.005);
    EXPECT_NEAR(project->Valve(0).designFlowLh, 109.84, 0.005);
    const std::string written = doc::ProjectJson(*project);
    EXPECT_EQ(written.find("design_flow_lh"), std::string::npos) << written;
    EXPECT_NE(written.find("\"fluid\": {\n    \"kind\": \"water\",\n    \"temperature_c\": 70\n"
                           "  }"),
              std::string::npos)
        << written;
    const auto again = Read(written);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(doc::ProjectJson(*again), written);
}

// The instrument's minimum decides when a reading is too low to trust.
TEST(ProjectFluid, TheProjectsInstrumentSetsTheReadingsBounds) {
    const std::string valve = Valve(R"("design_flow_lh": 360, "setting": 3, "measured_dp_kpa": 8)");
    const auto strict = Read(Project(valve, R"("instrument": {"min_dp_kpa": 10}, )"));
    ASSERT_NE(strict, nullptr);
    // 8 kPa is under this instrument's 10; the first test has the same 8 kPa without an instrument
    // in the header and gets kOk.
    EXPECT_EQ(strict->Computed(0).reading->state, core::ReadingState::kDpTooLow);
    const std::string written = doc::ProjectJson(*strict);
    // The input gave only min_dp_kpa, so the error percentage comes from the defaults, which are
    // written out too.
    EXPECT_NE(written.find("\"instrument\": {\n    \"dp_error_percent\": 1,"), std::string::npos)
        << written;
}

struct Refusal {
    const char* name;
    std::string text;
    const char* path;
    const char* reason;
};

TEST(ProjectFile, RefusesFaultyCommissioningMembers) {
    const std::string water = R"("fluid": {"kind": "water", "temperature_c": 70}, )";
    // Each text is meant to break one rule only, so that no other fault is met first: the missing
    // temperature difference comes with a fluid, and order 0 with a circuit. A closed Δp of 8
    // against 8 open shows that equal values are refused too.
    const Refusal cases[] = {
        {"both", Project(Valve(R"("design_flow_lh": 360, "setting": 3, "readings": [])")),
         "valves[0].readings", "not both"},
        {"closed not above open",
         Project(Valve(R"("design_flow_lh": 360, "readings": [{"setting": 3, "dp_kpa": 8, )"
                       R"("closed_dp_kpa": 8}])")),
         "valves[0].readings", "inconsistent"},
        {"reading without setting",
         Project(Valve(R"("design_flow_lh": 360, "readings": [{"dp_kpa": 8}])")),
         "valves[0].readings[0].setting", "missing"},
        {"no design flow", Project(Valve(R"("design_dp_kpa": 10)")), "valves[0].design_flow_lh",
         "missing"},
        {"heat without fluid", Project(Valve(R"("design_heat_w": 2500, "design_dt_k": 20)")),
         "valves[0].design_heat_w", "fluid"},
        {"heat without difference", Project(Valve(R"("design_heat_w": 2500)"), water),
         "valves[0].design_dt_k", "both"},
        {"order below one", Project(Valve(R"("design_flow_lh": 360, "circuit": "R1", "order": 0)")),
         "valves[0].order", "below 1"},
        {"order outside a circuit", Project(Valve(R"("design_flow_lh": 360, "order": 2)")),
         "valves[0].order", "only in a circuit"},
        {"partner not a flag",
         Project(Valve(R"("design_flow_lh": 360, "circuit": "R1", "partner": 1)")),
         "valves[0].partner", "not true or false"},
        {"unknown fluid",
         Project(Valve(R"("design_flow_lh": 360)"), R"("fluid": {"kind": "brine", )"
                                                    R"("temperature_c": 0}, )"),
         "fluid.kind", "unknown fluid"},
        {"frozen fluid",
         Project(Valve(R"("design_flow_lh": 360)"),
                 R"("fluid": {"kind": "ethylene_glycol", "concentration_percent": 30, )"
                 R"("temperature_c": -20}, )"),
         "fluid", "freezing point"},
        {"instrument range upside down",
         Project(Valve(R"("design_flow_lh": 360)"),
                 R"("instrument": {"min_dp_kpa": 5, "max_dp_kpa": 4}, )"),
         "instrument.max_dp_kpa", "range"},
    };
    for (const Refusal& c : cases) {
        doc::ProjectFault fault;
        EXPECT_EQ(doc::ReadProjectJson(c.text, "p.json", &fault), nullptr) << c.name;
        EXPECT_EQ(fault.path, c.path) << c.name << ": " << fault.reason;
        EXPECT_NE(fault.reason.find(c.reason), std::string::npos) << c.name << ": " << fault.reason;
    }
}

}  // namespace
