/*
 * Follows the origin of valve data, a values word and a source text, from the catalogue through
 * listings, answers, export, import and the project report. Data comes from the built-in
 * catalogue, the reserved name published, CSV or JSON files, and packed files, which drop the
 * origin and read back as own with no source. Json runs a command and parses its output, and
 * FindSize picks one size out of a listing. Each test writes its files to its own temporary
 * folder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_runner.h"
#include "json_value.h"

namespace {

const std::string kOwn = QX_FIXTURES_DIR "/own_valves.csv";
const char kStaSource[] =
    "IMI TA 'STA Double regulating valve' data sheet (UK) Kv values table "
    "<https://fr.scribd.com/document/224730687/STA-UK-low>";

// EXPECT is used because the function returns a value; after a failure the caller goes on with
// whatever was parsed, which may be a default JsonValue.
JsonValue Json(const std::vector<std::string>& arguments) {
    const CliRun run = RunCli(arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    JsonValue value;
    std::string error;
    EXPECT_TRUE(ParseJson(run.out, &value, &error)) << error << "\n" << run.out;
    return value;
}

// Returns a pointer into list, so the caller has to keep list in a variable; null when no size
// matches. Size names are the bare ones, 15 and not DN15.
const JsonValue* FindSize(const JsonValue& list, const std::string& m, const std::string& t,
                          const std::string& s) {
    for (const JsonValue& maker : list.items) {
        for (const JsonValue& type : maker["types"].items) {
            for (const JsonValue& size : type["sizes"].items) {
                if (maker["name"].text == m && type["name"].text == t && size["name"].text == s) {
                    return &size;
                }
            }
        }
    }
    return nullptr;
}

struct ProvenanceCase {
    const char* name;
    std::string catalogue;  // empty: the built-in one
    const char *m, *t, *s;
    const char* values;
    const char* source;  // null: no source known
};

// Every answer about a size says what its values are, the same in the listing and in a
// balancing answer: built-in, published and own data, and a packed file that cannot know.
TEST(CliProvenance, ListAndSettingNameTheData) {
    TempFolder dir;
    const std::string packed = dir.Path() + "/own.tsk";
    // Packed from the same CSV as the own rows, so its DN15 size appears twice below: with its
    // source from the CSV and with none from the packed file.
    ASSERT_EQ(RunCli({"import", kOwn, "-o", packed}).status, 0);
    const ProvenanceCase cases[] = {
        {"built-in illustrative", "", "TA", "STAD", "10", "illustrative", nullptr},
        {"built-in given", "", "TA", "STAD", "15", "given", nullptr},
        {"published", "published", "IMI TA", "STA", "15", "published", kStaSource},
        {"own with a source", kOwn, "TA", "STAD", "15", "own", "sheet STAD, 2019"},
        {"own without one", kOwn, "Heimeier", "Hydrocontrol VTR", "20", "own", nullptr},
        {"packed", packed, "TA", "STAD", "15", "own", nullptr},
    };
    for (const ProvenanceCase& c : cases) {
        // Stays empty for the built-in catalogue, which is what the commands use without
        // --catalogue.
        std::vector<std::string> with;
        if (!c.catalogue.empty()) {
            with = {"--catalogue", c.catalogue};
        }
        std::vector<std::string> list = {"list", "--json"};
        list.insert(list.end(), with.begin(), with.end());
        const JsonValue listing = Json(list);
        const JsonValue* size = FindSize(listing, c.m, c.t, c.s);
        ASSERT_NE(size, nullptr) << c.name;
        std::vector<std::string> setting = {"setting", c.m,    c.t,  c.s,     "--flow",
                                            "200",     "--dp", "10", "--json"};
        setting.insert(setting.end(), with.begin(), with.end());
        const JsonValue answer = Json(setting);
        // Both objects carry values and source under the same member names, so one loop shows that
        // listing and answer agree.
        for (const JsonValue* object : {size, &answer}) {
            EXPECT_EQ((*object)["values"].text, c.values) << c.name;
            if (c.source == nullptr) {
                // An unknown source has to be written as null; an absent member would throw on
                // lookup.
                EXPECT_EQ((*object)["source"].kind, JsonValue::Kind::Null) << c.name;
            } else {
                EXPECT_EQ((*object)["source"].text, c.source) << c.name;
            }
        }
    }
}

// The published library is reached by its reserved name and gives the printed values; a file
// of that name is read as a file.
TEST(CliProvenance, PublishedLibraryGivesThePrintedValues) {
    CliRun run = RunCli({"kv", "--catalogue", "published", "IMI TA", "STA", "15", "0.5", "1", "4"});
    EXPECT_EQ(run.status, 0) << run.err;
    // Positions are echoed as typed, and the Kv keeps the size's three decimals, so 2.52 comes out
    // as 2.520.
    EXPECT_EQ(run.out, "0.5\t0.127\n1\t0.212\n4\t2.520\n");
    run = RunCli({"kv", "--catalogue", "published", "IMI TA", "STAD", "10", "1"});
    EXPECT_EQ(run.out, "1\t0.090\n");
    run = RunCli({"setting", "IMI TA", "STA", "15", "--flow", "200", "--dp", "10", "--catalogue",
                  "published"});
    EXPECT_NE(run.out.find("\ndata         published: " + std::string(kStaSource) + "\n"),
              std::string::npos)
        << run.out;

    TempFolder dir;
    // The path ends in published but is not the bare reserved word, so the file is opened.
    const std::string file = dir.Path() + "/published";
    WriteTextFile(file, "manufacturer,type,size,position,kv\nMine,V,15,1,0.5\n");
    run = RunCli({"list", "--catalogue", file});
    // The single decimal of 0.5 gives kvFormat 2, whereas 0.50 in the export test gives 3. Without
    // a values column the data counts as own.
    EXPECT_EQ(run.out, "Mine\n  V\n    DN15 (1 point, kvFormat 2, own)\n");
}

// CSV keeps values and source through export; a packed file cannot, and import says so.
TEST(CliProvenance, ExportKeepsValuesAndSourceAndImportWarnsThePackedFileCannot) {
    TempFolder dir;
    const std::string data = dir.Path() + "/mine.csv";
    // The comma inside the source calls for quotes, which export has to write back.
    WriteTextFile(data,
                  "manufacturer,type,size,position,kv,values,source\n"
                  "Mine,V,15,1,0.50,published,\"sheet V, 2021\"\n"
                  "Mine,V,15,2,0.90,published,\"sheet V, 2021\"\n");
    const CliRun exported = RunCli({"export", "--catalogue", data});
    ASSERT_EQ(exported.status, 0) << exported.err;
    // Export fills in what the input left out: the type name serves as short_name, and kv_format 3
    // follows from the two decimals of 0.50.
    EXPECT_EQ(exported.out,
              "manufacturer,type,short_name,size,position,kv,kv_format,values,source\n"
              "Mine,V,V,15,1,0.50,3,published,\"sheet V, 2021\"\n"
              "Mine,V,V,15,2,0.90,3,published,\"sheet V, 2021\"\n");
    const std::string again = dir.Path() + "/again.csv";
    WriteTextFile(again, exported.out);
    // A second pass must repeat the first byte for byte, so reading an export loses and reformats
    // nothing.
    EXPECT_EQ(RunCli({"export", "--catalogue", again}).out, exported.out);

    const std::string packed = dir.Path() + "/mine.tsk";
    const CliRun import = RunCli({"import", data, "-o", packed});
    // The loss is a remark on stderr and not a failure, so the status stays 0.
    EXPECT_EQ(import.status, 0);
    EXPECT_EQ(import.err, "import: " + packed +
                              ": a packed file cannot hold the values and source columns; keep "
                              "the CSV file as the record of where the Kv values come from\n");
    // Positions, Kv values, short name and format survive packing; values becomes own and the
    // source field is empty.
    EXPECT_EQ(RunCli({"export", "--from", packed}).out,
              "manufacturer,type,short_name,size,position,kv,kv_format,values,source\n"
              "Mine,V,V,15,1,0.50,3,own,\n"
              "Mine,V,V,15,2,0.90,3,own,\n");
    // The JSON that export and list write reads back with its values and sources.
    const std::string json = dir.Path() + "/published.json";
    WriteTextFile(json, RunCli({"export", "--json", "--catalogue", "published"}).out);
    const JsonValue listed = Json({"list", "--json", "--catalogue", json});
    const JsonValue* sta15 = FindSize(listed, "IMI TA", "STA", "15");
    ASSERT_NE(sta15, nullptr);
    EXPECT_EQ((*sta15)["values"].text, "published");
    EXPECT_EQ((*sta15)["source"].text, kStaSource);

    // Data that says nothing about its values imports without the remark.
    WriteTextFile(data, "manufacturer,type,size,position,kv\nMine,V,15,1,0.50\n");
    EXPECT_EQ(RunCli({"import", data, "-o", packed}).err, "");
}

// Returns a complete project with one valve. catalogue is inserted as raw JSON, so the caller
// passes null or a string with its own quotes. The other arguments are put between quotes here
// without escaping, so they must hold no quotes or backslashes.
std::string OneValveProject(const std::string& catalogue, const std::string& maker,
                            const std::string& type, const std::string& size) {
    // At density 1000 the design of 200 l/h at 10 kPa asks for a Kv of about 0.2 / sqrt(0.1) =
    // 0.63. Setting 2 lies between the points 1 and 3 of the test's own table.
    return "{\"format\": \"quentorix-project\", \"version\": 1, \"name\": \"P\", \"site\": \"\", "
           "\"engineer\": \"\", \"date\": \"\", \"catalogue\": " +
           catalogue +
           ", \"density\": 1000, \"tolerance_percent\": {\"low\": -10, \"high\": 10}, "
           "\"valves\": [{\"tag\": \"V-1\", \"location\": \"\", \"manufacturer\": \"" +
           maker + "\", \"type\": \"" + type + "\", \"size\": \"" + size +
           "\", \"design_flow_lh\": 200, \"design_dp_kpa\": 10, \"setting\": 2, "
           "\"measured_dp_kpa\": 8, \"note\": \"\"}]}\n";
}

// The commissioning report names each valve's data in every format, and warns at its top
// when the values are illustrative or given; "published" names the shipped library.
TEST(CliProvenance, ReportNamesEveryValvesData) {
    TempFolder dir;
    // Has to sit beside p.json, as the project names it without a folder. The source stands at the
    // first point alone, yet the report gives it for the valve.
    WriteTextFile(dir.Path() + "/mine.csv",
                  "manufacturer,type,size,position,kv,source\nMine,V,15,1,0.5,sheet V\n"
                  "Mine,V,15,3,1.5,\n");
    // The text report must open with this for the rows marked warns.
    const std::string warning =
        "Valve data: built-in catalogue (illustrative values; check every value against the data "
        "sheet)\n";
    const struct {
        const char* name;
        std::string project;
        const char* values;
        const char* source;  // null: none
        bool warns;
        const char* dataLine;
    } cases[] = {
        {"built-in", OneValveProject("null", "TA", "STAD", "15"), "given", nullptr, true,
         "Valve data of every valve: built-in catalogue (given values, not checked against a "
         "data sheet; check every value against the data sheet)\n"},
        {"published", OneValveProject("\"published\"", "IMI TA", "STA", "15"), "published",
         kStaSource, false,
         "Valve data of every valve: published: IMI TA 'STA Double regulating valve' data "
         "sheet (UK) Kv values table <https://fr.scribd.com/document/224730687/STA-UK-low>\n"},
        {"own", OneValveProject("\"mine.csv\"", "Mine", "V", "15"), "own", "sheet V", false,
         "Valve data of every valve: own data: sheet V\n"},
    };
    for (const auto& c : cases) {
        const std::string file = dir.Path() + "/p.json";
        WriteTextFile(file, c.project);
        const JsonValue rows = Json({"report", file, "--format", "json"});
        ASSERT_EQ(rows.items.size(), 1u) << c.name;
        EXPECT_EQ(rows[0]["values"].text, c.values) << c.name;
        if (c.source == nullptr) {
            EXPECT_EQ(rows[0]["source"].kind, JsonValue::Kind::Null) << c.name;
        } else {
            EXPECT_EQ(rows[0]["source"].text, c.source) << c.name;
        }
        // The sources used here hold no comma or double quote, so they appear unquoted in the CSV
        // and can be joined in as they are.
        const std::string csv = RunCli({"report", file, "--format", "csv"}).out;
        // The commissioning fields follow the data's, the readings count first.
        EXPECT_NE(csv.find(std::string(",") + c.values + "," + (c.source ? c.source : "") + ",1,"),
                  std::string::npos)
            << c.name << "\n"
            << csv;
        const std::string text = RunCli({"report", file}).out;
        // Comparing two bools tests both directions: the warning must open the report for built-in
        // data and must not for the other two.
        EXPECT_EQ(text.rfind(warning, 0) == 0, c.warns) << c.name << "\n" << text;
        EXPECT_NE(text.find(c.dataLine), std::string::npos) << c.name << "\n" << text;
    }
}

}  // namespace
