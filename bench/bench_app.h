#pragma once

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <string>

// Where a benchmark's widgets are shown: the offscreen platform unless one is named, or, for a
// benchmark worth watching, the display when there is one.
enum class BenchScreen { Offscreen, DisplayIfAny };

// The one QApplication of a widget benchmark, created on first use, with its settings in a
// folder of their own, never the user's.
inline QApplication& BenchApp(const char* name, BenchScreen screen) {
    static std::string programName = name;
    static int argc = 1;
    static char* argv[] = {programName.data(), nullptr};
    static QApplication* app = [screen] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
            (screen == BenchScreen::Offscreen || qEnvironmentVariableIsEmpty("DISPLAY"))) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        QStandardPaths::setTestModeEnabled(true);
        auto* a = new QApplication(argc, argv);
        static QTemporaryDir settings;
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
        return a;
    }();
    return *app;
}
