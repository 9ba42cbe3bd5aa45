/*
 * Runs the CSV import of design data on short texts and checks the valves it returns or the
 * message it refuses with. ProjectWith() supplies the project the lines are read against: its
 * valve's tag is taken, and its fluid, if there is one, turns heat loads into flows. The reader
 * gets that project as const and hands its results back through the valves and error arguments, so
 * a test judges the import by these two and the returned flag. Refusals and units run as
 * parameterized tables, the other cases one by one.
 */
#include "document/project/project_design_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kHeader =
    "tag,location,manufacturer,type,size,design_flow_lh,design_dp_kpa\n";

// The one valve is there so that an import can collide with its tag. With fluid set, the header
// takes the default core::Fluid, which the heat load test relies on being water at 20 °C; without
// it, heat columns are refused.
doc::Project ProjectWith(const char* tag, bool fluid) {
    doc::ProjectHeader header;
    if (fluid) {
        header.fluid = core::Fluid{};
    }
    doc::Project project(header, nullptr);
    doc::ProjectValve valve;
    valve.tag = tag;
    valve.manufacturer = "TA";
    valve.type = "STAD";
    valve.size = "DN15";
    valve.designFlowLh = 200;
    doc::ProjectFault fault;
    EXPECT_TRUE(project.InsertValve(0, valve, &fault)) << fault.reason;
    return project;
}

struct Refusal {
    const char* text;
    const char* start;  // what the message begins with
    const char* holds;  // and a part of its reason
};

class DesignImportRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(DesignImportRefusal, NamesFileAndLineAndImportsNothing) {
    const doc::Project project = ProjectWith("V-01", false);
    std::vector<doc::ProjectValve> valves;
    std::string error;
    EXPECT_FALSE(doc::ReadDesignCsv(GetParam().text, "d.csv", project, '.', &valves, &error));
    EXPECT_TRUE(valves.empty());
    // rfind with position 0 can match only at the start, so this is a prefix test: file name and
    // line have to open the message.
    EXPECT_EQ(error.rfind(GetParam().start, 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().holds), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DesignImportRefusal,
    testing::Values(
        Refusal{"", "d.csv:1: ", "no header"},
        Refusal{"tag,manufacturer,type,size\n", "d.csv:1: ", "design_flow_lh"},
        Refusal{"tag,manufacturer,type,size,design_flow_lh,colour\n", "d.csv:1: ", "colour"},
        Refusal{"tag,manufacturer,type,size,design_heat_w,design_dt_k\nA,TA,STAD,15,2500,20\n",
                "d.csv:1: ", "fluid"},
        Refusal{"tag,manufacturer,type,size,design_flow_lh\n", "d.csv:2: ", "no valve"},
        // A good line first: a later refusal leaves nothing of it.
        Refusal{
            "tag,manufacturer,type,size,design_flow_lh\nA,TA,STAD,15,300\n#\nB,TA,STAD,17,300\n",
            "d.csv:4: ", "no size \"17\""},
        Refusal{"tag,manufacturer,type,size,design_flow_lh\nA,TA,STAD,15,3 furlongs\n",
                "d.csv:2: design_flow_lh: ", "3 furlongs"},
        Refusal{"tag,manufacturer,type,size,design_flow_lh\nA,TA,STAD,15,1.5\nB,TA,STAD,15,1,5\n",
                "d.csv:3: ", "fields"},
        Refusal{"tag,manufacturer,type,size,design_flow_lh,design_dp_kpa\nA,TA,STAD,15,300,-2\n",
                "d.csv:2: design_dp_kpa: ", "-2"},
        Refusal{"tag,manufacturer,type,size,design_flow_lh\nV-01,TA,STAD,15,300\n",
                "d.csv:2: ", "already"},
        Refusal{"tag,manufacturer,type,size,design_flow_lh\nA,TA,STAD,15,300\nA,TA,STAD,20,300\n",
                "d.csv:3: ", "line 2"},
        Refusal{"tag,manufacturer,type,size,design_flow_lh\n,TA,STAD,15,300\n",
                "d.csv:2: ", "empty"},
        Refusal{"tag,manufacturer,type,size,design_flow_lh\n\"A\xC3\",TA,STAD,15,300\n",
                "d.csv:2: ", "UTF-8"},
        Refusal{"tag,manufacturer,type,size,design_flow_lh\n\"A,TA,STAD,15,300\n",
                "d.csv:2: ", "never closed"}));

// The second line is a single field of 5000 bytes where five fields are due. That the message
// speaks of the length shows that this limit strikes before the fields are counted.
TEST(DesignImport, TooLongAFieldIsRefusedAsItIsRead) {
    const doc::Project project = ProjectWith("V-01", false);
    const std::string text =
        std::string("tag,manufacturer,type,size,design_flow_lh\n").append(5000, 'x');
    std::vector<doc::ProjectValve> valves;
    std::string error;
    EXPECT_FALSE(doc::ReadDesignCsv(text, "d.csv", project, '.', &valves, &error));
    EXPECT_EQ(error, "d.csv:2: field 1 is longer than 1000 bytes");
}

struct Units {
    const char* flow;
    const char* dp;
    double flowLh;
    double dpKpa;
};

class DesignImportUnits : public testing::TestWithParam<Units> {};

TEST_P(DesignImportUnits, CellsMayCarryTheirUnit) {
    const doc::Project project = ProjectWith("V-01", false);
    const std::string text = std::string(kHeader)
                                 .append("V-02,Room 1,TA,STAD,DN20,")
                                 .append(GetParam().flow)
                                 .append(",")
                                 .append(GetParam().dp)
                                 .append("\n");
    std::vector<doc::ProjectValve> valves;
    std::string error;
    ASSERT_TRUE(doc::ReadDesignCsv(text, "d.csv", project, '.', &valves, &error)) << error;
    ASSERT_EQ(valves.size(), 1u);
    EXPECT_EQ(valves[0].location, "Room 1");
    // A size pointer that is set means the names were already looked up in the catalogue during
    // the import.
    EXPECT_NE(valves[0].pSize, nullptr);
    EXPECT_NEAR(valves[0].designFlowLh, GetParam().flowLh, 1e-9);
    EXPECT_NEAR(*valves[0].designDpKpa, GetParam().dpKpa, 1e-9);
}

// Results are in l/h and kPa, also the units of a bare number: 5 l/min · 60 = 300 l/h, 1 l/s ·
// 3600 = 3600 l/h, 100 mbar = 0.1 bar = 10 kPa. The space before the unit may be left out, as in
// "0.1bar".
INSTANTIATE_TEST_SUITE_P(Cells, DesignImportUnits,
                         testing::Values(Units{"300", "10", 300, 10},
                                         Units{"0.3 m3/h", "100 mbar", 300, 10},
                                         Units{"5 l/min", "0.1bar", 300, 10},
                                         Units{"1 l/s", "2000 Pa", 3600, 2}));

TEST(DesignImport, AnEmptyDesignDpIsNone) {
    const doc::Project project = ProjectWith("V-01", false);
    std::vector<doc::ProjectValve> valves;
    std::string error;
    // The line ends in a comma, so the seventh cell exists but is empty. It has to become no
    // value, not a Δp of 0.
    ASSERT_TRUE(doc::ReadDesignCsv(std::string(kHeader).append("V-02,,TA,STAD,15,300,\n"), "d.csv",
                                   project, '.', &valves, &error))
        << error;
    // at() throws on an empty list, which fails the test, where [0] would be undefined behaviour.
    EXPECT_FALSE(valves.at(0).designDpKpa.has_value());
}

TEST(DesignImport, HeatLoadsBecomeFlowsThroughTheProjectsFluid) {
    // Water at 20 °C: 2500 W at 20 K is 2500 / (998.2 kg/m³ · 4182 J/(kg·K) · 20 K) = 107.8 l/h.
    const doc::Project project = ProjectWith("V-01", true);
    std::vector<doc::ProjectValve> valves;
    std::string error;
    ASSERT_TRUE(
        doc::ReadDesignCsv("tag,manufacturer,type,size,design_heat_w,design_dt_k\n"
                           "H-1,TA,STAD,15,2500,20\nH-2,TA,STAD,15,2.5 kW,36 F\n",
                           "d.csv", project, '.', &valves, &error))
        << error;
    ASSERT_EQ(valves.size(), 2u);
    EXPECT_NEAR(valves[0].designFlowLh, 107.8, 0.3);
    EXPECT_NEAR(valves[1].designFlowLh, 107.8, 0.3);
    EXPECT_EQ(*valves[0].designHeatW, 2500);
    // A difference in °F converts by the factor alone, 36 · 5 / 9 = 20 K; the offset of 32 used
    // for temperatures would give 2.2.
    EXPECT_NEAR(*valves[1].designDtK, 20, 1e-9);
}

TEST(DesignImport, DecimalCommaSeparatesFieldsBySemicolons) {
    const doc::Project project = ProjectWith("V-01", false);
    std::vector<doc::ProjectValve> valves;
    std::string error;
    // With a comma as decimal mark the fields are split at semicolons, so the comma in "Keller,
    // Nord" needs no quotes and "0,25 m3/h" stays one cell, worth 250 l/h.
    ASSERT_TRUE(
        doc::ReadDesignCsv("tag;location;manufacturer;type;size;design_flow_lh;design_dp_kpa\n"
                           "V-02;Keller, Nord;TA;STAD;15;0,25 m3/h;12,5\n",
                           "d.csv", project, ',', &valves, &error))
        << error;
    ASSERT_EQ(valves.size(), 1u);
    EXPECT_EQ(valves[0].location, "Keller, Nord");
    EXPECT_NEAR(valves[0].designFlowLh, 250, 1e-9);
    EXPECT_NEAR(*valves[0].designDpKpa, 12.5, 1e-9);

    // The point is then the other separator, and refused with both readings.
    EXPECT_FALSE(doc::ReadDesignCsv("tag;manufacturer;type;size;design_flow_lh\nA;TA;STAD;15;1.5\n",
                                    "d.csv", project, ',', &valves, &error));
    EXPECT_EQ(error.rfind("d.csv:2: design_flow_lh: \"1.5\"", 0), 0u) << error;
}

}  // namespace
