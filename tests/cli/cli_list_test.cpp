/*
 * Checks the list command in both its forms: the indented text tree by fixed excerpts, the JSON by
 * parsing it into a JsonValue tree. The JSON fixture runs the command once for the suite, and its
 * tests then read the shared tree without changing it. Values are compared as text, so the
 * spelling of a number counts as well as its size.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "cli_runner.h"
#include "json_value.h"

namespace {

TEST(CliList, TextIsTheIndentedTree) {
    const CliRun run = RunCli({"list"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Searching backwards from index 0 can match at the start alone, so nothing may precede the
    // first manufacturer.
    EXPECT_EQ(run.out.rfind("TA\n  STAD\n    DN10 (7 points, kvFormat 3, illustrative)\n"
                            "    DN10/09 (7 points, kvFormat 4, illustrative)\n"
                            "    DN15 (8 points, kvFormat 3, given)\n",
                            0),
              0u);
    // Type names are shown with their arrow and decoded from the code page to UTF-8.
    const char* const lines[] = {
        "\nComap\n  750 A->B\n    DN10 (36 points, kvFormat 4, illustrative)\n",
        "\n  taraud\xC3\xA9\n",
        "\n  \xC3\xA0 bride\n",
        "\n  Strato A\n    DN10 (1 point, kvFormat 2, given)\n",
        "\n    DN200 (7 points, kvFormat 0, given)\n",
    };
    for (const char* line : lines) {
        // The newline that opens each excerpt pins the indentation of its first line, so a type
        // shown at the depth of a size would not match.
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
    }
}

class CliListJson : public testing::Test {
  protected:
    // A failed command returns before parsing, and s_catalogue is then still a default JsonValue.
    static void SetUpTestSuite() {
        const CliRun run = RunCli({"list", "--json"});
        ASSERT_EQ(run.status, 0) << run.err;
        std::string error;
        ASSERT_TRUE(ParseJson(run.out, &s_catalogue, &error)) << error;
    }
    // The element of an array of named objects; throws, failing the test, when there is none.
    static const JsonValue& Named(const JsonValue& array, const std::string& name) {
        // The result refers into the given array, which must outlive it; with duplicate names the
        // first one wins.
        for (const JsonValue& item : array.items) {
            if (item["name"].text == name) {
                return item;
            }
        }
        throw std::out_of_range("nothing named " + name);
    }
    static JsonValue s_catalogue;
};
JsonValue CliListJson::s_catalogue;

TEST_F(CliListJson, HasEveryManufacturerWithTheDocumentedShape) {
    ASSERT_EQ(s_catalogue.kind, JsonValue::Kind::Array);
    ASSERT_EQ(s_catalogue.items.size(), 17u);
    const JsonValue& ta = s_catalogue[0];
    EXPECT_EQ(ta["name"].text, "TA");
    ASSERT_EQ(ta["types"].items.size(), 6u);
    const JsonValue& stad = ta["types"][0];
    EXPECT_EQ(stad["name"].text, "STAD");
    EXPECT_EQ(stad["shortName"].text, "STAD");
    ASSERT_EQ(stad["sizes"].items.size(), 9u);
    const JsonValue& dn10 = stad["sizes"][0];
    EXPECT_EQ(dn10["name"].text, "10");
    EXPECT_EQ(dn10["pointCount"].text, "7");
    EXPECT_EQ(dn10["kvFormat"].text, "3");
    const JsonValue& positions = dn10["positions"];
    ASSERT_EQ(positions.items.size(), 7u);
    // Positions are stored in hundredths too: 100 is 1.00 and 400 is 4.00.
    const char* const hundredths[] = {"100", "150", "200", "250", "300", "350", "400"};
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(positions[i].text, hundredths[i]);
    }
    // Stored integers, not Kv values: 0.09 and 2.00 in hundredths.
    ASSERT_EQ(dn10["kv"].items.size(), 7u);
    EXPECT_EQ(dn10["kv"][0].text, "9");
    EXPECT_EQ(dn10["kv"][6].text, "200");
}

TEST_F(CliListJson, NamesAreUtf8WithTheSoftHyphenKept) {
    // The text tree shows this name with an arrow; the JSON keeps U+00AD as its two UTF-8 bytes.
    EXPECT_EQ(Named(s_catalogue, "Comap")["types"][0]["name"].text,
              "750 A\xC2\xAD"
              "B");
    const JsonValue& stabiflo = Named(s_catalogue, "Stabiflo")["types"];
    EXPECT_EQ(stabiflo[0]["name"].text, "taraud\xC3\xA9");
    EXPECT_EQ(stabiflo[1]["name"].text, "\xC3\xA0 bride");
}

TEST_F(CliListJson, FloatKvIsTheShortestRoundTripDecimal) {
    const JsonValue& dn200 =
        Named(Named(Named(s_catalogue, "Hattersley")["types"], "737NEW")["sizes"], "200");
    EXPECT_EQ(dn200["kvFormat"].text, "0");
    // 889.45 held as a float and widened to double would print as 889.4500122, so the writer has
    // to pick the shortest digits that read back as the same float.
    const char* const kv[] = {"195.1", "218.7", "335.1", "483.5", "651.9", "791.3", "889.45"};
    ASSERT_EQ(dn200["kv"].items.size(), 7u);
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(dn200["kv"][i].text, kv[i]);
    }
}

}  // namespace
