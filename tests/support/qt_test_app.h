#pragma once

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

// The one QApplication of a UI test program, created on first use on the offscreen platform,
// with settings kept in a temporary folder so that no test touches the user's own. The program
// speaks English whatever the machine's locale, unless the test program has set
// QX_TEST_KEEP_LOCALE and a locale of its own before.
inline QApplication& TestApp() {
    static int argc = 1;
    static char name[] = "qx_ui_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!qEnvironmentVariableIsSet("QX_TEST_KEEP_LOCALE")) {
            qputenv("LC_ALL", "C.UTF-8");
            qunsetenv("LANGUAGE");
        }
        QStandardPaths::setTestModeEnabled(true);
        auto* a = new QApplication(argc, argv);
        static QTemporaryDir settingsDir;
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
        return a;
    }();
    return *app;
}
