/*
 * Checks UTF-8 decoding and the text filters built on it, mostly with tables of byte strings and
 * expected answers. The cases sit on the borders of the valid ranges, so that an off-by-one in the
 * decoder shows up.
 */
#include "framework/text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(Text, StrictUtf8) {
    // The bytes are split into adjacent literals where a letter such as "e" follows a hex escape,
    // which would otherwise take it in as another digit.
    const struct {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"plain", true},
        {"Stra\xC3\x9F"
         "e \xE2\x82\x82 \xF0\x9F\x94\xA7",
         true},
        {"\xF4\x8F\xBF\xBF", true},       // U+10FFFF
        {"\xED\x9F\xBF", true},           // U+D7FF, below the surrogates
        {"\xC0\x80", false},              // overlong NUL
        {"\xC1\xBF", false},              // overlong
        {"\xE0\x80\x80", false},          // overlong
        {"\xF0\x80\x80\x80", false},      // overlong
        {"\xED\xA0\x80", false},          // surrogate U+D800
        {"\xED\xBF\xBF", false},          // surrogate U+DFFF
        {"\xF4\x90\x80\x80", false},      // above U+10FFFF
        {"\xF8\x88\x80\x80\x80", false},  // five bytes
        {"\xC3", false},                  // truncated
        {"ab\xE2\x82", false},            // truncated at the end
        {"\x80", false},                  // continuation without a lead
        {"\xC3\x28", false},              // lead without a continuation
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fw::IsValidUtf8(c.bytes), c.valid) << testing::PrintToString(c.bytes);
    }
}

TEST(Text, ControlCharacters) {
    // "line" is the answer when no controls are allowed, "layout" the one when tab and line breaks
    // are. The s suffix keeps the embedded NUL; a plain literal would end there and leave a valid
    // "a".
    const struct {
        std::string text;
        bool line;
        bool layout;
    } cases[] = {
        {"Valve 1", true, true},        {"a\tb", false, true},
        {"a\r\nb", false, true},        {"a\0b"s, false, false},
        {"a\x7F", false, false},        {"a\xC2\x85", false, false},  // U+0085, a C1 control
        {"a\xC2\xA0", true, true},                                    // U+00A0 is text
        {"\xE0\x80\x80", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fw::IsCleanText(c.text, fw::Controls::kNone), c.line)
            << testing::PrintToString(c.text);
        EXPECT_EQ(fw::IsCleanText(c.text, fw::Controls::kLayout), c.layout)
            << testing::PrintToString(c.text);
    }
}

TEST(Text, NextCodePointLeavesARefusedSequence) {
    // A valid two-byte letter, then an encoded surrogate that must be refused.
    const std::string text = "\xC3\xA9\xED\xA0\x80";
    std::size_t at = 0;
    char32_t c = 0;
    ASSERT_TRUE(fw::NextCodePoint(text, &at, &c));
    EXPECT_EQ(c, U'\u00E9');
    EXPECT_EQ(at, 2u);
    // A refusal moves neither the position nor the character, so both still hold the results of
    // the first call.
    EXPECT_FALSE(fw::NextCodePoint(text, &at, &c));
    EXPECT_EQ(at, 2u);
    EXPECT_EQ(c, U'\u00E9');
}

}  // namespace
