#include <gtest/gtest.h>

#include <filesystem>

#include "cli_runner.h"

namespace {

// The tool writes the very bytes of the desktop Copy command: the golden SYLK text of TA STAD
// 10 at the table points.
TEST(CliSylk, MatchesTheGoldenFile) {
    const std::string golden = std::string(QX_FIXTURES_DIR) + "/stad10.slk";
    if (!std::filesystem::exists(golden)) {
        GTEST_SKIP() << "no golden file " << golden;
    }
    const CliRun run = RunCli({"table", "TA", "STAD", "10", "--format", "sylk"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, ReadFile(golden));
}

TEST(CliSylk, IsTheCopyCommandsText) {
    const CliRun run = RunCli({"table", "--index", "0,0,0", "--format", "sylk"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.size(), 635u);
    EXPECT_EQ(run.out.rfind("ID;PQuentorix\r\nP;PGeneral\r\nP;P0.0\r\nP;P0.00\r\n", 0), 0u);
    EXPECT_NE(run.out.find("\r\nF;P3;FF1G;Y6;X1\r\nC;K1.000000\r\nF;P4;FF2G;X2\r\nC;K0.090000\r\n"),
              std::string::npos);
    EXPECT_EQ(run.out.substr(run.out.size() - 3), "E\r\n");
}

// The step reaches the document, and a name with a soft hyphen is written as the catalogue
// holds it in code page 1252, with the arrow.
TEST(CliSylk, FollowsTheStepAndKeepsTheBytesOfNames) {
    const CliRun stepped =
        RunCli({"table", "TA", "STAD", "10", "--format", "sylk", "--step", "0.1"});
    ASSERT_EQ(stepped.status, 0) << stepped.err;
    EXPECT_NE(stepped.out.find("\r\nB;Y36;X2\r\n"), std::string::npos);

    const CliRun comap = RunCli({"table", "Comap", "750 A->B", "10", "--format", "sylk"});
    ASSERT_EQ(comap.status, 0) << comap.err;
    EXPECT_NE(comap.out.find("\r\nC;Y2;X1;K\"750 A->B\"\r\n"), std::string::npos);

    const CliRun stabiflo = RunCli({"table", "--index", "11,0,0", "--format", "sylk"});
    ASSERT_EQ(stabiflo.status, 0) << stabiflo.err;
    EXPECT_NE(stabiflo.out.find("\r\nC;Y2;X1;K\"taraud\xE9\"\r\n"), std::string::npos);
}

TEST(CliSylk, OutputFileHoldsTheSameBytes) {
    TempFolder folder;
    const std::string path = folder.Path() + "/stad10.slk";
    const CliRun run = RunCli({"table", "TA", "STAD", "10", "--format", "sylk", "-o", path});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadFile(path), RunCli({"table", "TA", "STAD", "10", "--format", "sylk"}).out);
    EXPECT_EQ(folder.FileNames(), std::vector<std::string>{"stad10.slk"});
}

}  // namespace
