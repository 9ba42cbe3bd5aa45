/*
 * Checks the catalogue listing in two steps: first JsonString alone, then whole listings of a
 * small hand-made catalogue as JSON and as text. JSON results go through ParseJson, so a test
 * fails on invalid output as well as on a wrong value. Both listing tests read the same constant
 * tables, so a change to one of them shifts the expected values in each.
 */
#include "cli/catalogue_listing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "json_value.h"

using core::Catalogue;
using core::Manufacturer;
using core::ValveSize;
using core::ValveType;

namespace {

// Names from a file made outside may hold any byte; JSON must stay valid and keep them.
TEST(CatalogueListing, JsonStringEscapesWhatJsonForbids) {
    const struct {
        const char* text;
        const char* literal;
    } cases[] = {
        {"STAD", "\"STAD\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"back\\slash", "\"back\\\\slash\""},
        {"tab\there", "\"tab\\there\""},
        {"line\nbreak", "\"line\\nbreak\""},
        {"\x01\x1F", "\"\\u0001\\u001f\""},
        {"\xC3\xA9", "\"\xC3\xA9\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cli::JsonString(c.text), c.literal);
        JsonValue value;
        // The escaped literal must also parse back to the very bytes it was made from.
        std::string error;
        ASSERT_TRUE(ParseJson(cli::JsonString(c.text), &value, &error)) << error;
        EXPECT_EQ(value.text, c.text);
    }
}

const std::uint16_t kPositions[] = {0, 250};
const float kFloats[] = {0.1f, std::numeric_limits<float>::quiet_NaN()};
const std::uint16_t kStored[] = {0, 65535};
const ValveSize kSizes[] = {
    {"15", kPositions, kFloats, 2, 0},
    {"20", kPositions, kStored, 2, 1},
};
// The literal is split because a hex escape takes every hex digit after it: "\xADB" would be read
// as one escape that swallows the B.
const ValveType kTypes[] = {
    {"A\xAD"
     "B \"x\"",
     "AB", kSizes, 2}};
const std::int32_t kTypeCount = 1;
const std::int32_t kNoTypes = 0;
// Both makers point at kTypes; only the count behind typeCount makes the second one list no types.
const Manufacturer kMakers[] = {{"Mak\x96r", kTypes, &kTypeCount}, {"Empty", kTypes, &kNoTypes}};

TEST(CatalogueListing, JsonOfAnOddCatalogueIsValid) {
    JsonValue value;
    std::string error;
    ASSERT_TRUE(ParseJson(cli::CatalogueJson(Catalogue{kMakers, 2}), &value, &error)) << error;
    ASSERT_EQ(value.items.size(), 2u);
    EXPECT_EQ(value[0]["name"].text, "Mak\xE2\x80\x93r");
    const JsonValue& type = value[0]["types"][0];
    EXPECT_EQ(type["name"].text,
              "A\xC2\xAD"
              "B \"x\"");
    // JSON has no NaN: it becomes null rather than breaking the document.
    EXPECT_EQ(type["sizes"][0]["kv"][0].text, "0.1");
    EXPECT_EQ(type["sizes"][0]["kv"][1].kind, JsonValue::Kind::Null);
    EXPECT_EQ(type["sizes"][1]["kv"][1].text, "65535");
    EXPECT_TRUE(value[1]["types"].items.empty());

    // A count of 0 must give an empty array even though the pointer still leads to two makers.
    ASSERT_TRUE(ParseJson(cli::CatalogueJson(Catalogue{kMakers, 0}), &value, &error)) << error;
    EXPECT_TRUE(value.items.empty());
}

TEST(CatalogueListing, TextShowsArrowAndDecodedNames) {
    EXPECT_EQ(cli::CatalogueText(Catalogue{kMakers, 1}),
              "Mak\xE2\x80\x93r\n"
              "  A->B \"x\"\n"
              "    DN15 (2 points, kvFormat 0, own)\n"
              "    DN20 (2 points, kvFormat 1, own)\n");
}

}  // namespace
