#pragma once

#include <string>
#include <vector>

// Marks a word of core that the desktop program shows translated (a state, a kind), for
// lupdate, which reads it as QT_TRANSLATE_NOOP(context, text); it stays the English literal,
// which the command-line tool and the files keep. framework/translate.h defines the same.
#ifndef QX_TRANSLATE_NOOP
#define QX_TRANSLATE_NOOP(context, text) text
#endif
// Marks a message of core the same way and gives its translation at once (core::Translate).
#define QX_CORE_TR(context, text) ::core::Translate(context, text)

namespace core {

// The installed translation of a marked text, or the text itself, byte for byte, when there is
// none: only the desktop program installs a translator, so the command-line tool's messages
// stay English. UTF-8 in and out.
std::string Translate(const char* context, const char* text);

// The desktop program installs its translator here; null removes it.
using TranslateFunction = std::string (*)(const char* context, const char* text);
void SetTranslateFunction(TranslateFunction function);

// The pattern with %1 ... %9 replaced by the arguments, so that a translation may order them as
// its language needs; a placeholder without an argument stays as it is.
std::string FillPlaceholders(const std::string& pattern, const std::vector<std::string>& args);

}  // namespace core
