#pragma once

#include <string>
#include <string_view>

namespace fw {

// The Unicode code point of a Windows-1252 byte: 0x80-0x9F by the code page (0x96 is U+2013,
// 0x80 U+20AC), the rest as their Latin-1 code points (0xAD U+00AD, 0xE9 U+00E9); the five bytes
// the code page leaves undefined become U+FFFD. Every result lies in the Basic Multilingual Plane.
char32_t Cp1252ToCodePoint(unsigned char byte);

// Appends a Unicode code point (at most U+10FFFF) to a UTF-8 string.
void AppendUtf8(std::string& out, char32_t c);

// Decodes Windows-1252 bytes to UTF-8.
std::string Cp1252ToUtf8(std::string_view bytes);

}  // namespace fw
