/*
 * Runs report, check and flow on fixture files and checks what they print. Report is tested in
 * text, JSON and CSV: first the columns, then the balancing steps of a circuit, then the spelling
 * of settings. Check is tested mainly by its exit status, on variants of the building project made
 * by replacing text in a copy. The expected counts and tags are tied to the fixtures, so a change
 * there needs a change here.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "json_value.h"

namespace {

const std::string kFixture = std::string(QX_FIXTURES_DIR) + "/project_building.json";

// The text table lists every valve with its status in words and ends with the totals.
TEST(CliProject, ReportTextShowsEveryValveAndTheTotals) {
    const CliRun run = RunCli({"report", kFixture});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("V-04  Classrooms east"), std::string::npos) << run.out;
    for (const char* status : {"within", "low", "high", "not measured", "not set"}) {
        EXPECT_NE(run.out.find(status), std::string::npos) << status;
    }
    // Each valve is counted once: 7 + 2 + 1 + 1 + 1 = 12.
    EXPECT_NE(run.out.find("\n12 valves: 7 within, 2 low, 1 high, 1 not measured, 1 not set\n"),
              std::string::npos);
}

// JSON and CSV carry the same columns, null (or empty) where nothing can be computed.
TEST(CliProject, ReportJsonAndCsvHaveTheDocumentedColumns) {
    const CliRun json = RunCli({"report", kFixture, "--format", "json"});
    ASSERT_EQ(json.status, 0) << json.err;
    JsonValue value;
    std::string error;
    ASSERT_TRUE(ParseJson(json.out, &value, &error)) << error;
    ASSERT_EQ(value.items.size(), 12u);
    // The valve's own columns, then what the report computes and commissioning adds.
    const std::string columns =
        "tag,location,manufacturer,type,size,design_flow_lh,design_dp_kpa,setting,"
        "measured_dp_kpa,note,kv_required,proposal,kv_at_setting,measured_flow_lh,"
        "deviation_percent,status,values,source";
    // Joining the member names checks presence and order in one comparison. Each valve must carry
    // the full set, with null where there is no value, and no circuit members here.
    for (const JsonValue& valve : value.items) {
        std::string names;
        for (const JsonMember& member : valve.members) {
            names += (names.empty() ? "" : ",") + member.name;
        }
        EXPECT_EQ(names, columns +
                             ",readings_count,reading,flow_band_lh,kv_corrected,"
                             "setting_corrected,flow_predicted_lh,correction");
    }
    EXPECT_EQ(value[3]["correction"].text, "estimate");
    EXPECT_EQ(value[3]["reading"].text, "ok");
    EXPECT_EQ(value[5]["reading"].kind, JsonValue::Kind::Null);
    EXPECT_EQ(value[2]["proposal"].text, "20.9");
    EXPECT_EQ(value[2]["status"].text, "within");
    EXPECT_EQ(value[4]["proposal"].kind, JsonValue::Kind::Null);  // out of range
    EXPECT_EQ(value[5]["measured_flow_lh"].kind, JsonValue::Kind::Null);
    EXPECT_EQ(value[5]["status"].text, "not measured");
    EXPECT_EQ(value[6]["kv_at_setting"].kind, JsonValue::Kind::Null);
    EXPECT_EQ(value[9]["kv_required"].kind, JsonValue::Kind::Null);
    EXPECT_EQ(value[6]["type"].text, "750 A->B");

    const CliRun csv = RunCli({"report", kFixture, "--format", "csv"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    // The CSV differs from the JSON in two ways: flow_band_lh is split into a low and a high
    // column, and the circuit columns stand in the header although these valves have no circuit
    // members in the JSON.
    EXPECT_EQ(csv.out.substr(0, csv.out.find('\n')),
              columns +
                  ",readings_count,reading,flow_band_low_lh,flow_band_high_lh,kv_corrected,"
                  "setting_corrected,flow_predicted_lh,correction,circuit,order,partner,ratio,"
                  "index,target_ratio");
    // The location holds a comma and so is quoted. The two commas after 10.5 enclose an empty
    // note.
    EXPECT_NE(csv.out.find("\nV-01,\"Boiler room, riser 1\",TA,STAD,DN15,300,10,1.9,10.5,,"),
              std::string::npos)
        << csv.out;
    // A valve not measured keeps its empty fields: after the readings count of 1 come thirteen
    // blank columns, so the row still lines up with the header.
    EXPECT_NE(csv.out.find(",2.3,0.79,,,not measured,illustrative,,1,,,,,,,,,,,,,\n"),
              std::string::npos);
}

// Five terminal valves and the partner on one circuit: T5 has the lowest ratio, 210 of 300 l/h,
// so it is the index and 0.7 the target; the others follow from the farthest to the nearest,
// the partner last, and the valve not measured takes no part.
TEST(CliProject, ReportGivesTheProportionalMethodsSteps) {
    const std::string project = std::string(QX_FIXTURES_DIR) + "/project_circuit.json";
    const CliRun json = RunCli({"report", project, "--format", "json"});
    ASSERT_EQ(json.status, 0) << json.err;
    JsonValue value;
    std::string error;
    ASSERT_TRUE(ParseJson(json.out, &value, &error)) << error;
    ASSERT_EQ(value.items.size(), 7u);
    const char* const tags[] = {"T1", "T2", "T3", "T4", "T5", "T6", "P1"};
    // Step numbers in the order of the tags: T5 starts and P1 ends. The null marks T6, which has
    // no step.
    const char* const steps[] = {"5", "4", "3", "2", "1", nullptr, "6"};
    for (std::size_t i = 0; i < 7; ++i) {
        const JsonValue& v = value[i];
        EXPECT_EQ(v["tag"].text, tags[i]);
        EXPECT_EQ(v["circuit"].text, "R1");
        EXPECT_EQ(v["index"].text, i == 4 ? "true" : "false") << tags[i];
        // Read back as a number with a small tolerance, because a quotient such as 210 / 300 need
        // not print as exactly 0.7. T6 carries the target too, although it takes no step.
        EXPECT_NEAR(std::strtod(v["target_ratio"].text.c_str(), nullptr), 0.7, 1e-12);
        if (steps[i] != nullptr) {
            EXPECT_EQ(v["step"].text, steps[i]) << tags[i];
        } else {
            // Looking up an absent member throws, so this shows that step is left out and not
            // written as null.
            EXPECT_THROW(v["step"], std::exception);
        }
    }
    EXPECT_NEAR(std::strtod(value[0]["ratio"].text.c_str(), nullptr), 1.2, 1e-12);
    EXPECT_EQ(value[6]["partner"].text, "true");
    EXPECT_EQ(value[6]["flow_target_lh"].text, "1800");
    EXPECT_EQ(value[0]["correction"].text, "computed");

    const CliRun text = RunCli({"report", project});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("Circuit R1: index T5, target ratio 0.700\n"
                            "  1. T5 (order 5): the index, left as it is\n"
                            "  2. T4 (order 4): set "),
              std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("  6. P1 (partner): set "), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("  not measured: T6\n"), std::string::npos) << text.out;
}

// Settings come out as the engineer wrote them, in every format: never 6.3999996 or 2e+01.
TEST(CliProject, SettingsAsWritten) {
    const std::string project = std::string(QX_FIXTURES_DIR) + "/project_settings_as_written.json";
    // Entry i belongs to the valve tagged V plus i, so the fixture must keep this order.
    const std::vector<std::string> written = {"0.6", "1.6", "6.4", "15.1", "20", "100"};
    const CliRun json = RunCli({"report", project, "--format", "json"});
    ASSERT_EQ(json.status, 0) << json.err;
    JsonValue value;
    std::string error;
    ASSERT_TRUE(ParseJson(json.out, &value, &error)) << error;
    ASSERT_EQ(value.items.size(), written.size());
    const CliRun csv = RunCli({"report", project, "--format", "csv"});
    const CliRun text = RunCli({"report", project});
    for (std::size_t i = 0; i < written.size(); ++i) {
        const std::string& setting = written[i];
        EXPECT_EQ(value[i]["setting"].text, setting);
        // The commas on both sides make this a whole field: 6.4 cannot match inside 16.4 or
        // 6.4000001.
        EXPECT_NE(
            csv.out.find("\nV" + std::to_string(i) + ",,Acme,Test,20,300,10," + setting + ","),
            std::string::npos)
            << csv.out;
        const std::string row = text.out.substr(text.out.find("\nV" + std::to_string(i) + " "));
        // row begins with the newline that was searched for, so the search for its end starts at
        // index 1. Had the tag been missing, substr would have thrown at npos and failed the test.
        EXPECT_NE(row.substr(0, row.find('\n', 1)).find(" " + setting + " "), std::string::npos)
            << row;
        const CliRun flow = RunCli({"flow", "--catalogue",
                                    std::string(QX_FIXTURES_DIR) + "/settings_as_written.csv",
                                    "Acme", "Test", "20", "--setting", setting, "--dp", "10"});
        EXPECT_NE(flow.out.find("\nsetting  " + setting + "\n"), std::string::npos) << flow.out;
    }
}

// check tells scripts the outcome by its exit status: 0 all measured valves within tolerance,
// 1 some outside (named on stderr), 2 a file it cannot read.
TEST(CliProject, CheckExitStatusTellsTheOutcome) {
    const CliRun failing = RunCli({"check", kFixture});
    EXPECT_EQ(failing.status, 1);
    EXPECT_EQ(failing.out, "12 valves: 7 within, 2 low, 1 high, 1 not measured, 1 not set\n");
    EXPECT_NE(failing.err.find("quentorix-cli: check: V-04: low, -12.3 %"), std::string::npos);
    EXPECT_NE(failing.err.find("quentorix-cli: check: V-05: low"), std::string::npos);
    EXPECT_NE(failing.err.find("quentorix-cli: check: V-09: high, +16.5 %"), std::string::npos);
    // stderr names the valves outside the tolerance; V-01 is within it and must not appear.
    EXPECT_EQ(failing.err.find("V-01"), std::string::npos);

    TempFolder dir;
    std::string text = ReadFile(kFixture);
    // Widen the tolerance so that every measured valve passes.
    const std::string tolerance = "{\"low\": -10, \"high\": 10";
    // The new band takes in V-04 at -12.3 % and V-09 at +16.5 %. If the fixture no longer held the
    // searched text, replace would throw at npos. The valves not measured and not set remain, and
    // do not keep check from giving 0.
    text.replace(text.find(tolerance), tolerance.size(), "{\"low\": -80, \"high\": 20");
    WriteTextFile(dir.Path() + "/ok.json", text);
    const CliRun passing = RunCli({"check", dir.Path() + "/ok.json"});
    EXPECT_EQ(passing.status, 0) << passing.err;
    EXPECT_EQ(passing.err, "");

    // V-09 measured high, its design taken away: it is left out and counted apart.
    std::string undesigned = ReadFile(kFixture);
    const std::string design = "\"design_flow_lh\": 800";
    // The first match is replaced, so V-09 must be the first valve in the fixture with this design
    // flow.
    undesigned.replace(undesigned.find(design), design.size(), "\"design_flow_lh\": null");
    WriteTextFile(dir.Path() + "/undesigned.json", undesigned);
    const CliRun left = RunCli({"check", dir.Path() + "/undesigned.json"});
    // The two low valves still fail the check, while V-09 moves from the high count to "no
    // design".
    EXPECT_EQ(left.status, 1);
    EXPECT_EQ(left.out,
              "12 valves: 7 within, 2 low, 0 high, 1 not measured, 1 not set, 1 no design\n");
    EXPECT_EQ(left.err.find("V-09"), std::string::npos) << left.err;

    // Continues from the widened text, so the size is the one thing left to complain about. The 6
    // counts the quotes around DN25.
    text.replace(text.find("\"DN25\""), 6, "\"DN17\"");
    WriteTextFile(dir.Path() + "/broken.json", text);
    const CliRun broken = RunCli({"check", dir.Path() + "/broken.json"});
    EXPECT_EQ(broken.status, 2);
    EXPECT_EQ(broken.err, "quentorix-cli: check: " + dir.Path() +
                              "/broken.json:23: valves[3].size: no size \"DN17\" of ARI Astra\n");
    const CliRun report = RunCli({"report", dir.Path() + "/broken.json"});
    // Report answers the unreadable project with 1; check needs 2 for it because its 1 already
    // means valves outside the tolerance.
    EXPECT_EQ(report.status, 1);
    EXPECT_EQ(report.out, "");
}

}  // namespace
