/*
 * Feeds byte strings in code page 1252 to the decoder and compares the UTF-8 that comes out, then
 * checks the display name built from such bytes.
 */
#include "cli/cp1252.h"

#include <gtest/gtest.h>

namespace {

// Some literals in the table are split because a hex escape takes in every hex digit that follows:
// "\xADB" would be one escape, not 0xAD and a B.
struct DecodeCase {
    const char* bytes;
    const char* utf8;
};

// A Latin-1 decoder would turn 0x80-0x9F into control characters and print mojibake.
const DecodeCase kDecodeCases[] = {
    {"STAD", "STAD"},
    {"750 A\xAD"
     "B",
     "750 A\xC2\xAD"
     "B"},
    {"taraud\xE9", "taraud\xC3\xA9"},
    {"\xE0 bride", "\xC3\xA0 bride"},
    {"A\x96>B", "A\xE2\x80\x93>B"},
    {"\x80", "\xE2\x82\xAC"},
    {"\x9F", "\xC5\xB8"},
    {"\x81\x8D\x8F\x90\x9D", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"\xFF", "\xC3\xBF"},
};

// The five bytes without a character, 0x81, 0x8D, 0x8F, 0x90 and 0x9D, must each become U+FFFD.
TEST(Cp1252, DecodesEveryRangeOfTheCodePage) {
    for (const DecodeCase& c : kDecodeCases) {
        EXPECT_EQ(cli::Cp1252ToUtf8(c.bytes), c.utf8) << c.bytes;
    }
}

TEST(Cp1252, TypeDisplayNameShowsTheSoftHyphenAsAnArrow) {
    EXPECT_EQ(cli::TypeDisplayName("750 A\xAD"
                                   "B"),
              "750 A->B");
    EXPECT_EQ(cli::TypeDisplayName("STAD"), "STAD");
}

}  // namespace
