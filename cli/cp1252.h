#pragma once

#include <string>
#include <string_view>

namespace cli {

// Decodes Windows-1252 bytes to UTF-8. 0x80-0x9F follow the code page (0x96 is U+2013, 0x80
// U+20AC), 0xA0-0xFF are the Latin-1 code points (0xAD U+00AD, 0xE9 U+00E9); the five bytes the
// code page leaves undefined become U+FFFD.
std::string Cp1252ToUtf8(std::string_view bytes);

// A type's long name as the program shows it: its soft hyphen (0xAD) becomes "->".
std::string TypeDisplayName(const char* name);

}  // namespace cli
