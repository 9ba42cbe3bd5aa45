/*
 * Checks the table command from the outside: its text and CSV output, its refusals and how it
 * treats output files. Each test runs the CLI with RunCli and compares exit status, stdout and
 * stderr; Lines and Column cut CSV output into cells for that. Status 2 is expected for arguments
 * the command refuses and 1 for an output file it cannot write. The expected figures belong to the
 * built-in valves named in the arguments, so a change to their data changes these tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "cli_runner.h"

namespace {

// A final newline adds no empty last line, while empty lines in between are kept, so the size is
// the number of lines printed.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Takes the cells of one column, counted from 0, and leaves out the header line. Reading cell
// after cell into the same string leaves the wanted one: column 2 of "1.5,0.53,1" gives "1".
// Quoted cells are not understood, which the three plain columns do not need.
std::vector<std::string> Column(const std::vector<std::string>& csvLines, int column) {
    std::vector<std::string> cells;
    for (std::size_t i = 1; i < csvLines.size(); ++i) {
        std::istringstream in(csvLines[i]);
        std::string cell;
        for (int c = 0; c <= column; ++c) {
            std::getline(in, cell, ',');
        }
        cells.push_back(cell);
    }
    return cells;
}

// The whole output is compared, so blanks and the empty line count too. The size is given as 15
// and shown as DN15.
TEST(CliTable, TextLooksLikeTheDesktopTable) {
    const CliRun run = RunCli({"table", "TA", "STAD", "15"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "TA\n"
              "STAD\n"
              "DN15\n"
              "\n"
              "Pos   Kv\n"
              "  0.5    0.21\n"
              "  1.0    0.38\n"
              "  1.5    0.53\n"
              "  2.0    1.05\n"
              "  2.5    1.90\n"
              "  3.0    3.00\n"
              "  3.5    3.70\n"
              "  4.0    4.20\n");
}

TEST(CliTable, TextShowsTheTypeWithItsArrow) {
    const CliRun run = RunCli({"table", "Comap", "750 A->B", "DN10"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind("Comap\n750 A->B\nDN10\n\nPos   Kv\n", 0), 0u) << run.out;
    // Five lines stand above the rows: maker, type, size, an empty line and the column heads. 36
    // positions follow.
    EXPECT_EQ(Lines(run.out).size(), 5u + 36u);
}

// rows leaves out the header line, and tablePoints is the number of rows flagged "1". Positions
// are kept as strings because their decimals are part of the check.
struct CsvCase {
    std::vector<std::string> arguments;
    std::size_t rows;
    std::size_t tablePoints;
    std::vector<std::string> firstPositions;
    std::string lastPosition;
};

// Rows and decimals follow the step: the table points alone, or the grid merged with them,
// positions with the decimals the step needs.
TEST(CliTable, CsvRowsAndPositionDecimalsFollowTheStep) {
    // The row counts follow from the range. STAD 15 runs from 0.5 to 4.0, so step 0.1 gives 3.5 /
    // 0.1 + 1 = 36 rows and step 0.01 gives 351. 1700 in size 50 runs from 2.25 to 9.00, so step
    // 0.05 gives 6.75 / 0.05 + 1 = 136. The 2920Z shows that the grid lies on multiples of the
    // step and not on the first position: 0.66 is followed by 0.70, and its two decimals apply to
    // all rows. A single table point stays a single row at any step.
    const CsvCase cases[] = {
        {{"TA", "STAD", "15"}, 8, 8, {"0.5", "1.0", "1.5"}, "4.0"},
        {{"TA", "STAD", "15", "--step", "0.1"}, 36, 8, {"0.5", "0.6", "0.7"}, "4.0"},
        {{"TA", "STAD", "15", "--step", "0.01"}, 351, 8, {"0.50", "0.51"}, "4.00"},
        {{"TA", "STAP", "20"}, 4, 4, {"1", "2", "3"}, "4"},
        {{"TA", "STAP", "20", "--step", "0.1"}, 31, 4, {"1.0", "1.1"}, "4.0"},
        {{"TA", "STAP", "20", "--step", "0.05"}, 61, 4, {"1.00", "1.05", "1.10"}, "4.00"},
        {{"TA", "STAP", "20", "--step", "0.02"}, 151, 4, {"1.00", "1.02"}, "4.00"},
        {{"Econosto", "2920Z", "65", "--step", "0.1"},
         129,  // 0.66, the 127 tenths from 0.7 to 13.3, 13.33
         14,
         {"0.66", "0.70", "0.80", "0.90", "1.00", "1.10"},
         "13.33"},
        {{"Hattersley", "1700", "50", "--step", "0.05"}, 136, 8, {"2.25", "2.30", "2.35"}, "9.00"},
        {{"Heimeier", "Strato A", "10", "--step", "0.01"}, 1, 1, {"0.00"}, "0.00"},
    };
    for (const CsvCase& c : cases) {
        std::vector<std::string> arguments{"table", "--format", "csv"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const CliRun run = RunCli(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<std::string> lines = Lines(run.out);
        // The extra line is the header. A wrong count ends the test here, before the rows are
        // indexed below.
        ASSERT_EQ(lines.size(), c.rows + 1) << c.arguments[1];
        EXPECT_EQ(lines.front(), "position,kv,table_point");
        const std::vector<std::string> positions = Column(lines, 0);
        for (std::size_t i = 0; i < c.firstPositions.size(); ++i) {
            EXPECT_EQ(positions[i], c.firstPositions[i]) << c.arguments[1] << " row " << i;
        }
        EXPECT_EQ(positions.back(), c.lastPosition);
        const std::vector<std::string> flags = Column(lines, 2);
        EXPECT_EQ(static_cast<std::size_t>(std::count(flags.begin(), flags.end(), "1")),
                  c.tablePoints);
        // The range begins and ends at a table point, so no grid row may lie outside it.
        EXPECT_EQ(flags.front(), "1");
        EXPECT_EQ(flags.back(), "1");
    }
}

// In a step mode a valve whose last Kv is below 100 shows three Kv decimals.
TEST(CliTable, CsvKvDecimalsFollowTheStep) {
    const CliRun table = RunCli({"table", "TA", "STAD", "15", "--format", "csv"});
    EXPECT_EQ(Lines(table.out)[3], "1.5,0.53,1");
    const CliRun stepped =
        RunCli({"table", "TA", "STAD", "15", "--format", "csv", "--step", "0.1"});
    const std::vector<std::string> lines = Lines(stepped.out);
    EXPECT_EQ(lines[1], "0.5,0.210,1");
    EXPECT_EQ(lines[11], "1.5,0.530,1");
    EXPECT_EQ(lines[2].substr(lines[2].size() - 2), ",0");
}

// Each case adds one bad part to a valve that is otherwise accepted, so the message can only come
// from that part. The messages are compared whole, with the lists of allowed values, and must be
// updated when a step or format is added.
TEST(CliTable, RefusesBadValues) {
    const struct {
        std::vector<std::string> options;
        const char* message;
    } cases[] = {
        {{"--step", "0.3"},
         "quentorix-cli: table: unknown step \"0.3\"; steps: table, 0.1, 0.05, 0.02, 0.01\n"},
        {{"--step", "10"},
         "quentorix-cli: table: unknown step \"10\"; steps: table, 0.1, 0.05, 0.02, 0.01\n"},
        {{"--format", "xml"},
         "quentorix-cli: table: unknown format \"xml\"; formats: text, csv, sylk\n"},
        {{"extra"}, "quentorix-cli: table: unexpected argument \"extra\"\n"},
        {{"-o", ""}, "quentorix-cli: table: option -o needs a file name\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments{"table", "TA", "STAD", "15"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const CliRun run = RunCli(arguments);
        EXPECT_EQ(run.status, 2);
        // Nothing may reach stdout on a refusal, so a script never takes half a table for a
        // result.
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.message);
    }
}

TEST(CliTable, OutputFileIsWholeAndNoTemporaryFileStays) {
    TempFolder folder;
    const std::string path = folder.Path() + "/stad15.csv";
    // The file exists beforehand, so the test also shows that the old contents are replaced and
    // not added to.
    WriteTextFile(path, "old contents\n");
    const CliRun run = RunCli({"table", "TA", "STAD", "15", "--format", "csv", "-o", path});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    // A second run without -o supplies the expected bytes, so the file and stdout must agree
    // exactly.
    EXPECT_EQ(ReadFile(path), RunCli({"table", "TA", "STAD", "15", "--format", "csv"}).out);
    EXPECT_EQ(folder.FileNames(), std::vector<std::string>{"stad15.csv"});
}

// A command that fails leaves an existing output file as it was and no file beside it.
TEST(CliTable, FailureLeavesNoFileAndKeepsTheOldOne) {
    TempFolder folder;
    const std::string missing = folder.Path() + "/no-such-folder/out.csv";
    const CliRun run = RunCli({"table", "TA", "STAD", "15", "--format", "csv", "-o", missing});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(folder.Path() + "/no-such-folder"), std::string::npos) << run.err;
    // The first newline must be the last character, which makes the message a single line. An
    // empty message would pass this comparison too, as npos equals 0 - 1; the check for the folder
    // name above rules that out.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1);
    EXPECT_TRUE(folder.FileNames().empty());

    const std::string existing = folder.Path() + "/out.csv";
    WriteTextFile(existing, "keep me\n");
    // Size 99 is refused as an argument, hence status 2, and the file named by -o must not have
    // been touched by then.
    const CliRun refused = RunCli({"table", "TA", "STAD", "99", "-o", existing});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(ReadFile(existing), "keep me\n");

    // Here the output path is the folder itself, which cannot be written as a file. Only out.csv
    // from the step before may be left in it.
    const CliRun toFolder = RunCli({"table", "TA", "STAD", "15", "-o", folder.Path()});
    EXPECT_EQ(toFolder.status, 1);
    EXPECT_EQ(folder.FileNames(), std::vector<std::string>{"out.csv"});
}

}  // namespace
