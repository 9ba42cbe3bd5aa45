#include "platform/qt/cp1252.h"

#include "framework/cp1252.h"

namespace qtp {

QString FromCp1252(std::string_view bytes) {
    QString out;
    out.resize(static_cast<qsizetype>(bytes.size()));
    QChar* p = out.data();
    for (const char c : bytes) {
        *p++ = QChar(static_cast<char16_t>(fw::Cp1252ToCodePoint(static_cast<unsigned char>(c))));
    }
    return out;
}

std::string ToCp1252(const QString& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        char byte = '?';
        if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
            byte = static_cast<char>(code);
        } else if (code != 0xFFFD) {
            // Only the bytes 0x80-0x9F map to code points outside Latin-1; the undefined ones
            // decode to U+FFFD, which therefore has no byte of its own.
            for (unsigned b = 0x80; b <= 0x9F; ++b) {
                if (fw::Cp1252ToCodePoint(static_cast<unsigned char>(b)) == code) {
                    byte = static_cast<char>(b);
                    break;
                }
            }
        }
        out.push_back(byte);
    }
    return out;
}

}  // namespace qtp
