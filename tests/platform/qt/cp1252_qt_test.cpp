#include "platform/qt/cp1252.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Cp1252Case {
    const char* bytes;
    const char16_t* text;
};

// A Latin-1 conversion would give control characters for 0x80-0x9F.
const Cp1252Case kRoundTrips[] = {
    {"STAD", u"STAD"},
    {"A\x96>B", u"A\u2013>B"},
    {"750 A\xAD"
     "B",
     u"750 A\u00ADB"},
    {"taraud\xE9 \xE0 bride", u"taraud\u00E9 \u00E0 bride"},
    {"\x80 \x9F \xFF", u"\u20AC \u0178 \u00FF"},
};

TEST(Cp1252OnQt, DecodesAndEncodesTheCodePagesOwnCharacters) {
    for (const Cp1252Case& c : kRoundTrips) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(qtp::FromCp1252(c.bytes), text) << c.bytes;
        EXPECT_EQ(qtp::ToCp1252(text), std::string(c.bytes)) << c.bytes;
    }
}

TEST(Cp1252OnQt, UndefinedBytesAndMissingCharactersBecomeReplacements) {
    EXPECT_EQ(qtp::FromCp1252("\x81\x8D\x8F\x90\x9D"), QString(5, QChar(0xFFFD)));
    // C1 controls, characters outside the code page and the replacement character itself.
    EXPECT_EQ(qtp::ToCp1252(QString::fromUtf16(u"\u0080\u0096 \u4E2D \uFFFD")), "?? ? ?");
}

}  // namespace
