/*
 * Runs the kv command through RunCli and compares exit status, stdout and stderr with literal
 * expectations. A good call gives status 0 and one line per position, the position and its Kv
 * parted by a tab; a refused one gives status 2 and a message on stderr. Most tests walk a local
 * table of cases, so a new case is usually one more row. The digits of --exact are instead
 * compared with GetKv called directly on the built-in catalogue.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "cli_runner.h"
#include "core/kv_eval.h"

using core::BuiltInCatalogue;
using core::GetKv;
using core::kHalfWindow;
using core::ValveSize;

namespace {

// The arguments follow the word kv, which the loop puts in front. The expected output is the whole
// of stdout, with positions in the order and spelling given.
struct KvCase {
    std::vector<std::string> arguments;
    const char* out;
};

// Worked values: exact at table points, interpolated and extrapolated between them, printed
// with the size's Kv decimals.
TEST(CliKv, PrintsKvWithTheSizesDecimals) {
    // The first three rows reach one size by bare name, by DN name and by index, so the three must
    // agree. At 4.1 the parabola described below gives 3 + 1.54 - 0.264 = 4.276, printed as 4.28.
    // The 2.2 at both 0 and 12.5 comes from a size with a single table point.
    const KvCase cases[] = {
        {{"TA", "STAD", "15", "1.5"}, "1.5\t0.53\n"},
        {{"TA", "STAD", "DN15", "1.5"}, "1.5\t0.53\n"},
        {{"--index", "0,0,2", "1.5"}, "1.5\t0.53\n"},
        {{"TA", "STAD", "15", "0.5", "0.75", "1.25", "2.25", "4"},
         "0.5\t0.21\n0.75\t0.32\n1.25\t0.42\n2.25\t1.43\n4\t4.20\n"},
        {{"TA", "STAD", "15", "4.1", "0.4", "--extrapolate"}, "4.1\t4.28\n0.4\t0.17\n"},
        // The parabola through 3.0, 3.5 and 4.0 (3.00, 3.70, 4.20) gives 3 + 7 - 9 at 8.
        {{"TA", "STAD", "15", "8", "--extrapolate"}, "8\t1.00\n"},
        {{"Hattersley", "1700", "50", "2.5"}, "2.5\t4.212\n"},
        {{"Hattersley", "737NEW", "200", "3.75"}, "3.75\t206.61\n"},
        {{"Heimeier", "Strato A", "10", "0"}, "0\t2.2\n"},
        {{"Heimeier", "Strato A", "10", "12.5", "--extrapolate"}, "12.5\t2.2\n"},
        {{"TA", "STAD", "15", "1.5", "--exact"}, "1.5\t0.53000000000000003\n"},
    };
    for (const KvCase& c : cases) {
        const CliRun run = RunCli([&] {
            std::vector<std::string> arguments{"kv"};
            arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
            return arguments;
        }());
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, "");
    }
}

// --exact prints the evaluation's double unrounded, so a script can compare it bit for bit.
TEST(CliKv, ExactGivesEveryDigitOfTheEvaluation) {
    // Must be the size that the arguments below select: the third size of the first type, the one
    // --index 0,0,2 reaches above.
    const ValveSize* stad15 = &BuiltInCatalogue.manufacturers[0].types[0].sizes[2];
    for (const char* position : {"0.75", "2.25", "4.1"}) {
        const CliRun run = RunCli({"kv", "TA", "STAD", "15", position, "--exact", "--extrapolate"});
        ASSERT_EQ(run.status, 0) << run.err;
        char expected[64];
        // Seventeen significant digits identify a double. Unlike 0.75 and 2.25, 4.1 has no exact
        // float, so the command must round the position to the same float as strtof to match.
        std::snprintf(expected, sizeof expected, "%s\t%.17g\n", position,
                      GetKv(stad15, std::strtof(position, nullptr), kHalfWindow));
        EXPECT_EQ(run.out, expected);
    }
}

// The soft hyphen of a type name may be typed as U+00AD or written "->".
TEST(CliKv, TypeWithArrowByEitherSpelling) {
    // The second literal is split before B because B is a hexadecimal digit and would be read as
    // part of the escape.
    for (const char* type : {"750 A->B",
                             "750 A\xC2\xAD"
                             "B"}) {
        const CliRun run = RunCli({"kv", "Comap", type, "10", "5"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out.rfind("5\t", 0), 0u) << run.out;
    }
}

// A named array because the refusal test recognises it by address and then puts the position in
// front.
constexpr char kBeyondPositive[] =
    "lies where the characteristic of TA STAD DN15, extrapolated beyond its table (0.5 to "
    "4.0), leaves the positive range";

struct RefusedCase {
    const char* position;
    bool extrapolate;
    const char* message;
};

// A position GetKv must not see, or one outside the table without --extrapolate, is a usage
// error naming the position; nothing is printed, not even for the valid positions before it.
TEST(CliKv, RefusesPositionsItCannotEvaluate) {
    // Overflowing input still gets a fitting reason: -1e999 is negative and 1e999 is at or above
    // 65536, while the spelled inf and -inf are infinite. 65535.999 is refused because its nearest
    // float is 65536; floats just below that are 1/256 apart.
    const RefusedCase cases[] = {
        {"-1", true, "position \"-1\" is negative"},
        {"-0.001", true, "position \"-0.001\" is negative"},
        {"-1e999", true, "position \"-1e999\" is negative"},
        {"nan", true, "position \"nan\" is not a number"},
        {"inf", true, "position \"inf\" is infinite"},
        {"-inf", true, "position \"-inf\" is infinite"},
        {"65536", true, "position \"65536\" is at or above 65536"},
        {"65535.999", true, "position \"65535.999\" is at or above 65536"},
        {"1e999", true, "position \"1e999\" is at or above 65536"},
        {"1.5x", true, "position \"1.5x\" is not a number"},
        {"1,5", true, "position \"1,5\" is not a number"},
        {"+1.5", true, "position \"+1.5\" is not a number"},
        {"0x10", true, "position \"0x10\" is not a number"},
        {"", true, "position \"\" is not a number"},
        // That parabola falls through zero at 8.39: -5.40 at 10, far below at 65535.
        {"8.4", true, kBeyondPositive},
        {"10", true, kBeyondPositive},
        {"65535", true, kBeyondPositive},
        {"0.4", false,
         "position 0.4 is outside the table of TA STAD DN15, 0.5 to 4.0 (use "
         "--extrapolate)"},
        {"4.01", false,
         "position 4.01 is outside the table of TA STAD DN15, 0.5 to 4.0 (use "
         "--extrapolate)"},
    };
    for (const RefusedCase& c : cases) {
        // The valid 1.5 comes first, so a command that printed while it parsed would leave a line
        // on stdout and fail.
        std::vector<std::string> arguments{"kv", "TA", "STAD", "15", "1.5", c.position};
        if (c.extrapolate) {
            arguments.push_back("--extrapolate");
        }
        const CliRun run = RunCli(arguments);
        EXPECT_EQ(run.status, 2) << c.position;
        EXPECT_EQ(run.out, "") << c.position;
        // Compares addresses, not text. A row holding its own copy of the wording would not get
        // the position prefix.
        const std::string message = c.message == kBeyondPositive
                                        ? "position " + std::string(c.position) + " " + c.message
                                        : std::string(c.message);
        EXPECT_EQ(run.err, "quentorix-cli: kv: " + message + "\n");
    }
}

// Names are matched exactly; a miss lists what there is at that level.
TEST(CliKv, UnknownNamesListTheCandidates) {
    // start is a prefix, since the candidate list runs on. Case matters at each level: dn15 is
    // refused although DN15 and 15 both work.
    const struct {
        std::vector<std::string> size;
        const char* start;
    } cases[] = {
        {{"Foo", "STAD", "15"}, "unknown manufacturer \"Foo\"; candidates: TA, Oventrop, "},
        {{"ta", "STAD", "15"}, "unknown manufacturer \"ta\"; candidates: TA, Oventrop, "},
        {{"TA", "stad", "15"}, "unknown type of TA \"stad\"; candidates: STAD, STA-DR, STAF, "},
        {{"TA", "STAD", "DN99"},
         "unknown size of TA STAD \"DN99\"; candidates: DN10, DN10/09, DN15, DN15/14, "},
        {{"TA", "STAD", "dn15"}, "unknown size of TA STAD \"dn15\"; candidates: DN10, "},
        {{"Comap", "750 A-B", "10"}, "unknown type of Comap \"750 A-B\"; candidates: 750 A->B, "},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments{"kv"};
        arguments.insert(arguments.end(), c.size.begin(), c.size.end());
        arguments.push_back("1.5");
        const CliRun run = RunCli(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err.rfind(std::string("quentorix-cli: kv: ") + c.start, 0), 0u) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
}

TEST(CliKv, RefusesABadIndex) {
    // Too few parts, then an index one past the end at each level (17 manufacturers, 6 types, 9
    // sizes), then text and a negative number.
    for (const char* index : {"0,0", "17,0,0", "0,6,0", "0,0,9", "a,b,c", "-1,0,0"}) {
        const CliRun run = RunCli({"kv", "--index", index, "1.5"});
        EXPECT_EQ(run.status, 2) << index;
        EXPECT_NE(run.err.find("--index"), std::string::npos) << run.err;
    }
}

}  // namespace
