/*
 * Translates texts by asking Qt's installed translators and falling back to the input when they
 * have nothing. Lookup works on Unicode; the functions around it convert from and to Windows-1252
 * or UTF-8. InstallTextTranslation hands the two std::string versions to the framework and the
 * core as callbacks.
 */
#include "platform/qt/translation.h"

#include <QByteArray>
#include <QCoreApplication>

#include "core/translate_mark.h"
#include "framework/translate.h"
#include "platform/qt/cp1252.h"

namespace qtp {

namespace {

// The translation, or a null QString when the installed translators have none.
QString Lookup(const char* context, const QString& source) {
    const QByteArray key = source.toUtf8();
    const QString translated = QCoreApplication::translate(context, key.constData());
    // translate() gives the source text back when it finds nothing, so a translation equal to its
    // source also counts as none; the callers test isNull() and then use their own input.
    return translated == source ? QString() : translated;
}

std::string TranslateText(const char* context, const char* text, fw::TextEncoding encoding) {
    const bool cp1252 = encoding == fw::TextEncoding::Cp1252;
    const QString translated = Lookup(context, cp1252 ? FromCp1252(text) : QString::fromUtf8(text));
    if (translated.isNull()) {
        // The original bytes go back without a round trip through QString.
        return text;
    }
    return cp1252 ? ToCp1252(translated) : translated.toStdString();
}

std::string TranslateUtf8(const char* context, const char* text) {
    return TranslateText(context, text, fw::TextEncoding::Utf8);
}

}  // namespace

QString TranslatedCp1252(const char* context, const std::string& text) {
    const QString source = FromCp1252(text);
    const QString translated = Lookup(context, source);
    return translated.isNull() ? source : translated;
}

QString TranslatedUtf8(const char* context, const std::string& text) {
    const QString source = QString::fromStdString(text);
    const QString translated = Lookup(context, source);
    return translated.isNull() ? source : translated;
}

void InstallTextTranslation() {
    fw::SetTranslateFunction(&TranslateText);
    core::SetTranslateFunction(&TranslateUtf8);
}

}  // namespace qtp
