#pragma once

#include <string>

// Marks a text a person reads in the desktop program, for lupdate, which reads it as
// QT_TRANSLATE_NOOP(context, text). It stays the English literal: what reaches a file or the
// command-line tool stays English, and the desktop program translates the text where it shows it.
#ifndef QX_TRANSLATE_NOOP
#define QX_TRANSLATE_NOOP(context, text) text
#endif
// Marks a text the same way and gives its translation at once (see fw::Translate).
#define QX_TR(context, text) ::fw::Translate(context, text)
#define QX_TR_CP1252(context, text) ::fw::Translate(context, text, ::fw::TextEncoding::Cp1252)

namespace fw {

// How a text's bytes are to be read: the drawing and the message boxes take Windows-1252, the
// report and the JSON take UTF-8.
enum class TextEncoding { Utf8, Cp1252 };

// The installed translation of a marked text in the same encoding, or the text itself, byte for
// byte, when there is none: the command-line tool installs no translator, so its texts stay
// English.
std::string Translate(const char* context, const char* text,
                      TextEncoding encoding = TextEncoding::Utf8);

// The desktop program installs its translator here; null removes it.
using TranslateFunction = std::string (*)(const char* context, const char* text,
                                          TextEncoding encoding);
void SetTranslateFunction(TranslateFunction function);

}  // namespace fw
