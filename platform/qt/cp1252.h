#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace qtp {

// Decodes Windows-1252 bytes: 0x80-0x9F by the code page (0x96 is U+2013, 0x80 U+20AC), the
// rest as their Latin-1 code points; the five bytes the code page leaves undefined become
// U+FFFD.
QString FromCp1252(std::string_view bytes);
inline QString FromCp1252(const std::string& bytes) {
    return FromCp1252(std::string_view(bytes));
}
inline QString FromCp1252(const char* bytes) {
    return FromCp1252(std::string_view(bytes != nullptr ? bytes : ""));
}

// Encodes text as Windows-1252 bytes, the code page's own 0x80-0x9F characters included; a
// character the code page lacks becomes '?'.
std::string ToCp1252(const QString& text);

}  // namespace qtp
