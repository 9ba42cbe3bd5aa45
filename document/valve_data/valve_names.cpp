/*
 * Converts names between UTF-8 and the program's Windows-1252 bytes and decides whether a name may
 * stand in valve data. EncodeName takes a size's "DN" off, then walks the text code point by code
 * point, and the first broken rule ends it with a reason. DecodeName goes back to UTF-8; both ask
 * TakesArrow whether the byte 0xAD means an arrow. FoldCase works on the encoded bytes, OneLine on
 * text meant for messages. Apart from one lookup table, filled on first use, nothing is kept
 * between calls.
 */
#include "document/valve_data/valve_names.h"

#include <array>
#include <cstdio>

#include "document/valve_data/owned_catalogue.h"
#include "framework/cp1252.h"
#include "framework/text.h"

namespace doc {
namespace {

// The soft hyphen's place in Windows-1252, so "->" and a literal U+00AD end up as the same byte
// and compare equal.
constexpr unsigned char kArrow = 0xAD;

const char* KindName(NameKind kind) {
    switch (kind) {
        case NameKind::Manufacturer:
            return "manufacturer name";
        case NameKind::Type:
            return "type name";
        case NameKind::ShortName:
            return "short name";
        case NameKind::Size:
            return "size name";
    }
    return "name";
}

// The limits apply to encoded bytes, one for each character. The 0 at the end is reached only by a
// value outside the enum, and EncodeName then refuses any name as too long.
int MaxBytes(NameKind kind) {
    switch (kind) {
        case NameKind::Manufacturer:
            return kMaxManufacturerNameBytes;
        case NameKind::Type:
            return kMaxTypeNameBytes;
        case NameKind::ShortName:
            return kMaxShortNameBytes;
        case NameKind::Size:
            return kMaxSizeNameBytes;
    }
    return 0;
}

bool TakesArrow(NameKind kind) {
    return kind == NameKind::Type || kind == NameKind::ShortName;
}

// The Windows-1252 byte of a code point, or -1 where the code page has none; only the 27 code
// points it places at 0x80..0x9F need a search.
int ByteOfCodePoint(char32_t c) {
    if (c < 0x80) {
        return static_cast<int>(c);
    }
    if (c >= 0xA0 && c <= 0xFF) {
        return static_cast<int>(c);
    }
    // Built once, on the first call that gets this far. The index is the byte less 0x80, so the
    // euro sign U+20AC, at index 0, gives byte 0x80.
    static const std::array<char32_t, 32> kHigh = [] {
        std::array<char32_t, 32> table{};
        for (int b = 0x80; b < 0xA0; ++b) {
            table[static_cast<std::size_t>(b - 0x80)] =
                fw::Cp1252ToCodePoint(static_cast<unsigned char>(b));
        }
        return table;
    }();
    // U+FFFD has no byte of its own; it is turned away before the search so that it can't match a
    // table entry that stands for an unassigned byte.
    if (c == 0xFFFD) {
        return -1;
    }
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == c) {
            return static_cast<int>(0x80 + i);
        }
    }
    return -1;
}

// Pads to at least four digits: 9 gives "U+0009", 0x1F600 gives "U+1F600". Even eight digits fit
// the buffer.
std::string CodePointText(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

}  // namespace

// *cp1252 is cleared first and filled as the walk goes on, so after a false return it may hold
// part of a name and must not be used. *why is written only on failure.
bool EncodeName(std::string_view utf8, NameKind kind, std::string* cp1252, std::string* why) {
    const std::string what = KindName(kind);
    cp1252->clear();
    // Tested before the prefix is cut, so that the message quotes the name as it was given, such
    // as "DNDN15".
    if (kind == NameKind::Size && SizeNameWithoutDn(utf8).substr(0, 2) == "DN") {
        *why = what + " \"" + std::string(utf8) + "\" holds \"DN\" twice";
        return false;
    }
    if (kind == NameKind::Size) {
        utf8 = SizeNameWithoutDn(utf8);
    }
    // A size given as just "DN" is empty by now and fails here. The calls of front() and back()
    // below need at least one character.
    if (utf8.empty()) {
        *why = what + " is empty";
        return false;
    }
    // For a size this sees what follows the prefix: "DN 15" has become " 15" and is refused.
    if (utf8.front() == ' ' || utf8.back() == ' ') {
        *why = what + " \"" + std::string(utf8) + "\" has blanks before or after it";
        return false;
    }
    const bool arrows = TakesArrow(kind);
    int nArrows = 0;
    std::size_t at = 0;
    while (at < utf8.size()) {
        // Must come before the decoding below, which would store "-" and ">" as two bytes. "A->B"
        // becomes the three bytes 41 AD 42; in a manufacturer or size name the pair stays two
        // plain characters.
        if (arrows && utf8.compare(at, 2, "->") == 0) {
            cp1252->push_back(static_cast<char>(kArrow));
            ++nArrows;
            at += 2;
            continue;
        }
        char32_t c = 0;
        if (!fw::NextCodePoint(utf8, &at, &c)) {
            *why = what + " is not valid UTF-8";
            return false;
        }
        if (fw::IsControlCharacter(c)) {
            *why = what + " holds the control character " + CodePointText(c);
            return false;
        }
        const int b = ByteOfCodePoint(c);
        if (b < 0) {
            std::string shown;
            fw::AppendUtf8(shown, c);
            *why = what;
            *why += " holds \"" + shown;
            *why += "\" (" + CodePointText(c);
            *why += "), which Windows-1252 cannot hold";
            return false;
        }
        // A literal soft hyphen counts together with "->", so a type name with one of each has two
        // arrows and is refused after the loop.
        if (b == kArrow) {
            if (!arrows) {
                *why = what + " holds a soft hyphen, which only a type name may hold (as \"->\")";
                return false;
            }
            ++nArrows;
        }
        cp1252->push_back(static_cast<char>(b));
    }
    if (nArrows > 1) {
        *why = what + " \"" + std::string(utf8) + "\" holds more than one arrow \"->\"";
        return false;
    }
    // Measured after encoding: an arrow counts as one, and so does a letter like "ü" that takes
    // two bytes in UTF-8.
    if (static_cast<int>(cp1252->size()) > MaxBytes(kind)) {
        *why = what + " \"" + std::string(utf8) + "\" is longer than " +
               std::to_string(MaxBytes(kind)) + " characters";
        return false;
    }
    return true;
}

// The match is case-sensitive, so "dn15" stays whole. A text shorter than two characters is
// returned unchanged, as substr stops at the end.
std::string_view SizeNameWithoutDn(std::string_view text) {
    return text.substr(0, 2) == "DN" ? text.substr(2) : text;
}

// Takes encoded bytes, not UTF-8, whose lead and continuation bytes would be altered as if they
// were letters. The length stays the same, and bytes without a capital form, such as 0xDF for "ß",
// pass unchanged.
std::string FoldCase(std::string_view cp1252) {
    std::string folded(cp1252);
    for (char& c : folded) {
        const auto b = static_cast<unsigned char>(c);
        unsigned lower = b;
        // A..Z, and À..Þ with the multiplication sign excepted.
        if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7)) {
            // In both ranges the small letter lies 0x20 higher: 0x41 becomes 0x61, 0xC0 becomes
            // 0xE0.
            lower = b + 0x20;
        } else if (b == 0x8A || b == 0x8C || b == 0x8E) {
            lower = b + 0x10;  // Š Œ Ž
        } else if (b == 0x9F) {
            lower = 0xFF;  // Ÿ
        }
        c = static_cast<char>(lower);
    }
    return folded;
}

std::string OneLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, a byte from 0x80 up would be negative and pass for a control
        // character; unsigned, it goes through and UTF-8 stays whole.
        const auto b = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (b < 0x20 || b == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", b);
            out += escape;
        } else {
            out += c;
        }
    }
    return out;
}

// Reads up to the terminating NUL, so the pointer must not be null. A size comes back without its
// "DN"; a caller that wants it shown must add it.
std::string DecodeName(const char* cp1252, NameKind kind) {
    std::string out;
    for (const char* p = cp1252; *p != '\0'; ++p) {
        const auto b = static_cast<unsigned char>(*p);
        if (b == kArrow && TakesArrow(kind)) {
            out += "->";
        } else {
            fw::AppendUtf8(out, fw::Cp1252ToCodePoint(b));
        }
    }
    return out;
}

}  // namespace doc
