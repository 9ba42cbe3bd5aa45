#include <gtest/gtest.h>

#include "cli_runner.h"

namespace {

// Every command and the tool itself answer --help on stdout with status 0.
TEST(CliTool, HelpForTheToolAndEveryCommand) {
    const std::vector<std::vector<std::string>> calls = {
        {"--help"},
        {"list", "--help"},
        {"kv", "--help"},
        {"table", "--help"},
        {"kv", "TA", "STAD", "--help"},
    };
    for (const auto& call : calls) {
        const CliRun run = RunCli(call);
        EXPECT_EQ(run.status, 0) << call.front();
        EXPECT_EQ(run.out.rfind("Usage: quentorix-cli", 0), 0u) << run.out;
        EXPECT_EQ(run.err, "");
    }
    EXPECT_NE(RunCli({"--help"}).out.find("  table "), std::string::npos);
    EXPECT_NE(RunCli({"table", "--help"}).out.find("--format"), std::string::npos);
}

TEST(CliTool, Version) {
    const CliRun run = RunCli({"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "quentorix-cli " QX_EXPECTED_VERSION "\n");
}

// Help and version that cannot be written are a failure, not a success with nothing printed.
TEST(CliTool, HelpAndVersionOnAFullDiskFail) {
    const std::vector<std::vector<std::string>> calls = {
        {"--help"}, {"--version"}, {"table", "--help"}, {"help", "kv"}};
    for (const auto& call : calls) {
        const CliRun run = RunCli(call, "/dev/full");
        EXPECT_EQ(run.status, 1) << call.front();
        EXPECT_NE(run.err.find("cannot write to standard output"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
}

struct UsageCase {
    std::vector<std::string> arguments;
    const char* message;  // the stderr line, or its start when it does not end in a newline
};

// Usage errors: status 2, nothing on stdout, one line on stderr saying what and with what.
TEST(CliTool, UsageErrorsAreOneLineWithStatus2) {
    const UsageCase cases[] = {
        {{}, "quentorix-cli: no command given; try 'quentorix-cli --help'\n"},
        {{"lst"}, "quentorix-cli: unknown command \"lst\"; commands: list, kv, table"},
        {{"list", "--jsn"}, "quentorix-cli: list: unknown option --jsn\n"},
        {{"list", "extra"}, "quentorix-cli: list: unexpected argument \"extra\"\n"},
        {{"list", "--json", "--json"}, "quentorix-cli: list: option --json given twice\n"},
        {{"list", "--json=yes"}, "quentorix-cli: list: option --json takes no value\n"},
        {{"table", "TA", "STAD", "15", "--step"},
         "quentorix-cli: table: option --step needs a value\n"},
        {{"kv", "TA", "STAD"},
         "quentorix-cli: kv: a size is needed: MANUFACTURER TYPE SIZE or --index M,T,S\n"},
        {{"kv", "TA", "STAD", "15"}, "quentorix-cli: kv: no position given\n"},
    };
    for (const UsageCase& c : cases) {
        const CliRun run = RunCli(c.arguments);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
}

}  // namespace
