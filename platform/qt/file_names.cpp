/*
 * Converts file names between bytes and QString without loss, and tells whether bytes are UTF-8.
 * One strict sequence check serves both the test and the decoder; a byte it refuses becomes a lone
 * surrogate, which the encoder turns back into that byte.
 */
#include "platform/qt/file_names.h"

namespace qtp {

namespace {

// The length of the UTF-8 sequence at i, or 0 when the byte there does not start one.
std::size_t SequenceAt(const std::string& s, std::size_t i) {
    // Where char is signed, bytes from 0x80 up would compare as negative without the cast.
    const auto byte = [&s](std::size_t at) { return static_cast<unsigned char>(s[at]); };
    const unsigned lead = byte(i);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    char32_t code = 0;
    // 0xC0 and 0xC1 could only begin overlong forms and leads above 0xF4 would pass U+10FFFF, so
    // they are refused along with stray continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > s.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits: 0xC3 0xA9 gives 3, then 3 * 64 + 0x29 = 0xE9.
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and code points beyond Unicode are not UTF-8.
    const char32_t least = length == 3 ? 0x800 : length == 4 ? 0x10000 : 0x80;
    if (code < least || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
        return 0;
    }
    return length;
}

}  // namespace

bool IsUtf8(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = SequenceAt(bytes, i);
        if (length == 0) {
            return false;
        }
        i += length;
    }
    return true;
}

QString DecodeFileName(const std::string& bytes) {
    QString name;
    std::size_t run = 0;  // start of the valid text not yet converted
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t length = SequenceAt(bytes, i);
        // Valid sequences are only stepped over here; the run is converted in one go when a
        // refused byte or the end is reached.
        if (length != 0) {
            i += length;
            continue;
        }
        name += QString::fromUtf8(bytes.data() + run, static_cast<qsizetype>(i - run));
        // SequenceAt accepts every byte below 0x80, so the result lies in U+DC80..U+DCFF; 0xE9
        // becomes U+DCE9. Only this byte is consumed, and the next is judged afresh.
        name += QChar(static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(bytes[i])));
        run = ++i;
    }
    name += QString::fromUtf8(bytes.data() + run, static_cast<qsizetype>(bytes.size() - run));
    return name;
}

std::string EncodeFileName(const QString& name) {
    std::string bytes;
    qsizetype run = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t unit = name[i].unicode();
        // A low surrogate right after a high one is half of an ordinary pair and stays in the run.
        const bool escaped = unit >= 0xDC80 && unit <= 0xDCFF &&
                             (i == 0 || !QChar::isHighSurrogate(name[i - 1].unicode()));
        if (!escaped) {
            continue;
        }
        bytes += name.mid(run, i - run).toStdString();
        bytes += static_cast<char>(unit - 0xDC00);
        run = i + 1;
    }
    bytes += name.mid(run).toStdString();
    return bytes;
}

}  // namespace qtp
