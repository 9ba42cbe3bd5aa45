#pragma once

#include <string>
#include <string_view>

namespace doc {

// The four kinds of name valve data gives, each with its own length limit. Type and short
// names may hold the arrow, written "->" (or as the soft hyphen U+00AD itself).
enum class NameKind { Manufacturer, Type, ShortName, Size };

// Converts a name from UTF-8 to the program's Windows-1252 bytes, the arrow to the byte 0xAD.
// A size name loses one leading "DN" ("DN15" is "15"); one that would keep another is refused.
// Refuses, with a reason naming the name, an empty name, blanks before or after it, invalid
// UTF-8, a control character, a character Windows-1252 cannot hold, more than one arrow, and a
// name above its length limit.
bool EncodeName(std::string_view utf8, NameKind kind, std::string* cp1252, std::string* why);

// A size name as valve data may write it: one leading "DN" is not part of the name, so that
// "DN15" and "15" are one size (and "DNDN15" stays wrong).
std::string_view SizeNameWithoutDn(std::string_view text);

// A name in Windows-1252 bytes with its letters in lower case, so that two names which differ
// only in letter case compare equal.
std::string FoldCase(std::string_view cp1252);

// text with its control characters escaped ("\\n", "\\x01"), so that a message quoting what
// a file holds stays one line.
std::string OneLine(std::string_view text);

// A name as valve data writes it: UTF-8, the arrow of a type or short name as "->".
std::string DecodeName(const char* cp1252, NameKind kind);

}  // namespace doc
