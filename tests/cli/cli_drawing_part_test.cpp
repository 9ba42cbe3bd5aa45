#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "settings_home.h"

namespace {

const std::string kProject = std::string(QX_FIXTURES_DIR) + "/project_building.json";

struct LoadCase {
    const char* name;
    std::vector<std::string> arguments;
    bool loadsQt;
};

class CliDrawingPart : public testing::TestWithParam<LoadCase> {};

// The dynamic loader names every library it maps when LD_DEBUG=libs; only the commands that
// draw may bring Qt in, and they still answer as the one tool.
TEST_P(CliDrawingPart, OnlyDrawingCommandsLoadQt) {
    const SettingsHome home;
    TempFolder dir;
    std::vector<std::string> arguments = GetParam().arguments;
    // OUT.png and the like are written into the test's own folder.
    for (std::string& argument : arguments) {
        if (argument.rfind("OUT.", 0) == 0) {
            argument = dir.Path() + "/out" + argument.substr(3);
        }
    }
    CliRun run;
    {
        const ScopedEnv debug("LD_DEBUG", "libs");
        run = RunCli(arguments);
    }
    EXPECT_EQ(run.status, 0) << run.err.substr(run.err.size() > 2000 ? run.err.size() - 2000 : 0);
    EXPECT_EQ(run.err.find("libQt6") != std::string::npos, GetParam().loadsQt);
    EXPECT_EQ(dir.FileNames().size(), GetParam().loadsQt ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CliDrawingPart,
    testing::Values(
        LoadCase{"Kv", {"kv", "--index", "0,0,0", "1"}, false},
        LoadCase{"Setting", {"setting", "--index", "0,0,0", "--flow", "300", "--dp", "10"}, false},
        LoadCase{"TableSylk", {"table", "--index", "0,0,0", "--format", "sylk"}, false},
        LoadCase{"ListJson", {"list", "--json"}, false},
        LoadCase{"ReportJson", {"report", kProject, "--format", "json"}, false},
        LoadCase{"ChartHelp", {"chart", "--help"}, false}, LoadCase{"ToolHelp", {"--help"}, false},
        LoadCase{"ChartPng", {"chart", "--index", "0,0,0", "-o", "OUT.png"}, true},
        LoadCase{"ReportPdf", {"report", kProject, "--format", "pdf", "-o", "OUT.pdf"}, true},
        LoadCase{
            "Presetting", {"report", kProject, "--format", "presetting", "-o", "OUT.pdf"}, true}),
    [](const testing::TestParamInfo<LoadCase>& test) { return std::string(test.param.name); });

// check exits 1 on this project's low and high valves; it too starts without Qt.
TEST(CliDrawingPartCheck, CheckLoadsNoQt) {
    CliRun run;
    {
        const ScopedEnv debug("LD_DEBUG", "libs");
        run = RunCli({"check", kProject});
    }
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.find("libQt6"), std::string::npos);
}

// A tool copied without its drawing part still does everything else, and says what is
// missing when asked to draw.
TEST(CliDrawingPartMissing, DrawingFailsWithOneLineAndTheRestWorks) {
    TempFolder dir;
    std::filesystem::create_directories(dir.Path() + "/bin");
    const std::string tool = dir.Path() + "/bin/quentorix-cli";
    std::filesystem::copy_file(QX_CLI_PATH, tool);
    std::filesystem::permissions(tool, std::filesystem::perms::owner_all);

    const CliRun kv = RunCliProgram(tool, {"kv", "--index", "0,0,0", "1"});
    EXPECT_EQ(kv.status, 0) << kv.err;
    const CliRun chart = RunCliProgram(tool, {"chart", "--index", "0,0,0", "-o", "x.png"});
    EXPECT_EQ(chart.status, 1);
    EXPECT_EQ(chart.err, "quentorix-cli: chart: cannot run the tool's drawing part " + dir.Path() +
                             "/lib/quentorix/quentorix-cli-draw: " + "No such file or directory\n");
}

}  // namespace
