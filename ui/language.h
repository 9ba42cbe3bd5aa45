#pragma once

#include "framework/command_target.h"

// The language the desktop program speaks: the system's, or one chosen under View > Language.
enum class UiLanguage { System, English, German };

// The choice kept under Settings/Language: "de", "en", or the system's for anything else.
UiLanguage StoredUiLanguage();
void StoreUiLanguage(UiLanguage language);

// Installs the program's translation and Qt's own for the language, and the locale its number
// fields follow, in place of what an earlier call installed; before any window is made.
void InstallUiLanguage(UiLanguage language);

// View > Language: the check mark sits on the stored choice; a choice is stored and the user told
// that it applies from the next start.
bool OnLanguageCmdMsg(unsigned id, fw::CommandCode code, fw::CmdUI* ui);
