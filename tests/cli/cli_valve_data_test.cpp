/*
 * Runs the command line tool on catalogues that come from files instead of the built-in data, and
 * compares status, stdout and stderr with fixed text. Each test works in a TempFolder of its own
 * and passes the files there from one command to the next: pack or export writes one, import turns
 * data into a packed file, and list, kv or unpack read it back. Ok and Imported run the steps that
 * must succeed, while failing commands go through RunCli directly. Failure tests also list the
 * folder, so a half-written output file would be noticed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_runner.h"

namespace {

// QX_FIXTURES_DIR has to be a string literal supplied by the build, since it is joined with the
// file name at compile time.
const std::string kFixture = QX_FIXTURES_DIR "/own_valves.csv";

// For steps that must succeed without a word on stderr. The checks are EXPECTs, so a failing run
// is recorded and still returned, and the caller goes on with whatever output there is.
CliRun Ok(const std::vector<std::string>& arguments) {
    CliRun run = RunCli(arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return run;
}

// An import that worked: nothing on stdout, at most the remark that the packed file does not
// keep the data's values and source.
CliRun Imported(const std::vector<std::string>& arguments) {
    CliRun run = RunCli(arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.err.empty() || run.err.find("a packed file cannot hold") != std::string::npos)
        << run.err;
    return run;
}

// The same catalogue goes out as CSV and as JSON, is imported and packed again, and must end up
// where it started. The packed built-in is read once before the loop and is the reference for both
// formats.
TEST(CliValveData, BuiltInRoundTripsThroughCsvAndJson) {
    TempFolder dir;
    const std::string list = Ok({"list", "--json"}).out;
    Ok({"pack", dir.Path() + "/builtin.tsk"});
    const std::string packed = ReadFile(dir.Path() + "/builtin.tsk");
    for (const char* format : {"--csv", "--json"}) {
        // The third character tells the formats apart: "--csv"[2] is 'c' and "--json"[2] is 'j'.
        const std::string data = dir.Path() + (format[2] == 'c' ? "/b.csv" : "/b.json");
        const std::string tsk = dir.Path() + "/imported.tsk";
        Ok({"export", format, "-o", data});
        EXPECT_EQ(Imported({"import", data, "-o", tsk}).out, "");
        // The built-in listing cannot be compared as it is, because a packed file does not keep
        // everything the data holds; AsPackedReadsIt turns it into the text expected from one.
        EXPECT_EQ(Ok({"unpack", tsk, "--json"}).out, AsPackedReadsIt(list)) << format;
        // Shared by content, the imported catalogue packs to the very bytes of the built-in.
        EXPECT_EQ(ReadFile(tsk), packed) << format;
    }
    EXPECT_EQ(Ok({"export", "--from", dir.Path() + "/builtin.tsk"}).out,
              AsPackedReadsIt(Ok({"export"}).out));
    // Without a file in between nothing is lost, so here the two outputs must be equal as they
    // stand.
    EXPECT_EQ(Ok({"export", "--json"}).out, list);
}

TEST(CliValveData, HandTypedSizesGiveTheValuesTyped) {
    TempFolder dir;
    const std::string tsk = dir.Path() + "/own.tsk";
    Imported({"import", kFixture, "-o", tsk});
    EXPECT_EQ(Ok({"list", "--catalogue", tsk}).out,
              "TA\n  STAD\n    DN15 (5 points, kvFormat 4, own)\n"
              "Heimeier\n  Hydrocontrol VTR\n    DN20 (5 points, kvFormat 3, own)\n"
              "Comap\n  750 A->B\n    DN25 (4 points, kvFormat 3, own)\n");
    // The CSV file and the file packed from it must answer alike. The digits follow the size's
    // kvFormat: DN15 of STAD has 4 and prints 0.365, DN25 of Comap has 3 and prints 3.25.
    for (const std::string& catalogue : {kFixture, tsk}) {
        EXPECT_EQ(Ok({"kv", "--catalogue", catalogue, "TA", "STAD", "15", "0.5", "2", "4"}).out,
                  "0.5\t0.127\n2\t0.365\n4\t1.360\n");
        EXPECT_EQ(Ok({"kv", "--catalogue", catalogue, "Comap", "750 A->B", "DN25", "2", "4"}).out,
                  "2\t3.25\n4\t8.00\n");
        // Before the command's name as well as after it.
        EXPECT_EQ(Ok({"--catalogue", catalogue, "kv", "TA", "STAD", "15", "0.5"}).out,
                  "0.5\t0.127\n");
    }
    // Indices count from 0 in the order of the listing above, so 1,0,0 is Heimeier, Hydrocontrol
    // VTR, DN20.
    EXPECT_EQ(Ok({"table", "--catalogue", kFixture, "--index", "1,0,0", "--format", "csv"}).out,
              "position,kv,table_point\n1,0.41,1\n2,0.98,1\n3,1.80,1\n4,2.95,1\n5,3.90,1\n");
    // The export keeps the source typed beside the values.
    EXPECT_NE(Ok({"export", "--catalogue", kFixture})
                  .out.find("TA,STAD,STAD,15,0.5,0.127,4,own,\"sheet STAD, 2019\"\n"),
              std::string::npos);
}

TEST(CliValveData, HandTypedSizesDraw) {
    // The chart command is optional in a build. Asking for its help shows whether it is there
    // without drawing anything.
    if (RunCli({"chart", "--help"}).status != 0) {
        GTEST_SKIP() << "the tool was built without the chart";
    }
    TempFolder dir;
    const std::string png = dir.Path() + "/x.png";
    Ok({"chart", "--catalogue", kFixture, "Heimeier", "Hydrocontrol VTR", "20", "-o", png});
    // A PNG file starts with the byte 0x89 and then the letters PNG, hence the offset of 1.
    EXPECT_EQ(ReadFile(png).substr(1, 3), "PNG");
}

TEST(CliValveData, BrokenFilesEndTheCommandWithTheirLine) {
    TempFolder dir;
    const std::string bad = dir.Path() + "/bad.csv";
    WriteTextFile(bad, "manufacturer,type,size,position,kv\nA,T,15,2,1\nA,T,15,1,1\n");
    const std::string reason =
        bad +
        ":3: position 1 of A T DN15 is below the one before it, 2 on line 2 (positions "
        "ascend within a size)\n";
    // However a command comes to read the file, the reason stays the same and only the command's
    // name in front changes. The last case is a file that does not exist, which must give the
    // system's own reason.
    struct Case {
        std::vector<std::string> arguments;
        std::string err;
    } cases[] = {
        {{"import", bad, "-o", dir.Path() + "/x.tsk"}, "quentorix-cli: import: " + reason},
        {{"kv", "--catalogue", bad, "A", "T", "15", "1"}, "quentorix-cli: kv: " + reason},
        {{"list", "--catalogue", bad}, "quentorix-cli: list: " + reason},
        {{"pack", dir.Path() + "/x.tsk", "--catalogue", bad}, "quentorix-cli: pack: " + reason},
        {{"export", "--from", bad}, "quentorix-cli: export: " + reason},
        {{"list", "--catalogue", dir.Path() + "/bad.csv.tsk"},
         "quentorix-cli: list: " + dir.Path() +
             "/bad.csv.tsk: cannot open the file: No such file or directory\n"},
    };
    for (const Case& c : cases) {
        const CliRun run = RunCli(c.arguments);
        EXPECT_EQ(run.status, 1) << c.arguments[0];
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
    // The import and pack cases both name x.tsk as output, and neither may leave it behind.
    EXPECT_EQ(dir.FileNames(), std::vector<std::string>{"bad.csv"});
    EXPECT_EQ(RunCli({"import", bad, "--catalogue", bad}).status, 2);
    EXPECT_EQ(RunCli({"import", bad}).err,
              "quentorix-cli: import: option -o FILE.TSK is required\n");
}

TEST(CliValveData, CatalogueTooBigForThePackedFileSaysWhatItNeeds) {
    TempFolder dir;
    // 200 sizes of 100 distinct points each: far beyond 32,768 bytes of chunks.
    std::string text = "manufacturer,type,size,position,kv\n";
    // Positions ascend within a size and no kv value repeats: size 3 has 12.9 with kv 309 at p = 9
    // and 13.0 with kv 310 at p = 10. Repeated tables could be shared in the packed file and take
    // less room.
    for (int s = 0; s < 200; ++s) {
        for (int p = 0; p < 100; ++p) {
            text += "A,T," + std::to_string(s) + "," + std::to_string(p + s) + "." +
                    std::to_string(p % 10) + "," + std::to_string(s * 100 + p) + "\n";
        }
    }
    const std::string data = dir.Path() + "/big.csv";
    WriteTextFile(data, text);
    const CliRun run = RunCli({"import", data, "-o", dir.Path() + "/big.tsk"});
    EXPECT_EQ(run.status, 1);
    // Only the start and the end of the message are checked, so the exact number of bytes needed
    // may change with the packing.
    EXPECT_EQ(
        run.err.rfind("quentorix-cli: import: " + dir.Path() + "/big.tsk: the catalogue needs ", 0),
        0u)
        << run.err;
    EXPECT_NE(run.err.find(" bytes of packed data; a packed catalogue file holds at most 32768\n"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(dir.FileNames(), std::vector<std::string>{"big.csv"});
}

// An import that fails, for whatever reason, leaves the packed file it was to replace byte for
// byte as it was, and nothing beside it.
TEST(CliValveData, AFailedImportKeepsTheGoodFile) {
    TempFolder dir;
    const std::string good = dir.Path() + "/good.TSK";
    // An ASSERT, since without a good file to begin with the comparisons below would prove
    // nothing.
    ASSERT_EQ(RunCli({"pack", good}).status, 0);
    const std::string before = ReadFile(good);
    std::string manySizes = "manufacturer,type,size,position,kv\n";
    // 65536 rows are one more than the limit of 65535. The three name parts work like digits in
    // base 255, so no size occurs twice: row 65024 is M0,T254,254 and row 65025 is M1,T0,0.
    for (int i = 0; i < 65536; ++i) {
        manySizes += "M" + std::to_string(i / 65025) + ",T" + std::to_string(i / 255 % 255) + "," +
                     std::to_string(i % 255) + ",1,1\n";
    }
    std::string tooBig = "manufacturer,type,size,position,kv\n";
    for (int s = 0; s < 200; ++s) {
        for (int p = 0; p < 100; ++p) {
            tooBig += "A,T," + std::to_string(s) + "," + std::to_string(p + s) + "." +
                      std::to_string(p % 10) + "," + std::to_string(s * 100 + p) + "\n";
        }
    }
    // The three inputs are refused for different reasons: the number of sizes, the amount of
    // packed data, and a line that cannot be read at all.
    const struct {
        const char* what;
        std::string data;
        const char* reason;  // part of the message
    } cases[] = {
        {"more sizes than a packed file holds", manySizes,
         "more than 65535 sizes, which a packed catalogue file cannot hold"},
        {"more data than 32 kB", tooBig, "a packed catalogue file holds at most 32768"},
        {"a broken line", "manufacturer,type,size,position,kv\nA,T,15,x,1\n",
         "position \"x\" is not a decimal number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case overwrites the same data file, so the folder must hold exactly these two names
        // after every round.
        const std::string data = dir.Path() + "/data.csv";
        WriteTextFile(data, c.data);
        const CliRun run = RunCli({"import", data, "-o", good});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        EXPECT_EQ(ReadFile(good), before);
        EXPECT_EQ(dir.FileNames(), (std::vector<std::string>{"data.csv", "good.TSK"}));
    }
}

}  // namespace
