#pragma once

#include <QString>
#include <string>

namespace qtp {

// File names as the system gives them are bytes, mostly UTF-8. Qt's own conversion turns bytes
// that are not UTF-8 into U+FFFD, after which the file can no longer be found; these keep
// each such byte as a lone surrogate U+DC80..U+DCFF, so that the round trip gives back the
// exact bytes. Valid UTF-8 converts as QFile::decodeName and QFile::encodeName do.
QString DecodeFileName(const std::string& bytes);
std::string EncodeFileName(const QString& name);

// Whether the bytes are UTF-8 throughout, so that the name survives as plain text.
bool IsUtf8(const std::string& bytes);

}  // namespace qtp
