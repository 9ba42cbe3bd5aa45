#include <gtest/gtest.h>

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
    const std::vector<std::string> columns = {"tag",
                                              "location",
                                              "manufacturer",
                                              "type",
                                              "size",
                                              "design_flow_lh",
                                              "design_dp_kpa",
                                              "setting",
                                              "measured_dp_kpa",
                                              "note",
                                              "kv_required",
                                              "proposal",
                                              "kv_at_setting",
                                              "measured_flow_lh",
                                              "deviation_percent",
                                              "status",
                                              "values",
                                              "source"};
    for (const JsonValue& valve : value.items) {
        ASSERT_EQ(valve.members.size(), columns.size());
        for (std::size_t i = 0; i < columns.size(); ++i) {
            EXPECT_EQ(valve.members[i].name, columns[i]);
        }
    }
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
    std::string header;
    for (const std::string& c : columns) {
        header += (header.empty() ? "" : ",") + c;
    }
    EXPECT_EQ(csv.out.substr(0, csv.out.find('\n')), header);
    EXPECT_NE(csv.out.find("\nV-01,\"Boiler room, riser 1\",TA,STAD,DN15,300,10,1.9,10.5,,"),
              std::string::npos)
        << csv.out;
    EXPECT_NE(csv.out.find(",2.3,0.79,,,not measured,illustrative,\n"), std::string::npos);
}

// Settings come out as the engineer wrote them, in every format: never 6.3999996 or 2e+01.
TEST(CliProject, SettingsAsWritten) {
    const std::string project = std::string(QX_FIXTURES_DIR) + "/project_settings_as_written.json";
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
        EXPECT_NE(
            csv.out.find("\nV" + std::to_string(i) + ",,Acme,Test,20,300,10," + setting + ","),
            std::string::npos)
            << csv.out;
        const std::string row = text.out.substr(text.out.find("\nV" + std::to_string(i) + " "));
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
    EXPECT_EQ(failing.err.find("V-01"), std::string::npos);

    TempFolder dir;
    std::string text = ReadFile(kFixture);
    // Widen the tolerance so that every measured valve passes.
    const std::string tolerance = "{\"low\": -10, \"high\": 10";
    text.replace(text.find(tolerance), tolerance.size(), "{\"low\": -80, \"high\": 20");
    WriteTextFile(dir.Path() + "/ok.json", text);
    const CliRun passing = RunCli({"check", dir.Path() + "/ok.json"});
    EXPECT_EQ(passing.status, 0) << passing.err;
    EXPECT_EQ(passing.err, "");

    text.replace(text.find("\"DN25\""), 6, "\"DN17\"");
    WriteTextFile(dir.Path() + "/broken.json", text);
    const CliRun broken = RunCli({"check", dir.Path() + "/broken.json"});
    EXPECT_EQ(broken.status, 2);
    EXPECT_EQ(broken.err, "quentorix-cli: check: " + dir.Path() +
                              "/broken.json:23: valves[3].size: no size \"DN17\" of ARI Astra\n");
    const CliRun report = RunCli({"report", dir.Path() + "/broken.json"});
    EXPECT_EQ(report.status, 1);
    EXPECT_EQ(report.out, "");
}

}  // namespace
