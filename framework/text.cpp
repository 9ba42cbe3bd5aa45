/*
 * Decodes UTF-8 strictly, one code point at a time, and builds the text checks on that decoder.
 * The checks walk the text with a shared position that moves only on success, so they stop at the
 * first bad sequence. Empty text passes both.
 */
#include "framework/text.h"

namespace fw {

bool NextCodePoint(std::string_view text, std::size_t* at, char32_t* c) {
    const std::size_t start = *at;
    if (start >= text.size()) {
        return false;
    }
    const auto lead = static_cast<unsigned char>(text[start]);
    int extra = 0;
    char32_t value = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        *c = lead;
        *at = start + 1;
        return true;
    }
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        value = lead & 0x1Fu;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        value = lead & 0x0Fu;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        value = lead & 0x07u;
        least = 0x10000;
    } else {
        // Refuses a lone continuation byte (80 to BF) and the leads F8 to FF.
        return false;
    }
    // The subtraction cannot wrap, as start is below the size. E2 82 needs two more bytes but has
    // 2 in all, so it is refused.
    if (text.size() - start <= static_cast<std::size_t>(extra)) {
        return false;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(text[start + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            return false;
        }
        // Each byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
        value = (value << 6) | (b & 0x3Fu);
    }
    // C1 BF decodes to 0x7F, below the two-byte minimum of 0x80, so it counts as overlong.
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return false;
    }
    *at = start + static_cast<std::size_t>(extra) + 1;
    *c = value;
    return true;
}

bool IsValidUtf8(std::string_view text) {
    std::size_t at = 0;
    char32_t c = 0;
    while (at < text.size()) {
        if (!NextCodePoint(text, &at, &c)) {
            return false;
        }
    }
    return true;
}

bool IsControlCharacter(char32_t c) {
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0);
}

bool IsCleanText(std::string_view text, Controls allowed) {
    std::size_t at = 0;
    char32_t c = 0;
    while (at < text.size()) {
        if (!NextCodePoint(text, &at, &c)) {
            return false;
        }
        const bool layout = c == '\t' || c == '\n' || c == '\r';
        if (IsControlCharacter(c) && !(layout && allowed == Controls::kLayout)) {
            return false;
        }
    }
    return true;
}

}  // namespace fw
