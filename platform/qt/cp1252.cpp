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

}  // namespace qtp
