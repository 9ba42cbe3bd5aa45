#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "settings_home.h"

namespace {

std::string Valve(const std::string& tag, const std::string& location, const std::string& size,
                  const std::string& flow, const std::string& dp) {
    return "{\"tag\": \"" + tag + "\", \"location\": \"" + location +
           "\", \"manufacturer\": \"TA\", \"type\": \"STAD\", \"size\": \"" + size +
           "\", \"design_flow_lh\": " + flow + ", \"design_dp_kpa\": " + dp + ", \"note\": \"\"}";
}

std::string Project(const std::string& valves) {
    return "{\"format\": \"quentorix-project\", \"version\": 1, \"name\": \"Annex\", "
           "\"site\": \"Yard 4\", \"engineer\": \"e\", \"date\": \"2024-06-01\", "
           "\"catalogue\": null, \"density\": 1000, "
           "\"tolerance_percent\": {\"low\": -10, \"high\": 10}, \"valves\": [" +
           valves + "]}\n";
}

struct SheetLine {
    std::string tag;
    std::string rest;  // what follows the tag on its line, spaces squeezed
};

// The sheet's valve lines in page order: the line of each tag, its cells joined by one space.
std::vector<SheetLine> ValveLines(const std::string& text) {
    std::vector<SheetLine> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string squeezed;
        for (std::size_t i = at; i < end; ++i) {
            if (text[i] != ' ' || (!squeezed.empty() && squeezed.back() != ' ')) {
                squeezed += text[i];
            }
        }
        while (!squeezed.empty() && squeezed.back() == ' ') {
            squeezed.pop_back();
        }
        if (squeezed.rfind("P-", 0) == 0) {
            const std::size_t space = squeezed.find(' ');
            lines.push_back({squeezed.substr(0, space), squeezed.substr(space + 1)});
        }
        at = end + 1;
    }
    return lines;
}

// STAD DN15 reads Kv 1.05 at 2.0 and 3.00 at 3.0: a design that needs exactly that Kv is set
// there and expects its design Δp; 300 l/h at 8.163 kPa needs 0.3 / √0.08163 = 1.050, 600 l/h
// at 4 kPa needs 0.6 / √0.04 = 3.000. The valves come sorted by location; one without a design
// Δp has nothing to set.
TEST(CliReportPresetting, SettingAndDpPerValveSortedByLocation) {
    if (std::system("pdftotext -v >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "poppler-utils are not installed";
    }
    SettingsHome home("[PageSetup]\nLandscape=0\nPaper=A4\n");
    TempFolder out;
    const std::string project = out.Path() + "/annex.qxproj";
    std::ofstream(project) << Project(
        Valve("P-3", "Roof plant", "DN15", "600", "4") + ",\n" +
        Valve("P-1", "Basement", "DN15", "300", "8.163") + ",\n" +
        "{\"tag\": \"P-2\", \"location\": \"Ground floor\", \"manufacturer\": \"TA\", "
        "\"type\": \"STAD\", \"size\": \"DN15\", \"design_flow_lh\": 300, \"note\": \"\"}");
    const std::string pdf = out.Path() + "/sheet.pdf";
    const CliRun run = RunCli({"report", project, "--format", "presetting", "-o", pdf});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string text = ShellOutput("pdftotext -layout '" + pdf + "' - 2>/dev/null");
    for (const char* expected : {"Pre-setting sheet: Annex", "Site: Yard 4", "Page 1 of 1"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    const std::vector<SheetLine> lines = ValveLines(text);
    ASSERT_EQ(lines.size(), 3u) << text;
    const SheetLine expected[] = {
        {"P-1", "Basement TA STAD DN15 2 8.163"},
        {"P-2", "Ground floor TA STAD DN15 - -"},
        {"P-3", "Roof plant TA STAD DN15 3 4.000"},
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].tag, expected[i].tag) << text;
        EXPECT_EQ(lines[i].rest, expected[i].rest) << text;
    }
}

// A page with no room between the margins is refused and no file is left behind.
TEST(CliReportPresetting, MarginsWithoutRoomAreRefused) {
    SettingsHome home("[PageSetup]\nLandscape=0\nPaper=A4\nInInches=0\nleft=10000\nright=10000\n");
    TempFolder out;
    const std::string project = out.Path() + "/annex.json";
    std::ofstream(project) << Project(Valve("P-1", "Basement", "DN15", "300", "8.163"));
    const std::string pdf = out.Path() + "/sheet.pdf";
    const CliRun run = RunCli({"report", project, "--format", "presetting", "-o", pdf});
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find("margins leave no room"), std::string::npos) << run.err;
    EXPECT_FALSE(std::ifstream(pdf).good());
}

}  // namespace
