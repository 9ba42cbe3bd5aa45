/*
 * Keeps the user's language choice in the settings and applies it to the running program as a
 * default locale and two translators. The menu handler only stores a new choice; InstallUiLanguage
 * does the switching, with the language its caller passes in. Each translator lives in a static
 * slot, so a repeated install can find and remove the one before.
 */
#include "ui/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <array>
#include <memory>

#include "framework/services.h"
#include "platform/qt/cp1252.h"
#include "platform/qt/settings_profile.h"
#include "platform/qt/translation.h"
#include "res/command_ids.h"

namespace {

const QString kSection = QStringLiteral("Settings");
const QString kEntry = QStringLiteral("Language");

// Where the build puts the program's .qm files: into its resources.
const QString kOwnTranslations = QStringLiteral(":/quentorix/translations");

struct LanguageCommand {
    unsigned id;
    UiLanguage language;
};
// Both the menu's check marks and its actions come from this table, so a language missing here has
// no working command.
constexpr std::array<LanguageCommand, 3> kCommands = {{
    {res::ID_LANGUAGE_SYSTEM, UiLanguage::System},
    {res::ID_LANGUAGE_ENGLISH, UiLanguage::English},
    {res::ID_LANGUAGE_GERMAN, UiLanguage::German},
}};

QLocale LocaleOf(UiLanguage language) {
    switch (language) {
        case UiLanguage::English:
            return QLocale(QLocale::English, QLocale::UnitedStates);
        case UiLanguage::German:
            return QLocale(QLocale::German, QLocale::Germany);
        case UiLanguage::System:
            break;
    }
    return QLocale::system();
}

// The translators of this run; replaced, never stacked, when the language is installed again.
std::unique_ptr<QTranslator>& OwnTranslator() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}
std::unique_ptr<QTranslator>& QtTranslator() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

void Replace(std::unique_ptr<QTranslator>& slot, const QLocale& locale, const QString& name,
             const QString& folder) {
    // The old translator goes even if nothing replaces it; otherwise a switch from German to
    // English would leave German texts in place.
    if (slot != nullptr) {
        QCoreApplication::removeTranslator(slot.get());
        slot.reset();
    }
    // Owned locally until it has loaded, so a failed load frees it and leaves the slot empty.
    auto translator = std::make_unique<QTranslator>();
    // English is the language of the texts themselves: nothing to load.
    if (locale.language() == QLocale::English || !translator->load(locale, name, "_", folder)) {
        return;
    }
    QCoreApplication::installTranslator(translator.get());
    // installTranslator does not take ownership, so the slot must keep the object alive for as
    // long as it is installed.
    slot = std::move(translator);
}

}  // namespace

UiLanguage StoredUiLanguage() {
    qtp::SettingsProfile profile;
    const QString value = profile.GetString(kSection, kEntry).value_or(QString());
    if (value == QLatin1String("de")) {
        return UiLanguage::German;
    }
    if (value == QLatin1String("en")) {
        return UiLanguage::English;
    }
    // A missing entry and an unknown code both end here, so a damaged setting falls back to the
    // system's language.
    return UiLanguage::System;
}

void StoreUiLanguage(UiLanguage language) {
    // System has no code of its own: it is written as an empty value, which StoredUiLanguage reads
    // back as System.
    const QString value = language == UiLanguage::German    ? QStringLiteral("de")
                          : language == UiLanguage::English ? QStringLiteral("en")
                                                            : QString();
    qtp::SettingsProfile().WriteString(kSection, kEntry, value);
}

void InstallUiLanguage(UiLanguage language) {
    const QLocale locale = LocaleOf(language);
    // A QLocale built without arguments takes this default, which is how FieldDecimalSeparator
    // comes to follow the chosen language.
    QLocale::setDefault(locale);
    Replace(OwnTranslator(), locale, QStringLiteral("quentorix"), kOwnTranslations);
    Replace(QtTranslator(), locale, QStringLiteral("qt"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    qtp::InstallTextTranslation();
}

bool OnLanguageCmdMsg(unsigned id, fw::CommandCode code, fw::CmdUI* ui) {
    for (const LanguageCommand& command : kCommands) {
        if (command.id != id) {
            continue;
        }
        if (code == fw::CommandCode::Execute) {
            // Choosing the language already stored writes nothing and shows no message.
            if (command.language != StoredUiLanguage()) {
                StoreUiLanguage(command.language);
                fw::GetServices().messageBoxes->Show(
                    qtp::ToCp1252(QCoreApplication::translate(
                        "Language", "The language changes when Quentorix starts again.")),
                    fw::MB_ICONINFORMATION);
            }
        } else if (ui != nullptr) {
            ui->Enable(true);
            // Compares with the stored choice, not the running language, so the mark moves at once
            // although the texts change only after a restart.
            ui->SetCheck(command.language == StoredUiLanguage() ? 1 : 0);
        }
        return true;
    }
    // Not a language command: the caller may offer it to another handler.
    return false;
}
