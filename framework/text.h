#pragma once

#include <cstddef>
#include <string_view>

// The one check of text that comes from outside (valve data, project files, names): strict
// UTF-8 and which control characters it may hold.
//
//   fw::IsValidUtf8(bytes)                      strict UTF-8 only
//   fw::IsCleanText(bytes, fw::Controls::kNone)  a name or a one-line field
//   fw::IsCleanText(bytes, fw::Controls::kLayout) free text: tab, CR and LF allowed
//   fw::NextCodePoint(bytes, &at, &c)            one code point at a time, for readers that
//                                                 name the character they refuse

namespace fw {

// Decodes the UTF-8 sequence at text[*at] into *c and moves *at past it. False, leaving both
// untouched, for a sequence that is truncated, malformed, overlong (C0 80, E0 80 80), a
// surrogate (ED A0 80) or above U+10FFFF (F4 90 80 80).
bool NextCodePoint(std::string_view text, std::size_t* at, char32_t* c);

// The whole text is strict UTF-8 in the sense of NextCodePoint.
bool IsValidUtf8(std::string_view text);

// Control characters: C0 (U+0000 to U+001F), DEL and C1 (U+0080 to U+009F).
bool IsControlCharacter(char32_t c);

// Which control characters a text may hold: none, or the layout ones (tab, CR, LF).
enum class Controls { kNone, kLayout };

// Strict UTF-8 without control characters other than those allowed.
bool IsCleanText(std::string_view text, Controls allowed);

}  // namespace fw
