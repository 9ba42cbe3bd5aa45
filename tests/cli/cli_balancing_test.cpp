/*
 * Runs the flow, dp, setting and select commands through RunCli and compares exit status, stdout
 * and stderr with what is expected. Text answers are compared literally; JSON answers go through
 * ParseOut into a tree, where Names fixes the fields and their order and Number reads values back
 * for exact comparison with the core functions. The expected numbers come from the same built-in
 * catalogue the tool reports using, so changed valve data shows up first in the literal texts. One
 * test runs its commands on several threads and checks the results only after joining them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "cli_runner.h"
#include "core/flow.h"
#include "core/kv_eval.h"
#include "core/number_format.h"
#include "core/setting_solver.h"
#include "json_value.h"
#include "tests/support/builtin_lookup.h"

namespace {

struct TextCase {
    std::vector<std::string> arguments;
    // The whole of stdout, so spacing, line order and the closing data line are all part of the
    // check.
    const char* out;
};

// What a person reads: rounded flows and pressure drops, Kv with the size's decimals and Cv
// beside it, settings to the handwheel.
TEST(CliBalancing, TextForPeople) {
    // In the first case 1.90 * sqrt(0.1 bar) is 0.6008 m3/h, printed as 600.8 l/h. With US units
    // the bare 1.45 is read as psi, about 9.997 kPa, and the flow becomes 2.645 gpm. Results come
    // from the unrounded Kv: in the dp case the printed 1.35 would give 7.111 kPa, while the 7.129
    // shown belongs to a Kv near 1.348. The last case needs 3 / sqrt(0.1) = 9.49, more than the
    // size's 4.20, so it prints a reason in place of a setting.
    const TextCase cases[] = {
        {{"flow", "TA", "STAD", "15", "--setting", "2.5", "--dp", "10"},
         "TA STAD DN15\n"
         "setting  2.5\n"
         "Kv       1.90 (Cv 2.20)\n"
         "\xCE\x94p       10.00 kPa\n"
         "density  1000 kg/m\xC2\xB3\n"
         "flow     600.8 l/h\n"
         "data     built-in catalogue (given values, not checked against a data sheet; check every "
         "value against the data sheet)\n"},
        {{"flow", "--index", "0,0,2", "--setting=2.5", "--dp", "1.45", "--units", "us"},
         "TA STAD DN15\n"
         "setting  2.5\n"
         "Kv       1.90 (Cv 2.20)\n"
         "\xCE\x94p       1.450 psi\n"
         "density  1000 kg/m\xC2\xB3\n"
         "flow     2.645 gpm\n"
         "data     built-in catalogue (given values, not checked against a data sheet; check every "
         "value against the data sheet)\n"},
        {{"dp", "TA", "STAD", "DN15", "--setting", "2.2", "--flow", "0.36m3/h"},
         "TA STAD DN15\n"
         "setting  2.2\n"
         "Kv       1.35 (Cv 1.56)\n"
         "flow     360.0 l/h\n"
         "density  1000 kg/m\xC2\xB3\n"
         "\xCE\x94p       7.129 kPa\n"
         "data     built-in catalogue (given values, not checked against a data sheet; check every "
         "value against the data sheet)\n"},
        {{"setting", "TA", "STAD", "15", "--flow", "360", "--dp", "10kPa"},
         "TA STAD DN15\n"
         "design flow  360.0 l/h\n"
         "\xCE\x94p           10.00 kPa\n"
         "density      1000 kg/m\xC2\xB3\n"
         "Kv required  1.14 (Cv 1.32)\n"
         "setting      2.06\n"
         "proposal     2.1\n"
         "Kv at 2.1    1.19 (Cv 1.38)\n"
         "flow at 2.1  377.0 l/h\n"
         "deviation    +4.7 %\n"
         "data         built-in catalogue (given values, not checked against a data sheet; check "
         "every value against the data sheet)\n"},
        {{"setting", "TA", "STAD", "15", "--flow", "3000", "--dp", "10"},
         "TA STAD DN15\n"
         "design flow  3000 l/h\n"
         "\xCE\x94p           10.00 kPa\n"
         "density      1000 kg/m\xC2\xB3\n"
         "Kv required  9.49 (Cv 10.97)\n"
         "no setting   Kv 9.49 is out of range: between its first and last setting the size "
         "gives Kv 0.21 to 4.20\n"
         "data         built-in catalogue (given values, not checked against a data sheet; check "
         "every value against the data sheet)\n"},
    };
    for (const TextCase& c : cases) {
        const CliRun run = RunCli(c.arguments);
        // This holds for the case without a setting too: finding none is an answer, not a failure.
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, "");
    }
}

// A falling characteristic lists every crossing; the first is the proposal.
TEST(CliBalancing, SettingListsEveryCrossing) {
    // 100 kPa is 1 bar, so at the default density the required Kv equals the flow in m3/h, 530.
    // The characteristic passes through that value twice.
    const CliRun run =
        RunCli({"setting", "ARI", "Astra", "250", "--flow", "530m3/h", "--dp", "100kPa"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Searching for both lines as one string also proves that the proposal follows directly after
    // the crossings and is the first of them, 9.80 rounded to 9.8.
    EXPECT_NE(run.out.find("settings     9.80, 10.93\nproposal     9.8\n"), std::string::npos)
        << run.out;
}

// Uses EXPECT because a googletest ASSERT returns without a value and so cannot stand in a
// function that returns one. After a parse failure the test goes on with whatever value holds, and
// the message carries the raw output.
JsonValue ParseOut(const CliRun& run) {
    JsonValue value;
    std::string error;
    EXPECT_TRUE(ParseJson(run.out, &value, &error)) << error << "\n" << run.out;
    return value;
}

// Keeps the order of the members, so comparing the result with a list catches a field that is
// added, missing or moved.
std::vector<std::string> Names(const JsonValue& object) {
    std::vector<std::string> names;
    for (const auto& member : object.members) {
        names.push_back(member.name);
    }
    return names;
}

// The kind check makes a null or a quoted number fail here. strtod gives the double nearest to the
// text, so callers can use EXPECT_EQ without a tolerance as long as the tool prints enough digits.
double Number(const JsonValue& value) {
    EXPECT_EQ(value.kind, JsonValue::Kind::Number) << value.text;
    return std::strtod(value.text.c_str(), nullptr);
}

// Scripts rely on exactly these fields, in l/h and kPa whatever --units says, each number the
// shortest decimal that reads back as the same double.
TEST(CliBalancing, JsonFieldsAndFixedUnits) {
    const core::ValveSize* stad15 = FindBuiltInSizeRecord("TA", "STAD", "15");
    ASSERT_NE(stad15, nullptr);
    // The expected Kv comes from the same core function at the same float position, so the
    // comparisons below allow no rounding at all.
    const double kv25 = core::GetKv(stad15, 2.5f, core::kHalfWindow);

    const JsonValue flow =
        ParseOut(RunCli({"flow", "TA", "STAD", "15", "--setting", "2.5", "--dp", "1.45", "--units",
                         "us", "--json", "--density", "1028.4"}));
    EXPECT_EQ(Names(flow),
              (std::vector<std::string>{"manufacturer", "type", "size", "values", "source",
                                        "density", "setting", "kv", "cv", "dp_kpa", "flow_lh"}));
    // Names and sizes are the catalogue's own texts: the JSON size is "15", without the DN that
    // the text output puts before it.
    EXPECT_EQ(flow["manufacturer"].text, "TA");
    EXPECT_EQ(flow["size"].text, "15");
    EXPECT_EQ(Number(flow["density"]), 1028.4);
    EXPECT_EQ(flow["setting"].text, "2.5");
    EXPECT_EQ(Number(flow["kv"]), kv25);
    EXPECT_EQ(Number(flow["cv"]), core::CvFromKv(kv25));
    // The input was 1.45 psi, yet the field holds about 9.9974 kPa: --units changes how a bare
    // number is read, not the unit of a JSON field.
    EXPECT_EQ(Number(flow["dp_kpa"]), 1.45 * 6.894757293168);
    // Uses the converted pressure and the given density, so ignoring either option would change
    // the flow.
    EXPECT_EQ(Number(flow["flow_lh"]), core::FlowFromKv(kv25, 1.45 * 6.894757293168, 1028.4));

    const JsonValue dp =
        ParseOut(RunCli({"dp", "TA", "STAD", "15", "--setting", "2.5", "--flow", "600", "--json"}));
    // Here the flow is the input and comes before the pressure drop, the reverse of the flow
    // command's order, and there is no cv field.
    EXPECT_EQ(Names(dp),
              (std::vector<std::string>{"manufacturer", "type", "size", "values", "source",
                                        "density", "setting", "kv", "flow_lh", "dp_kpa"}));
    // No density was given, so the expected value uses the default of 1000 kg/m3.
    EXPECT_EQ(Number(dp["dp_kpa"]), core::PressureDropFromFlow(kv25, 600.0, 1000.0));

    // Shared by the solved and the unsolved case below, which must have the same fields in the
    // same order.
    const std::vector<std::string> settingFields = {"manufacturer",
                                                    "type",
                                                    "size",
                                                    "values",
                                                    "source",
                                                    "density",
                                                    "flow_lh",
                                                    "dp_kpa",
                                                    "kv_required",
                                                    "cv_required",
                                                    "settings",
                                                    "proposal",
                                                    "proposal_rounded",
                                                    "kv_at_rounded",
                                                    "flow_lh_at_rounded",
                                                    "deviation_percent",
                                                    "reason"};
    const JsonValue setting =
        ParseOut(RunCli({"setting", "TA", "STAD", "15", "--flow", "360", "--dp", "10", "--json"}));
    EXPECT_EQ(Names(setting), settingFields);
    const core::SettingProposal p = core::ProposeSetting(stad15, 360.0, 10.0, 1000.0);
    EXPECT_EQ(Number(setting["kv_required"]), p.kvRequired);
    ASSERT_EQ(setting["settings"].items.size(), 1u);
    // Settings are floats, so strtof is needed: the shortest decimal of a float, read as a double,
    // is in general not the same value as the float widened to double.
    EXPECT_EQ(std::strtof(setting["settings"][0].text.c_str(), nullptr), p.proposal);
    EXPECT_EQ(std::strtof(setting["proposal"].text.c_str(), nullptr), p.proposal);
    // Compared as text, so that a float's tail such as 2.0999999 cannot pass for the rounded
    // setting.
    EXPECT_EQ(setting["proposal_rounded"].text, "2.1");
    EXPECT_EQ(Number(setting["kv_at_rounded"]), p.kvAtRounded);
    EXPECT_EQ(Number(setting["flow_lh_at_rounded"]), p.flowLhAtRounded);
    EXPECT_EQ(Number(setting["deviation_percent"]), p.deviationPercent);
    EXPECT_EQ(setting["reason"].kind, JsonValue::Kind::Null);

    // No setting: the same fields, absent values null, and the reason.
    const JsonValue none = ParseOut(
        RunCli({"setting", "Hattersley", "5000", "65", "--flow", "300", "--dp", "10", "--json"}));
    // The required Kv is 0.3 / sqrt(0.1), about 0.95, for which this size has no setting.
    EXPECT_EQ(Names(none), settingFields);
    EXPECT_TRUE(none["settings"].items.empty());
    for (const char* field : {"proposal", "proposal_rounded", "kv_at_rounded", "flow_lh_at_rounded",
                              "deviation_percent"}) {
        EXPECT_EQ(none[field].kind, JsonValue::Kind::Null) << field;
    }
    EXPECT_EQ(none["reason"].kind, JsonValue::Kind::String);
}

TEST(CliBalancing, SelectInEveryFormat) {
    const JsonValue rows = ParseOut(
        RunCli({"select", "--flow", "360", "--dp", "10", "TA", "STAD", "--format", "json"}));
    ASSERT_EQ(rows.kind, JsonValue::Kind::Array);
    // STAD has eight sizes and each gets a row when no smallest opening is given. The CSV count
    // further down relies on the same number.
    ASSERT_EQ(rows.items.size(), 8u);
    EXPECT_EQ(Names(rows[0]), (std::vector<std::string>{"manufacturer", "type", "size", "values",
                                                        "source", "setting", "setting_rounded",
                                                        "opening_percent", "deviation_percent"}));
    // Row 2 is the third size in the listing, after 10 and 10/09, and has the same rounded setting
    // as the setting command gives for this duty.
    EXPECT_EQ(rows[2]["size"].text, "15");
    EXPECT_EQ(rows[2]["setting_rounded"].text, "2.1");

    const CliRun csv =
        RunCli({"select", "--flow", "360", "--dp", "10", "TA", "STAD", "--format", "csv"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    // The columns differ from the JSON order: values and source come last here, but before the
    // setting there. A carriage return before the line feed would fail the comparison.
    EXPECT_EQ(csv.out.substr(0, csv.out.find('\n')),
              "manufacturer,type,size,setting,setting_rounded,opening_percent,deviation_percent,"
              "values,source");
    // Nine line ends are the header and eight sizes, with the last row ended as well.
    EXPECT_EQ(std::count(csv.out.begin(), csv.out.end(), '\n'), 9);

    // A smallest opening of 40 % leaves four of the eight rows. Opening is the share of the
    // setting range: DN15 runs from 0.5 to 4, so 2.06 gives (2.06 - 0.5) / 3.5, about 45 %, and
    // stays.
    const CliRun text =
        RunCli({"select", "--flow", "360", "--dp", "10", "TA", "STAD", "--min-opening", "40"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out,
              "Kv required 1.138 (Cv 1.316) for 360.0 l/h at 10.00 kPa, 1000 kg/m\xC2\xB3\n"
              "\n"
              "Manufacturer  Type  Size     Setting  Rounded  Opening  Deviation  Values\n"
              "TA            STAD  DN10     3.15     3.1      72 %     -3.9 %     illustrative\n"
              "TA            STAD  DN10/09  3.62     3.6      87 %     -1.4 %     illustrative\n"
              "TA            STAD  DN15     2.06     2.1      45 %     +4.7 %     given\n"
              "TA            STAD  DN15/14  2.52     2.5      58 %     -1.2 %     illustrative\n"
              "Valve data: built-in catalogue (illustrative values; check every value against "
              "the data sheet)\n");

    // Nothing fits: an empty answer, not an error.
    const CliRun none = RunCli({"select", "--flow", "1e7", "--dp", "1", "--format", "json"});
    // The flow is the largest one accepted and needs a Kv of 10000 / sqrt(0.01) = 100000, far
    // beyond any valve. The input is valid, so the status stays 0 and the output is still a JSON
    // array.
    EXPECT_EQ(none.status, 0) << none.err;
    EXPECT_EQ(none.out, "[]\n");
}

// The first and the last table position of every built-in size, typed as the table prints them,
// are accepted by flow and dp, come back as written and give the table's own Kv: a valve set
// fully open is no typing error.
TEST(CliBalancing, EveryTableEndIsAccepted) {
    // Holds one command with the table point it was made from; run is filled in later by a worker
    // thread.
    struct Case {
        const core::ValveSize* size;
        int point;
        std::vector<std::string> arguments;
        CliRun run;
    };
    std::vector<Case> cases;
    const core::Catalogue& catalogue = core::BuiltInCatalogue;
    for (int m = 0; m < catalogue.count; ++m) {
        const core::Manufacturer& maker = catalogue.manufacturers[m];
        for (int t = 0; t < *maker.typeCount; ++t) {
            for (int s = 0; s < maker.types[t].sizeCount; ++s) {
                const core::ValveSize* size = &maker.types[t].sizes[s];
                // Addresses the size by its place in the catalogue, so sizes with the same name
                // cannot be mixed up.
                const std::string index =
                    std::to_string(m) + "," + std::to_string(t) + "," + std::to_string(s);
                for (const int i : {0, size->pointCount - 1}) {
                    // Positions are stored in hundredths. The text must carry no padding zeros,
                    // because the answer's setting is compared with it character by character.
                    const std::string setting = core::FormatHundredths(size->positions[i]);
                    // dp with no flow, as a first position may be closed.
                    cases.push_back(
                        {size,
                         i,
                         {"flow", "--index", index, "--setting", setting, "--dp", "10", "--json"},
                         {}});
                    cases.push_back(
                        {size,
                         i,
                         {"dp", "--index", index, "--setting", setting, "--flow", "0", "--json"},
                         {}});
                }
            }
        }
    }
    // Over two thousand runs of the tool, spread over a few threads.
    std::atomic<std::size_t> next{0};
    // The list of cases is complete before the first thread starts and does not grow afterwards,
    // so the elements stay where they are while the workers write to them.
    std::vector<std::thread> workers;
    workers.reserve(8);
    for (int w = 0; w < 8; ++w) {
        workers.emplace_back([&] {
            // next++ hands out the old value atomically, so each index goes to exactly one worker
            // and no two write to the same run. A worker stops at the first index past the end.
            // RunCli must therefore cope with being called from eight threads at once.
            for (std::size_t c = next++; c < cases.size(); c = next++) {
                cases[c].run = RunCli(cases[c].arguments);
            }
        });
    }
    // Joining makes the results visible to this thread before they are read. A std::thread
    // destroyed while still joinable would end the whole program.
    for (std::thread& worker : workers) {
        worker.join();
    }
    for (const Case& c : cases) {
        // Relies on the argument order built above: the command at 0, the index at 2 and the
        // setting at 4. Moving an option there breaks this trace and the check of the setting
        // below.
        SCOPED_TRACE(c.arguments[0] + " " + c.arguments[2] + " " + c.arguments[4]);
        const JsonValue answer = ParseOut(c.run);
        EXPECT_EQ(answer["setting"].text, c.arguments[4]);
        // At a table position the Kv must be the stored point itself, with nothing added by
        // interpolation.
        EXPECT_EQ(Number(answer["kv"]), core::GetPointKv(c.size, c.point));
    }
}

// A crossing that setting prints, pasted into flow, is evaluated at that very float: the flow
// there is the design flow the crossing was solved for.
TEST(CliBalancing, ACrossingPastedBackGivesItsFlow) {
    const JsonValue solved =
        ParseOut(RunCli({"setting", "TA", "STAD", "15", "--flow", "360", "--dp", "10", "--json"}));
    ASSERT_EQ(solved["settings"].items.size(), 1u);
    const std::string crossing = solved["settings"].items[0].text;
    // The crossing must be a plain decimal without an exponent.
    EXPECT_EQ(crossing.find('e'), std::string::npos) << crossing;
    const core::ValveSize* size = FindBuiltInSizeRecord("TA", "STAD", "15");
    const float position = std::strtof(crossing.c_str(), nullptr);
    const JsonValue flow = ParseOut(
        RunCli({"flow", "TA", "STAD", "15", "--setting", crossing, "--dp", "10", "--json"}));
    EXPECT_EQ(flow["setting"].text, crossing);
    EXPECT_EQ(Number(flow["kv"]), core::GetKv(size, position, core::kHalfWindow));
    // The position is a float, so its Kv misses the required one by a tiny amount; hence a
    // tolerance of 0.05 l/h. It is still tight enough to catch a rounded setting: 2.1 would give
    // 377.0 l/h.
    EXPECT_NEAR(Number(flow["flow_lh"]), 360.0, 0.05);
}

struct RefusalCase {
    std::vector<std::string> arguments;
    // The message without the program name and the line end, which the loop adds.
    const char* err;
};

// Usage errors: exit status 2, nothing on stdout, one line on stderr naming what was wrong.
TEST(CliBalancing, RefusesBadValues) {
    // Order matters where two values are bad: with flow 1e300 and dp 1e-300 the flow is named. At
    // 1e7 the flow is exactly at its limit and passes, so the pressure drop is refused instead.
    // The limits also keep the squaring in range: 1e160 l/h is 1e157 m3/h, whose square near 1e314
    // exceeds the largest double, about 1.8e308.
    const RefusalCase cases[] = {
        {{"flow", "TA", "STAD", "15", "--dp", "10"}, "flow: option --setting is needed"},
        {{"flow", "TA", "STAD", "15", "--setting", "2.5"}, "flow: option --dp is needed"},
        {{"flow", "TA", "STAD", "15", "--setting", "4.5", "--dp", "10"},
         "flow: --setting \"4.5\" is outside the table of TA STAD DN15, 0.5 to 4"},
        {{"flow", "TA", "STAD", "15", "--setting", "2,5", "--dp", "10"},
         "flow: --setting \"2,5\": use 2.5"},
        {{"flow", "TA", "STAD", "15", "--setting", "inf", "--dp", "10"},
         "flow: --setting \"inf\" is not a finite number"},
        {{"flow", "TA", "STAD", "15", "--setting", "2.5", "--dp", "10 atm"},
         "flow: --dp \"10 atm\": unknown unit \"atm\"; units: kPa, Pa, mbar, bar, psi, mH2O, "
         "ftH2O"},
        {{"setting", "TA", "STAD", "15", "--flow", "0", "--dp", "10"},
         "setting: --flow \"0\" must be greater than zero"},
        {{"setting", "TA", "STAD", "15", "--flow", "360", "--dp", "0"},
         "setting: --dp \"0\" must be greater than zero"},
        {{"setting", "TA", "STAD", "15", "--flow", "-360", "--dp", "10"},
         "setting: --flow \"-360\" is negative"},
        {{"setting", "TA", "STAD", "15", "--flow", "360", "--dp", "10", "--density", "450"},
         "setting: --density \"450\" is outside 500 to 2000 kg/m\xC2\xB3"},
        {{"setting", "TA", "STAD", "15", "--flow", "360", "--dp", "10", "--units", "imperial"},
         "setting: unknown unit system \"imperial\"; systems: si, us"},
        {{"setting", "TA", "STAD", "15", "extra", "--flow", "360", "--dp", "10"},
         "setting: unexpected argument \"extra\""},
        {{"dp", "TA", "STAD", "15", "--setting", "2", "--flow", "NaN"},
         "dp: --flow \"NaN\" is not a finite number"},
        // Inputs whose results would lie beyond the largest double are refused, never
        // answered with inf or null.
        {{"dp", "TA", "STAD", "15", "--setting", "2", "--flow", "1e160"},
         "dp: --flow \"1e160\" is above the largest flow, 10000000 l/h"},
        {{"dp", "TA", "STAD", "15", "--setting", "2", "--flow", "1e160", "--json"},
         "dp: --flow \"1e160\" is above the largest flow, 10000000 l/h"},
        {{"setting", "TA", "STAD", "15", "--flow", "1e300", "--dp", "1e-300"},
         "setting: --flow \"1e300\" is above the largest flow, 10000000 l/h"},
        {{"setting", "TA", "STAD", "15", "--flow", "1e300", "--dp", "1e-300", "--json"},
         "setting: --flow \"1e300\" is above the largest flow, 10000000 l/h"},
        {{"setting", "TA", "STAD", "15", "--flow", "1e7", "--dp", "1e-300"},
         "setting: --dp \"1e-300\" is below the smallest pressure drop, 1 Pa"},
        {{"select", "--flow", "1e300", "--dp", "1e-300", "--format", "json"},
         "select: --flow \"1e300\" is above the largest flow, 10000000 l/h"},
        {{"select", "--flow", "360", "--dp", "10", "XX"},
         "select: unknown manufacturer \"XX\"; candidates: TA, Oventrop, Econosto, Heimeier, "
         "ARI, Comap, Tecofi, Hattersley, Danfoss, ESBE, MMA, Stabiflo, Crane, Armstrong, "
         "Oras, Naval, Vexve"},
        {{"select", "--flow", "360", "--dp", "10", "TA", "STAX"},
         "select: unknown type of TA \"STAX\"; candidates: STAD, STA-DR, STAF, STA-FR, STAP, "
         "STAM"},
        {{"select", "--flow", "360", "--dp", "10", "TA", "STAD", "15"},
         "select: unexpected argument \"15\""},
        {{"select", "--flow", "360", "--dp", "10", "--min-opening", "-5"},
         "select: --min-opening \"-5\" is outside 0 to 100 %"},
        {{"select", "--flow", "360", "--dp", "10", "--format", "sylk"},
         "select: unknown format \"sylk\"; formats: text, csv, json"},
    };
    for (const RefusalCase& c : cases) {
        const CliRun run = RunCli(c.arguments);
        EXPECT_EQ(run.status, 2) << c.err;
        EXPECT_EQ(run.out, "");
        // Full equality rules out a second line, such as a usage text after the message.
        EXPECT_EQ(run.err, "quentorix-cli: " + std::string(c.err) + "\n");
    }
}

TEST(CliBalancing, EveryCommandHasHelp) {
    for (const char* command : {"flow", "setting", "dp", "select"}) {
        const CliRun run = RunCli({command, "--help"});
        EXPECT_EQ(run.status, 0);
        // rfind with position 0 can match only at the very start, so this tests a prefix without
        // searching the rest of the help.
        EXPECT_EQ(run.out.rfind("Usage: quentorix-cli " + std::string(command), 0), 0u) << run.out;
    }
}

}  // namespace
