/*
 * Runs the report command of the CLI to write PDFs and checks what a reader would see on the
 * pages. ReadPdf turns a finished file back into a page count, a size line and the text per page
 * by calling pdfinfo and pdftotext through ShellOutput. Each test first asks HavePoppler and skips
 * itself without the tools, then sets up the page settings, runs the CLI and reads the file.
 * BigProject generates project JSON where the fixture is too small or its texts too short.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "settings_home.h"

namespace {

const std::string kFixture = std::string(QX_FIXTURES_DIR) + "/project_building.json";

// The shell's exit status tells: it is non-zero when pdftotext cannot be found. pdfinfo is not
// probed separately, though ReadPdf needs it too.
bool HavePoppler() {
    return std::system("pdftotext -v >/dev/null 2>&1") == 0;
}

// pages stays 0 when pdfinfo reports nothing, so tests assert the count before they index text.
// Page p of the document is text[p - 1].
struct Pdf {
    int pages = 0;
    std::string size;               // pdfinfo's "Page size" line
    std::vector<std::string> text;  // per page
};

Pdf ReadPdf(const std::string& path) {
    Pdf pdf;
    // The path stands in single quotes for the shell, so spaces are fine but the path must not
    // contain a single quote.
    const std::string info = ShellOutput("pdfinfo '" + path + "' 2>/dev/null");
    const std::size_t pages = info.find("Pages:");
    if (pages == std::string::npos) {
        return pdf;
    }
    // The 6 is the length of "Pages:"; atoi skips the padding blanks after it and stops at the
    // line's end.
    pdf.pages = std::atoi(info.c_str() + pages + 6);
    const std::size_t size = info.find("Page size:");
    pdf.size = info.substr(size, info.find('\n', size) - size);
    // pdftotext numbers pages from 1, and the same number for -f and -l extracts just that page.
    for (int p = 1; p <= pdf.pages; ++p) {
        pdf.text.push_back(ShellOutput("pdftotext -layout -f " + std::to_string(p) + " -l " +
                                       std::to_string(p) + " '" + path + "' - 2>/dev/null"));
    }
    return pdf;
}

// The search moves on by one character after a hit, so overlapping matches count too: "aa" is
// found twice in "aaa".
int Count(const std::string& text, const std::string& what) {
    int count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

// A project of n valves, each tag once: "T-001" ... with every third one not measured.
std::string BigProject(int n) {
    std::string valves;
    for (int i = 1; i <= n; ++i) {
        char tag[16];
        // Padding to three digits keeps any tag from being part of another up to 999, which the
        // count of one per tag relies on. With a valve 1000, "T-100" would also be found inside
        // "T-1000".
        std::snprintf(tag, sizeof tag, "T-%03d", i);
        // The comma goes before every valve but the first, as JSON allows none after the last.
        // Measured valves get 10 kPa, equal to their design Δp, so they land within tolerance. The
        // floor is an integer division: valves 1 to 19 are on floor 0, valve 200 on floor 10.
        valves += std::string(i > 1 ? ",\n" : "") + "{\"tag\": \"" + tag +
                  "\", \"location\": \"Floor " + std::to_string(i / 20) +
                  "\", \"manufacturer\": \"TA\", \"type\": \"STAD\", \"size\": \"DN15\", "
                  "\"design_flow_lh\": 300, \"design_dp_kpa\": 10, \"setting\": 1.9, "
                  "\"measured_dp_kpa\": " +
                  (i % 3 == 0 ? std::string("null") : "10") + ", \"note\": \"\"}";
    }
    return "{\"format\": \"quentorix-project\", \"version\": 1, \"name\": \"Tower\", "
           "\"site\": \"s\", \"engineer\": \"e\", \"date\": \"2024-06-01\", \"catalogue\": null, "
           "\"density\": 1000, \"tolerance_percent\": {\"low\": -10, \"high\": 10}, "
           "\"valves\": [" +
           valves + "]}\n";
}

// What a report on the built-in catalogue says of its data.
constexpr char kBuiltInWarning[] =
    "Valve data: built-in catalogue (illustrative values; check every value against the data "
    "sheet)";

// The twelve valves fit one page, with the project's data, every tag and status in words, the
// totals and the page number.
TEST(CliReportPdf, TwelveValvesOnOnePage) {
    if (!HavePoppler()) {
        GTEST_SKIP() << "poppler-utils are not installed";
    }
    SettingsHome home("[PageSetup]\nLandscape=0\nPaper=A4\n");
    TempFolder out;
    const std::string path = out.Path() + "/report.pdf";
    const CliRun run = RunCli({"report", kFixture, "--format", "pdf", "-o", path});
    ASSERT_EQ(run.status, 0) << run.err;
    const Pdf pdf = ReadPdf(path);
    // Must stop the test on failure, since text[0] does not exist for a PDF that could not be
    // read.
    ASSERT_EQ(pdf.pages, 1);
    EXPECT_NE(pdf.size.find("(A4)"), std::string::npos) << pdf.size;
    const std::string& text = pdf.text[0];
    for (const char* expected :
         {"Commissioning report: Riverside school, heating", "Site: 12 Mill Lane",
          "Engineer: J. Example", "Date: 2024-05-17", "V-01", "V-12", "not measured", "not set",
          "high", "Totals: 12 valves: 7 within, 2 low, 1 high, 1 not measured, 1 not set",
          "Page 1 of 1",
          // The project's valves rest on the built-in catalogue: the warning,
          // then their data.
          kBuiltInWarning, "Valve data of V-01: built-in catalogue (given values"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
}

// Two hundred valves run over several pages: each tag is printed once, each page says which
// of how many it is, the totals close the last. A landscape page holds fewer rows, Letter
// paper comes from the stored set-up.
TEST(CliReportPdf, TwoHundredValvesOverNumberedPages) {
    if (!HavePoppler()) {
        GTEST_SKIP() << "poppler-utils are not installed";
    }
    TempFolder out;
    const std::string project = out.Path() + "/tower.json";
    WriteTextFile(project, BigProject(200));
    struct Case {
        const char* conf;
        const char* size;
    };
    // 0 means that no case has run yet. The portrait case has to come first, because the landscape
    // one is compared with its page count.
    int portraitPages = 0;
    for (const Case& c : {Case{"[PageSetup]\nLandscape=0\nPaper=A4\n", "(A4)"},
                          Case{"[PageSetup]\nLandscape=1\nPaper=Letter\n", "(letter)"}}) {
        SCOPED_TRACE(c.conf);
        SettingsHome home(c.conf);
        // Both cases write the same file; the first PDF has already been read into pdf when the
        // second replaces it.
        const std::string path = out.Path() + "/tower.pdf";
        const CliRun run = RunCli({"report", project, "--format", "pdf", "-o", path});
        ASSERT_EQ(run.status, 0) << run.err;
        const Pdf pdf = ReadPdf(path);
        ASSERT_GT(pdf.pages, 2);
        EXPECT_NE(pdf.size.find(c.size), std::string::npos) << pdf.size;
        std::string all;
        for (int p = 0; p < pdf.pages; ++p) {
            const std::string& page = pdf.text[static_cast<std::size_t>(p)];
            EXPECT_NE(
                page.find("Page " + std::to_string(p + 1) + " of " + std::to_string(pdf.pages)),
                std::string::npos);
            // One "Totals:" is expected on the last page and none on the others: of 5 pages, only
            // p = 4 expects 1.
            EXPECT_EQ(Count(page, "Totals:"), p + 1 == pdf.pages ? 1 : 0);
            all += page;
        }
        // Counting over the joined pages catches a row lost at a page break as well as one printed
        // on both sides of it.
        for (int i = 1; i <= 200; ++i) {
            char tag[16];
            std::snprintf(tag, sizeof tag, "T-%03d", i);
            ASSERT_EQ(Count(all, tag), 1) << tag;
        }
        // Every third valve is unmeasured, 200 / 3 = 66 rounded down, which leaves 134 measured at
        // their design Δp.
        EXPECT_NE(all.find("200 valves: 134 within, 0 low, 0 high, 66 not measured, 0 not set"),
                  std::string::npos);
        if (portraitPages == 0) {
            portraitPages = pdf.pages;
        } else {
            EXPECT_GT(pdf.pages, portraitPages);
        }
    }
}

// Texts too long for their column, the longest the project file allows, are shortened with an
// ellipsis on the page instead of failing the report; the CSV keeps them whole.
TEST(CliReportPdf, LongTextsEndInAnEllipsis) {
    if (!HavePoppler()) {
        GTEST_SKIP() << "poppler-utils are not installed";
    }
    TempFolder out;
    // The lengths come to 120 characters for the tag, 300 for the location and 999 for the note.
    const std::string tag = "TAG" + std::string(117, 'x');
    const std::string location = "LOC" + std::string(297, 'y');
    const std::string note = "NOTE" + std::string(995, 'z');
    std::string project = BigProject(2);
    // Each replace hits the first match only, so the first valve gets the long texts and T-002
    // stays short. The counts 7, 9 and 10 are the lengths of the searched strings with their
    // quotes and must change with them.
    project.replace(project.find("\"T-001\""), 7, "\"" + tag + "\"");
    project.replace(project.find("\"Floor 0\""), 9, "\"" + location + "\"");
    project.replace(project.find("\"note\": \"\""), 10, "\"note\": \"" + note + "\"");
    const std::string file = out.Path() + "/long.json";
    WriteTextFile(file, project);
    for (const char* conf :
         {"[PageSetup]\nLandscape=0\nPaper=A4\n", "[PageSetup]\nLandscape=1\nPaper=A4\n"}) {
        SCOPED_TRACE(conf);
        SettingsHome home(conf);
        const std::string path = out.Path() + "/long.pdf";
        const CliRun run = RunCli({"report", file, "--format", "pdf", "-o", path});
        ASSERT_EQ(run.status, 0) << run.err;
        const Pdf pdf = ReadPdf(path);
        ASSERT_EQ(pdf.pages, 1);
        const std::string& text = pdf.text[0];
        // The start of the tag has to survive the shortening, and the row after it must still be
        // printed.
        EXPECT_NE(text.find("TAGx"), std::string::npos) << text;
        EXPECT_NE(text.find("T-002"), std::string::npos) << text;
        EXPECT_EQ(text.find(tag), std::string::npos);
        EXPECT_EQ(text.find(note), std::string::npos);
        // One ellipsis for each of the three long texts: tag, location and note.
        EXPECT_GE(Count(text, "\u2026"), 3) << text;
    }
    const CliRun csv = RunCli({"report", file, "--format", "csv"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    for (const std::string& whole : {tag, location, note}) {
        EXPECT_NE(csv.out.find(whole), std::string::npos);
    }
}

}  // namespace
