#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/flow.h"
#include "core/kv_eval.h"
#include "core/setting_solver.h"
#include "document/json.h"
#include "document/project/project.h"
#include "document/project/project_csv.h"
#include "document/project/project_file.h"
#include "document/project/project_report.h"
#include "document/valve_data/valve_names.h"

namespace {

const std::string kFixture = std::string(QX_FIXTURES_DIR) + "/project_building.json";

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::unique_ptr<doc::Project> LoadFixture() {
    std::string error;
    auto project = doc::ReadProjectFile(kFixture, &error);
    EXPECT_NE(project, nullptr) << error;
    return project;
}

const core::ValveSize* BuiltInSize(const char* maker, const char* type, const char* size) {
    for (int m = 0; m < core::BuiltInCatalogue.count; ++m) {
        const core::Manufacturer& man = core::BuiltInCatalogue.manufacturers[m];
        for (int t = 0; std::strcmp(man.name, maker) == 0 && t < *man.typeCount; ++t) {
            for (int s = 0; std::strcmp(man.types[t].name, type) == 0 && s < man.types[t].sizeCount;
                 ++s) {
                if (std::strcmp(man.types[t].sizes[s].name, size) == 0) {
                    return &man.types[t].sizes[s];
                }
            }
        }
    }
    return nullptr;
}

// Every computed column of the fixture equals what the balancing calculations give for the
// valve's size, found here by its stored names: a wrong size, density, setting or formula in
// the model shows as a difference in the last digit.
TEST(Project, ComputesEveryColumnOfTheFixtureWithTheBalancingCalculations) {
    struct Expected {
        const char* tag;
        const char* maker;
        const char* type;  // stored bytes: the arrow is 0xAD, é is 0xE9
        const char* size;
        doc::ValveStatus status;
        std::size_t crossings;  // of the design Kv; 0 where none or no design Δp
    };
    using S = doc::ValveStatus;
    const Expected expected[] = {
        {"V-01", "TA", "STAD", "15", S::kWithin, 1},
        {"V-02", "TA", "STAD", "20", S::kWithin, 1},
        {"V-03", "Tecofi", "RC2103 BA", "50", S::kWithin, 3},
        {"V-04", "ARI", "Astra", "25", S::kLow, 1},
        {"V-05", "Danfoss", "MSV", "15", S::kLow, 0},  // out of range
        {"V-06", "Oventrop", "Hydroctrl", "15", S::kNotMeasured, 1},
        {"V-07", "Comap",
         "750 A\xAD"
         "B",
         "15", S::kNotSet, 1},
        {"V-08", "Heimeier", "Strato A", "15", S::kWithin, 0},  // one table point
        {"V-09", "TA", "STAD", "25", S::kHigh, 1},
        {"V-10", "TA", "STAF", "65", S::kWithin, 0},  // no design Δp
        {"V-11", "ARI", "Astra", "250", S::kWithin, 1},
        {"V-12", "Stabiflo", "taraud\xE9", "20", S::kWithin, 1},
    };
    const auto project = LoadFixture();
    ASSERT_NE(project, nullptr);
    ASSERT_EQ(project->ValveCount(), 12);
    const double density = project->Header().density;
    const doc::Tolerance tolerance = project->Header().tolerance;
    EXPECT_EQ(tolerance.lowPercent, -10.0);
    EXPECT_EQ(tolerance.highPercent, 10.0);
    for (int row = 0; row < 12; ++row) {
        const Expected& e = expected[row];
        SCOPED_TRACE(e.tag);
        const doc::ProjectValve& v = project->Valve(row);
        const doc::ValveComputation& c = project->Computed(row);
        const core::ValveSize* size = BuiltInSize(e.maker, e.type, e.size);
        ASSERT_NE(size, nullptr);
        EXPECT_EQ(v.tag, e.tag);
        EXPECT_EQ(v.pSize, size);
        EXPECT_EQ(c.status, e.status);
        if (v.designDpKpa) {
            const core::SettingProposal p =
                core::ProposeSetting(size, v.designFlowLh, *v.designDpKpa, density);
            ASSERT_TRUE(c.kvRequired.has_value());
            EXPECT_EQ(*c.kvRequired, core::RequiredKv(v.designFlowLh, *v.designDpKpa, density));
            EXPECT_EQ(c.solved->crossings.settings, p.crossings.settings);
            EXPECT_EQ(p.crossings.settings.size(), e.crossings);
            EXPECT_EQ(c.proposal.has_value(), p.found());
            if (p.found()) {
                EXPECT_EQ(*c.proposal, p.proposalRounded);
            }
        } else {
            EXPECT_FALSE(c.kvRequired || c.proposal || c.solved);
        }
        if (!v.setting) {
            EXPECT_FALSE(c.kvAtSetting || c.measuredFlowLh || c.deviationPercent);
            continue;
        }
        const double kv = core::GetKvUncached(size, *v.setting, core::kHalfWindow);
        EXPECT_EQ(c.kvAtSetting, kv);
        if (!v.measuredDpKpa) {
            EXPECT_FALSE(c.measuredFlowLh || c.deviationPercent);
            continue;
        }
        const double flow = core::FlowFromKv(kv, *v.measuredDpKpa, density);
        const double deviation = (flow - v.designFlowLh) / v.designFlowLh * 100.0;
        EXPECT_EQ(c.measuredFlowLh, flow);
        EXPECT_EQ(c.deviationPercent, deviation);
        // The status itself is the table's, worked out by hand; here only that the deviation
        // lies on the side of the -10 %..+10 % tolerance that the status says.
        if (e.status == S::kLow) {
            EXPECT_LT(deviation, -10.0);
        } else if (e.status == S::kHigh) {
            EXPECT_GT(deviation, 10.0);
        }
    }
    const doc::ProjectTotals totals = project->Totals();
    EXPECT_EQ(totals.within, 7);
    EXPECT_EQ(totals.low, 2);
    EXPECT_EQ(totals.high, 1);
    EXPECT_EQ(totals.notMeasured, 1);
    EXPECT_EQ(totals.notSet, 1);
}

// A deviation exactly on a bound passes: the bounds are part of the tolerance.
TEST(Project, ToleranceBoundsAreInclusive) {
    doc::ProjectValve valve;
    valve.pSize = BuiltInSize("TA", "STAD", "15");
    valve.designFlowLh = 100.0;
    valve.setting = 4.0f;  // table point: Kv 4.20 exactly
    // Measured Δp giving exactly 110 l/h and 90 l/h: q = 100 Kv √Δp.
    for (const double target : {110.0, 90.0}) {
        const double dp = (target / 420.0) * (target / 420.0);
        valve.measuredDpKpa = dp;
        const double flow = core::FlowFromKv(4.2, dp, 1000.0);
        const double deviation = (flow - 100.0) / 100.0 * 100.0;
        doc::Tolerance exact{deviation < 0 ? deviation : -10.0, deviation > 0 ? deviation : 10.0};
        EXPECT_EQ(doc::ComputeValve(valve, 1000.0, exact).status, doc::ValveStatus::kWithin);
        exact = {deviation < 0 ? deviation + 1e-9 : -10.0, deviation > 0 ? deviation - 1e-9 : 10.0};
        EXPECT_EQ(doc::ComputeValve(valve, 1000.0, exact).status,
                  deviation < 0 ? doc::ValveStatus::kLow : doc::ValveStatus::kHigh);
    }
}

// A valve as JSON, its members given in full, one of them replaced.
std::string Project(const std::string& valves, const std::string& header = "") {
    return R"({"format": "quentorix-project", "version": 1, "name": "n", "site": "s",
 "engineer": "e", "date": "2024-01-01", "catalogue": null, "density": 1000,
 "tolerance_percent": {"low": -10, "high": 10}, )" +
           header + R"("valves": [)" + valves + "]}";
}
const std::string kGood =
    R"({"tag": "A", "location": "", "manufacturer": "TA", "type": "STAD", "size": "DN15",
 "design_flow_lh": 300, "design_dp_kpa": 10, "setting": 2, "measured_dp_kpa": 10, "note": ""})";

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}

std::string With(const std::string& member, const std::string& value) {
    std::string valve = kGood;
    const std::size_t at = valve.find("\"" + member + "\": ");
    const std::size_t start = at + member.size() + 4;
    const std::size_t end = valve.find_first_of(",}", start);
    return valve.substr(0, start) + value + valve.substr(end);
}

// kGood with count unknown members "u0", "u1", ... before its note.
std::string WithUnknown(int count) {
    std::string members;
    for (int i = 0; i < count; ++i) {
        members += "\"u" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
    }
    return Replaced(kGood, "\"note\"", members + "\"note\"");
}

// count valves of the right shape, so that only their number can be at fault.
std::string ManyValves(int count) {
    const std::string valve = R"({"tag":"","location":"","manufacturer":"","type":"","size":"",)"
                              R"("design_flow_lh":0,"note":""})";
    std::string valves = valve;
    for (int i = 1; i < count; ++i) {
        valves += ",";
        valves += valve;
    }
    return valves;
}

// Every rule of the project file refuses with the JSON path of the field at fault and the
// reason, and the line it stands on, so that a hand-edited file can be mended.
TEST(ProjectFile, RefusesEachFaultWithItsPathAndReason) {
    struct Case {
        const char* name;
        std::string text;
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {"not JSON", "{\"format\": ", "", "the JSON ends where a value should follow"},
        {"not an object", "[]", "", "a project file is a JSON object"},
        {"other format", R"({"format": "x", "version": 1})", "format",
         "not a project file: the format must be \"quentorix-project\""},
        {"newer version", R"({"format": "quentorix-project", "version": 2})", "version",
         "version 2 is not one this program reads (it reads version 1)"},
        {"missing member",
         R"({"format": "quentorix-project", "version": 1, "name": "n", "valves": []})", "site",
         "missing"},
        {"member twice", Project("", R"("name": "again", )"), "name", "the member appears twice"},
        {"density range", Replaced(Project(""), "\"density\": 1000", "\"density\": 3000"),
         "density", "density 3000 kg/m\xC2\xB3 is outside 500 to 2000"},
        {"unknown manufacturer", Project(With("manufacturer", "\"Nobody\"")),
         "valves[0].manufacturer", "no manufacturer \"Nobody\""},
        {"unknown type", Project(With("type", "\"STAX\"")), "valves[0].type",
         "no type \"STAX\" of TA"},
        {"tag twice", Project(kGood + "," + kGood), "valves[1].tag",
         "the tag \"A\" is already that of valves[0]"},
        {"unknown size", Project(With("size", "\"DN17\"")), "valves[0].size",
         "no size \"DN17\" of TA STAD"},
        {"setting out of range", Project(With("setting", "4.5")), "valves[0].setting",
         "setting 4.5 is outside 0.5 to 4 of TA STAD DN15"},
        {"zero design flow", Project(With("design_flow_lh", "0")), "valves[0].design_flow_lh",
         "design flow 0 l/h is not above 0"},
        {"zero design dp", Project(With("design_dp_kpa", "0")), "valves[0].design_dp_kpa",
         "design \xCE\x94p 0 kPa is not above 0"},
        {"negative measured dp", Project(With("measured_dp_kpa", "-1")),
         "valves[0].measured_dp_kpa", "measured \xCE\x94p -1 kPa is negative"},
        {"design flow left out", Project(Replaced(kGood, "\"design_flow_lh\": 300, ", "")),
         "valves[0].design_flow_lh", "missing"},
        {"flow as text", Project(With("design_flow_lh", "\"300\"")), "valves[0].design_flow_lh",
         "not a number"},
        {"huge number", Project(With("design_flow_lh", "1e999")), "valves[0].design_flow_lh",
         "the number 1e999 is too large"},
        {"required null", Project(With("note", "null")), "valves[0].note", "not a string"},
        {"empty tag", Project(With("tag", "\"\"")), "valves[0].tag", "the tag is empty"},
        {"bad UTF-8", Project(With("location", "\"\xC3\x28\"")), "valves[0].location",
         "not valid UTF-8"},
        {"valve not an object", Project("3"), "valves[0]", "not a JSON object"},
        {"missing catalogue file",
         Replaced(Project(""), "\"catalogue\": null", "\"catalogue\": \"nowhere.csv\""),
         "catalogue", "/nowhere.csv: cannot open the file: No such file or directory"},
        {"tolerance above 0", Replaced(Project(""), "\"low\": -10", "\"low\": 5"),
         "tolerance_percent.low", "the low bound 5 % is above 0"},
        {"long note", Project(With("note", "\"" + std::string(1001, 'x') + "\"")), "valves[0].note",
         "the text is 1001 bytes long, more than 1000 (valve \"A\")"},
        {"long name",
         Replaced(Project(kGood), "\"name\": \"n\"",
                  "\"name\": \"" + std::string(1500, 'n') + "\""),
         "name", "the text is 1500 bytes long, more than 1000"},
        {"unknown members over the cap", Project(WithUnknown(10001)), "valves[0].u10000",
         "more than 10000 members that this program does not know in one object"},
        {"valves over the cap", Project(ManyValves(200001)), "valves[200000]",
         "more than 200000 valves"},
        {"setting of three decimals", Project(With("setting", "1.234")), "valves[0].setting",
         "the setting 1.234 has more than two decimals; a handwheel is set in hundredths"},
        {"negative setting", Project(With("setting", "-0.5")), "valves[0].setting",
         "setting -0.5 is outside 0.5 to 4 of TA STAD DN15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc::ProjectFault fault;
        const auto project = doc::ReadProjectJson(c.text, "/tmp/p.json", &fault);
        EXPECT_EQ(project, nullptr);
        EXPECT_EQ(fault.path, c.path);
        if (std::string(c.name) == "missing catalogue file") {
            EXPECT_NE(fault.reason.find(c.reason), std::string::npos) << fault.reason;
        } else {
            EXPECT_EQ(fault.reason, c.reason);
        }
        EXPECT_GE(fault.line, 1);
    }
}

// A valve whose design is still to come is read from a null flow and written back the same; it
// has the Kv of its setting but no proposal, deviation or judgement, and every output says so.
TEST(ProjectFile, ValveWithoutADesignIsKeptAndLeftUnjudged) {
    const std::string text =
        Project(With("design_flow_lh", "null") + "," + Replaced(kGood, "\"A\"", "\"B\""));
    doc::ProjectFault fault;
    const auto project = doc::ReadProjectJson(text, "/tmp/p.json", &fault);
    ASSERT_NE(project, nullptr) << fault.path << ": " << fault.reason;
    ASSERT_EQ(project->ValveCount(), 2);
    EXPECT_TRUE(project->Valve(0).noDesign);
    EXPECT_FALSE(project->Valve(1).noDesign);

    const doc::ValveComputation& none = project->Computed(0);
    EXPECT_EQ(none.status, doc::ValveStatus::kNoDesign);
    EXPECT_FALSE(none.proposal.has_value());
    EXPECT_FALSE(none.deviationPercent.has_value());
    // STAD DN15 at setting 2 has Kv 1.05 in its table, design or not; with a design of 300 l/h,
    // 332 l/h at 10 kPa is 11 % high.
    ASSERT_TRUE(none.kvAtSetting.has_value());
    EXPECT_NEAR(*none.kvAtSetting, 1.05, 1e-9);
    EXPECT_EQ(project->Computed(1).status, doc::ValveStatus::kHigh);

    EXPECT_EQ(doc::ReportCell(*project, 0, doc::ReportColumn::kDesignFlow), "-");
    EXPECT_EQ(doc::ReportCell(*project, 0, doc::ReportColumn::kStatus), "no design");
    EXPECT_EQ(doc::ReportCell(*project, 1, doc::ReportColumn::kDesignFlow), "300.0");
    EXPECT_EQ(doc::TotalsText(project->Totals()),
              "2 valves: 0 within, 0 low, 1 high, 0 not measured, 0 not set, 1 no design");
    const std::string csv = doc::ProjectReportCsv(*project);
    EXPECT_NE(csv.find("\nA,,TA,STAD,DN15,,10,2,10,"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\nB,,TA,STAD,DN15,300,10,2,10,"), std::string::npos) << csv;

    const std::string written = doc::ProjectJson(*project);
    EXPECT_NE(written.find("\"design_flow_lh\": null"), std::string::npos) << written;
    const auto again = doc::ReadProjectJson(written, "/tmp/p.json", &fault);
    ASSERT_NE(again, nullptr) << fault.reason;
    EXPECT_EQ(doc::ProjectJson(*again), written);
}

// The line named is the field's own, and the message puts file, line, path and reason together.
TEST(ProjectFile, NamesTheLineOfTheFieldAtFault) {
    const std::string text =
        Project(kGood + ",\n" + Replaced(With("tag", "\"B\""), "\"DN15\"", "\"DN17\""));
    doc::ProjectFault fault;
    ASSERT_EQ(doc::ReadProjectJson(text, "p.json", &fault), nullptr);
    EXPECT_EQ(doc::FormatProjectFault("p.json", fault),
              "p.json:5: valves[1].size: no size \"DN17\" of TA STAD");
}

// A rewrite keeps members the program does not know, each where it stood, and reads back to
// the same project: a file shared with another tool loses nothing by being saved here.
TEST(ProjectFile, RewriteKeepsUnknownMembersInPlace) {
    const auto project = LoadFixture();
    ASSERT_NE(project, nullptr);
    const std::string text = doc::ProjectJson(*project);
    const std::size_t client = text.find(
        "\"client\": {\n    \"name\": \"Borough council\",\n"
        "    \"order\": 4711\n  }");
    ASSERT_NE(client, std::string::npos) << text;
    EXPECT_LT(text.find("\"site\""), client);
    EXPECT_GT(text.find("\"engineer\""), client);
    EXPECT_NE(text.find("\"high\": 10,\n    \"basis\": \"contract 3.2\"\n  }"), std::string::npos);
    EXPECT_NE(text.find("\"note\": \"\",\n      \"instrument\": \"TA-Scope 123\"\n"),
              std::string::npos);

    doc::ProjectFault fault;
    const auto again = doc::ReadProjectJson(text, kFixture, &fault);
    ASSERT_NE(again, nullptr) << fault.reason;
    EXPECT_EQ(doc::ProjectJson(*again), text);
    for (int row = 0; row < project->ValveCount(); ++row) {
        EXPECT_EQ(again->Valve(row).setting, project->Valve(row).setting);
        EXPECT_EQ(again->Computed(row).deviationPercent, project->Computed(row).deviationPercent);
    }

    // And through the file, written atomically.
    const std::string path = ::testing::TempDir() + "/rewrite.json";
    std::string error;
    ASSERT_TRUE(doc::WriteProjectFile(*project, path, &error)) << error;
    EXPECT_EQ(ReadText(path), text);
}

// In a project large enough to be checked in parts at once, the fault named is still the first
// in the order of the valves, whichever kind it is and whichever part it falls in.
TEST(ProjectFile, NamesTheFirstFaultOfALargeProject) {
    struct Case {
        int badSize;  // the valve whose size does not exist, or -1
        int sameTag;  // the valve that takes valve 0's tag, or -1
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {7000, 8000, "valves[7000].size", "no size \"DN17\" of TA STAD"},
        {9000, 6000, "valves[6000].tag", "the tag \"V0\" is already that of valves[0]"},
        {3, 9999, "valves[3].size", "no size \"DN17\" of TA STAD"},
        {-1, 9999, "valves[9999].tag", "the tag \"V0\" is already that of valves[0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string valves;
        for (int i = 0; i < 10000; ++i) {
            std::string valve =
                Replaced(kGood, "\"A\"", "\"V" + std::to_string(i == c.sameTag ? 0 : i) + "\"");
            if (i == c.badSize) {
                valve = Replaced(valve, "\"DN15\"", "\"DN17\"");
            }
            valves += (i ? "," : "") + valve;
        }
        doc::ProjectFault fault;
        EXPECT_EQ(doc::ReadProjectJson(Project(valves), "/tmp/p.json", &fault), nullptr);
        EXPECT_EQ(fault.path, c.path);
        EXPECT_EQ(fault.reason, c.reason);
    }
}

// A text of exactly the longest length is taken, and as many unknown members as the cap allows
// are all written back, in their order, where they stood.
TEST(ProjectFile, TakesWhatTheCapsAllow) {
    const std::string note = std::string(1000, 'x');
    doc::ProjectFault fault;
    const auto project = doc::ReadProjectJson(
        Project(Replaced(WithUnknown(10000), "\"note\": \"\"", "\"note\": \"" + note + "\"")),
        "/tmp/p.json", &fault);
    ASSERT_NE(project, nullptr) << fault.reason;
    EXPECT_EQ(project->Valve(0).note, note);
    const std::string text = doc::ProjectJson(*project);
    const std::size_t first = text.find("\"u0\": 0,");
    const std::size_t last = text.find("\"u9999\": 9999,\n      \"note\"");
    EXPECT_LT(text.find("\"measured_dp_kpa\""), first);
    EXPECT_LT(first, text.find("\"u1\": 1,"));
    EXPECT_NE(last, std::string::npos);
    const auto again = doc::ReadProjectJson(text, "/tmp/p.json", &fault);
    ASSERT_NE(again, nullptr) << fault.reason;
    EXPECT_EQ(doc::ProjectJson(*again), text);
}

// A valve of the size at the setting (as written), its names as a project gives them.
std::string SizeValve(int tag, const core::Manufacturer& m, const core::ValveType& t,
                      const core::ValveSize& size, const std::string& setting) {
    return R"({"tag": "V)" + std::to_string(tag) + R"(", "location": "", "manufacturer": )" +
           doc::JsonQuote(doc::DecodeName(m.name, doc::NameKind::Manufacturer)) + R"(, "type": )" +
           doc::JsonQuote(doc::DecodeName(t.name, doc::NameKind::Type)) + R"(, "size": )" +
           doc::JsonQuote(doc::DecodeName(size.name, doc::NameKind::Size)) +
           R"(, "design_flow_lh": 300, "setting": )" + setting + R"(, "note": ""})";
}

// Every built-in size takes its first and its last table position as the setting made, the
// last included (6.4 on a size whose table ends at 640 hundredths), and is evaluated there at
// the table's own node.
TEST(ProjectFile, TakesEveryTablePositionOfEverySizeAsTheSetting) {
    std::string valves;
    std::vector<const core::ValveSize*> sizes;
    std::vector<unsigned> positions;
    for (int m = 0; m < core::BuiltInCatalogue.count; ++m) {
        const core::Manufacturer& man = core::BuiltInCatalogue.manufacturers[m];
        for (int t = 0; t < *man.typeCount; ++t) {
            for (int s = 0; s < man.types[t].sizeCount; ++s) {
                const core::ValveSize& size = man.types[t].sizes[s];
                for (const unsigned hundredths :
                     {unsigned{size.positions[0]}, unsigned{size.positions[size.pointCount - 1]}}) {
                    const std::string decimal = std::to_string(hundredths / 100) + "." +
                                                std::to_string(hundredths / 10 % 10) +
                                                std::to_string(hundredths % 10);
                    valves +=
                        (valves.empty() ? "" : ",\n") +
                        SizeValve(static_cast<int>(sizes.size()), man, man.types[t], size, decimal);
                    sizes.push_back(&size);
                    positions.push_back(hundredths);
                }
            }
        }
    }
    ASSERT_EQ(sizes.size(), 2u * 529u);
    doc::ProjectFault fault;
    const auto project = doc::ReadProjectJson(Project(valves), "/tmp/p.json", &fault);
    ASSERT_NE(project, nullptr) << doc::FormatProjectFault("p.json", fault);
    for (int row = 0; row < project->ValveCount(); ++row) {
        const auto r = static_cast<std::size_t>(row);
        ASSERT_EQ(project->Valve(row).pSize, sizes[r]);
        EXPECT_EQ(project->Valve(row).setting, core::PositionFromHundredths(positions[r]));
        EXPECT_EQ(project->Computed(row).kvAtSetting,
                  core::GetKvUncached(sizes[r], core::PositionFromHundredths(positions[r]),
                                      core::kHalfWindow));
    }
}

// A setting is written back as it was typed, never as its float's digits or in exponent form.
TEST(ProjectFile, WritesSettingsAsWritten) {
    // A size of one's own whose handwheel runs from 0.5 to 100 turns.
    const std::string folder = ::testing::TempDir();
    std::ofstream(folder + "/wide.csv") << "manufacturer,type,size,position,kv\n"
                                           "Own,Wide,20,0.5,0.1\nOwn,Wide,20,50,5\n"
                                           "Own,Wide,20,100,10\n";
    for (const char* setting : {"0.6", "1.6", "6.4", "15.1", "20", "100"}) {
        SCOPED_TRACE(setting);
        const std::string valve = R"({"tag": "A", "location": "", "manufacturer": "Own",
 "type": "Wide", "size": "20", "design_flow_lh": 300, "setting": )" +
                                  std::string(setting) + R"(, "note": ""})";
        const std::string text =
            Replaced(Project(valve), "\"catalogue\": null", "\"catalogue\": \"wide.csv\"");
        doc::ProjectFault fault;
        const auto project = doc::ReadProjectJson(text, folder + "/p.json", &fault);
        ASSERT_NE(project, nullptr) << fault.reason;
        const std::string written = doc::ProjectJson(*project);
        EXPECT_NE(written.find("\"setting\": " + std::string(setting) + ",\n"), std::string::npos)
            << written;
    }
}

// An edit that breaks a rule changes nothing; one that passes recomputes its row, and putting
// back the old valve (what undo does) restores the row's values.
TEST(Project, EditsAreCheckedAndRecomputeTheirRow) {
    auto project = LoadFixture();
    ASSERT_NE(project, nullptr);
    const doc::ProjectValve before = project->Valve(3);
    const doc::ValveComputation computed = project->Computed(3);
    ASSERT_EQ(computed.status, doc::ValveStatus::kLow);

    doc::ProjectValve edit = before;
    doc::ProjectFault fault;
    edit.tag = "V-01";
    EXPECT_FALSE(project->ReplaceValve(3, edit, &fault));
    EXPECT_EQ(fault.path, "valves[3].tag");
    edit = before;
    edit.size = "DN17";
    EXPECT_FALSE(project->ReplaceValve(3, edit, &fault));
    EXPECT_EQ(fault.reason, "no size \"DN17\" of ARI Astra");
    EXPECT_EQ(project->Valve(3).size, before.size);

    edit = before;
    edit.measuredDpKpa = 12.0;
    ASSERT_TRUE(project->ReplaceValve(3, edit, &fault));
    EXPECT_EQ(project->Computed(3).status, doc::ValveStatus::kWithin);
    ASSERT_TRUE(project->ReplaceValve(3, before, &fault));
    EXPECT_EQ(project->Computed(3).deviationPercent, computed.deviationPercent);

    doc::ProjectHeader header = project->Header();
    header.tolerance.lowPercent = -15;
    ASSERT_TRUE(project->SetHeader(header, &fault));
    EXPECT_EQ(project->Computed(3).status, doc::ValveStatus::kWithin);
}

}  // namespace
