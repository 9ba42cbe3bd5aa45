/*
 * Turns Windows-1252 bytes into UTF-8 in two steps: each byte is mapped to a code point, which is
 * then appended as one to three bytes.
 */
#include "framework/cp1252.h"

namespace fw {

namespace {

// The code page's characters for 0x80-0x9F.
constexpr char32_t kHigh[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80-0x87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,  // 0x88-0x8F
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90-0x97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,  // 0x98-0x9F
};

}  // namespace

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // The 16 bits are split 4, 6 and 6: U+2013 gives 0xE2 0x80 0x93.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

char32_t Cp1252ToCodePoint(unsigned char byte) {
    // Only 0x80-0x9F needs the table: 0x96 reads kHigh[0x16], which is U+2013.
    return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : char32_t{byte};
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    // Enough room for mostly ASCII text, not a limit: 0x80 alone becomes three bytes, and the
    // string grows when needed.
    out.reserve(bytes.size() + bytes.size() / 2);
    for (const char ch : bytes) {
        AppendUtf8(out, Cp1252ToCodePoint(static_cast<unsigned char>(ch)));
    }
    return out;
}

}  // namespace fw
