#pragma once

#include <QString>
#include <string>

namespace qtp {

// The context in which the ui translates the texts of a Qt-free layer it shows: the one its
// QX_TRANSLATE_NOOP marks name.
inline constexpr char kCoreContext[] = "core";
inline constexpr char kResContext[] = "res";
inline constexpr char kDocumentContext[] = "document";
inline constexpr char kViewsContext[] = "views";

// A marked text of a Qt-free layer in the language of the installed translators, or the text
// itself, decoded as Windows-1252 or UTF-8, when there is none.
QString TranslatedCp1252(const char* context, const std::string& text);
QString TranslatedUtf8(const char* context, const std::string& text);

// Lets the Qt-free layers translate through the application's translators (fw::Translate);
// the desktop program does this at its start, the command-line tool never.
void InstallTextTranslation();

}  // namespace qtp
