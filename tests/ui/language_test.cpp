/*
 * Runs the desktop application under a German system locale and checks the language of its menus,
 * tooltips, messages, chart, project table and PDF report, with and without a stored choice. The
 * fixture sets the locale before the application exists; a test may then store a language, calls
 * Start() and reads the texts from the frame. That order matters, since a choice made while the
 * program runs reaches the menus at the next start. One helper walks a menu tree for doubled
 * mnemonics, another turns a PDF into text. The command-line tool runs as a separate process and
 * must stay English.
 */
#include "ui/language.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "document/project/project.h"
#include "document/project/project_file.h"
#include "platform/qt/popup_menu.h"
#include "platform/qt/project_report_pdf.h"
#include "platform/qt/settings_profile.h"
#include "res/command_ids.h"
#include "res/resources.h"
#include "tests/support/desktop_app_test.h"
#include "tests/support/mnemonics.h"
#include "tests/support/recording_dc.h"
#include "ui/balancing/balancing_pane.h"
#include "ui/project/project_controller.h"
#include "ui/project/project_model.h"
#include "views/chart_view.h"

namespace {

// The environment is set once for the suite, the language again after each test, because a test
// that stores "en" or "de" would otherwise leave its language installed for the next one.
class LanguageTest : public DesktopAppTest {
  protected:
    // The environment of a German desktop, before the application exists.
    static void SetUpTestSuite() {
        qputenv("QX_TEST_KEEP_LOCALE", "1");
        // These variables take precedence over LANG, so one inherited from the developer's shell,
        // such as LC_ALL=C, would hide the German value set below.
        qunsetenv("LC_ALL");
        qunsetenv("LC_MESSAGES");
        qunsetenv("LANGUAGE");
        qputenv("LANG", "de_DE.UTF-8");
    }
    void SetUp() override {
        DesktopAppTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so a wrong locale shows up as
        // this one message and not as a row of text mismatches.
        ASSERT_EQ(QLocale::system().language(), QLocale::German) << "run under LANG=de_DE.UTF-8";
    }
    void TearDown() override {
        DesktopAppTest::TearDown();
        // The next test starts from the system's language again.
        InstallUiLanguage(UiLanguage::System);
    }
    // Takes a language code, "en" or "de" in these tests, and must run before Start() for the
    // menus to follow it.
    void StoreLanguage(const char* value) {
        qtp::SettingsProfile().WriteString(QStringLiteral("Settings"), QStringLiteral("Language"),
                                           QString::fromLatin1(value));
    }
    // The texts keep their "&", so a comparison covers the mnemonic letters and the order of the
    // menus as well as the words.
    QStringList TopMenuTexts() const {
        QStringList texts;
        for (const QAction* action : frame->menuBar()->actions()) {
            texts << action->text();
        }
        return texts;
    }
    // The id must belong to at least one menu item: value(0) of an empty list is a null pointer,
    // and it is dereferenced here. The text includes the shortcut after the tab.
    QString MenuText(unsigned id) const { return frame->MenuActions(id).value(0)->text(); }
};

TEST_F(LanguageTest, AGermanSystemGetsGermanMenusPromptsAndTooltips) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(TopMenuTexts(), QStringList({QStringLiteral("&Datei"), QStringLiteral("&Bearbeiten"),
                                           QStringLiteral("&Ansicht"), QStringLiteral("&Hilfe")}));
    EXPECT_EQ(MenuText(res::ID_FILE_NEW), QStringLiteral("&Neu\tStrg+N"));
    EXPECT_EQ(MenuText(res::ID_EDIT_UNDO), QStringLiteral("&Rückgängig\tStrg+Z"));
    // The mnemonic falls inside the number, on its last digit, and the number itself is written
    // with the decimal comma.
    EXPECT_EQ(MenuText(res::ID_SETTINGS_STEP_0_05), QStringLiteral("Schrittweite 0,0&5"));
    EXPECT_EQ(frame->MenuActions(res::ID_SETTINGS_STEP_0_1).value(0)->statusTip(),
              QStringLiteral("Einstellwerte in Schritten von 0,1 zeigen"));
    EXPECT_EQ(frame->ToolbarAction(res::ID_FILE_PRINT)->toolTip(), QStringLiteral("Drucken"));
    EXPECT_EQ(frame->MessagePane()->text(), QStringLiteral("Bereit"));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Unbenannt - Quentorix"));
}

TEST_F(LanguageTest, EnglishChosenOnAGermanSystemShowsTheEnglishTextsAsWritten) {
    StoreLanguage("en");
    ASSERT_TRUE(Start());
    EXPECT_EQ(TopMenuTexts(), QStringList({QStringLiteral("&File"), QStringLiteral("&Edit"),
                                           QStringLiteral("&View"), QStringLiteral("&Help")}));
    EXPECT_EQ(MenuText(res::ID_FILE_NEW), QStringLiteral("&New\tCtrl+N"));
    EXPECT_EQ(frame->ToolbarAction(res::ID_FILE_PRINT)->toolTip(), QStringLiteral("Print"));
    EXPECT_EQ(frame->MessagePane()->text(), QStringLiteral("Ready"));
    // QLocale() is the application's default locale, not the system's, which is still German here.
    // The stored choice therefore has to change the number format along with the words.
    EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral("."));
}

TEST_F(LanguageTest, GermanChosenFollowsTheGermanLocaleForNumbers) {
    // The same language as the system's, but reached through the stored choice instead of the
    // locale.
    StoreLanguage("de");
    ASSERT_TRUE(Start());
    EXPECT_EQ(TopMenuTexts().value(0), QStringLiteral("&Datei"));
    EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
}

// Every menu's mnemonics are unique, so that Alt and a letter always reaches one item.
void ExpectUniqueMnemonics(const QMenu& menu, const QString& where) {
    // Letters have to be unique within one menu, not across menus, so each call starts an empty
    // map and a submenu gets its own through the recursion.
    std::map<QChar, QString> seen;
    for (const QAction* action : menu.actions()) {
        // What follows the tab is the shortcut, which holds no mnemonic.
        const QString text = action->text().section('\t', 0, 0);
        // Stops one short of the end because the body reads text[i + 1]; a lone "&" at the very
        // end marks nothing.
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            if (text[i] != '&') {
                continue;
            }
            // A doubled "&" is a literal ampersand. In "A && &B" the pair at 2 and 3 is stepped
            // over, and the "&" at 5 yields the key "b".
            if (text[i + 1] != '&') {
                // Alt and a letter make no difference between cases, so "&Datei" and "&drucken"
                // would clash.
                const QChar key = text[i + 1].toLower();
                EXPECT_EQ(seen.count(key), 0u) << where.toStdString() << ": " << text.toStdString()
                                               << " and " << seen[key].toStdString();
                seen[key] = text;
            }
            // Skips the character after the "&" too; otherwise the second half of "&&" would be
            // taken for the start of a mnemonic.
            ++i;
        }
        if (action->menu() != nullptr) {
            ExpectUniqueMnemonics(*action->menu(), where + " > " + text);
        }
    }
}

TEST_F(LanguageTest, GermanMnemonicsDoNotClashInAnyMenu) {
    ASSERT_TRUE(Start());
    // Gathers the top-level actions in a menu so that the same check can take the menu bar. The
    // actions still belong to their owners, and their submenus are reached through action->menu().
    QMenu bar;
    for (QAction* action : frame->menuBar()->actions()) {
        bar.addAction(action);
    }
    ExpectUniqueMnemonics(bar, QStringLiteral("menu bar"));
    for (const int popup : {res::kChartPopup, res::kTablePopup}) {
        // Built without a parent, so the unique_ptr is the sole owner.
        const std::unique_ptr<QMenu> menu = qtp::BuildPopupMenu(res::ContextMenu(popup), nullptr);
        // A popup whose entries had no text would pass the uniqueness check with nothing to
        // compare, hence this check first.
        EXPECT_EQ(menu->actions().value(0)->text().isEmpty(), false);
        ExpectUniqueMnemonics(*menu, QStringLiteral("context menu %1").arg(popup));
    }
}

// Alt and a letter reaches either a field of the balancing pane or a menu, in German too.
TEST_F(LanguageTest, TheBalancingPanesGermanMnemonicsDifferFromEachOtherAndTheMenus) {
    ASSERT_TRUE(Start());
    const QStringList texts = LabelAndButtonTexts(*frame->BalancingPane());
    // Makes sure the list really holds the pane's German texts; an empty or English list could be
    // free of clashes and prove nothing about German.
    EXPECT_TRUE(texts.contains(QStringLiteral("Durch&fluss:"))) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("&Nennweiten finden")));
    // Compared with an empty list rather than by its size, so that a failure prints the clashing
    // entries.
    const std::vector<std::string> clashes = MnemonicClashes(*frame->menuBar(), texts);
    EXPECT_EQ(clashes, std::vector<std::string>{});
}

// A mistyped field says what is wrong in German, the decimal comma's hint included.
TEST_F(LanguageTest, TheBalancingPanesMessagesAreGerman) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_VIEW_BALANCING));
    QApplication::processEvents();
    CBalancingPane& pane = *frame->BalancingPane();
    const struct {
        const char* flow;
        const char* expected;
    } cases[] = {
        {"abc", "Durchfluss: \"abc\" enthält keine Zahl"},
        {"2.5", "Durchfluss: \"2.5\": 2,5 schreiben"},
    };
    for (const auto& c : cases) {
        // Emptied first, since both cases share the pane: without this the second flow could end
        // up as "abc2.5".
        pane.FlowField()->selectAll();
        pane.FlowField()->del();
        pane.FlowField()->insert(QString::fromLatin1(c.flow));
        // The pressure field gets a valid number in both cases, which leaves the flow as the field
        // to complain about.
        pane.DpField()->selectAll();
        pane.DpField()->del();
        pane.DpField()->insert(QStringLiteral("10"));
        QApplication::processEvents();
        EXPECT_TRUE(pane.DesignMessage()->text().contains(QString::fromUtf8(c.expected)))
            << c.flow << ": " << pane.DesignMessage()->text().toStdString();
    }
}

TEST_F(LanguageTest, ViewLanguageStoresTheChoiceAndMovesTheCheckMark) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(frame->QueryCommand(res::ID_LANGUAGE_SYSTEM).m_nCheck, 1);
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_LANGUAGE_ENGLISH));
    EXPECT_EQ(StoredUiLanguage(), UiLanguage::English);
    EXPECT_EQ(frame->QueryCommand(res::ID_LANGUAGE_SYSTEM).m_nCheck, 0);
    EXPECT_EQ(frame->QueryCommand(res::ID_LANGUAGE_ENGLISH).m_nCheck, 1);
    // Said in the language the program speaks now; the menus change at the next start.
    ASSERT_EQ(boxes.texts.size(), 1u);
    // One byte per character here, \xE4 being the "ä". The literal is split after it because the
    // "c" that follows is a hex digit and would be read as part of the escape.
    EXPECT_EQ(boxes.texts[0],
              "Die Sprache wechselt beim n\xE4"
              "chsten Start von Quentorix.");
    EXPECT_EQ(TopMenuTexts().value(0), QStringLiteral("&Datei"));

    // German is what the program already speaks, yet this counts as a change, because the stored
    // choice was English. The message depends on the stored choice, not on the language in use.
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_LANGUAGE_GERMAN));
    EXPECT_EQ(StoredUiLanguage(), UiLanguage::German);
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_LANGUAGE_SYSTEM));
    EXPECT_EQ(StoredUiLanguage(), UiLanguage::System);
    // Choosing the language already chosen says nothing.
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_LANGUAGE_SYSTEM));
    // One message each for English, German and the first return to System; the repeated System
    // adds none.
    EXPECT_EQ(boxes.texts.size(), 3u);
}

// The chart's words are translated where it is drawn; its numbers keep their form.
TEST_F(LanguageTest, TheChartAndItsReadoutNameThePositionInGerman) {
    ASSERT_TRUE(Start());
    CQuentorixView& chart = *frame->Chart();
    // Records the drawing calls instead of painting, so the words can be compared as strings.
    fw::RecordingDC dc;
    chart.OnDraw(&dc);
    std::vector<std::string> texts;
    for (const fw::RecordingDC::Call& call : dc.Calls(fw::RecordingDC::Op::TextOut)) {
        texts.push_back(call.text);
    }
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Stellung"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "Pos"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Kv"), texts.end());
    // The middle of the window lies over the plot; outside it the readout is empty and both checks
    // below would fail.
    const std::string readout = chart.ReadoutAt({chart.m_cxClient / 2, chart.m_cyClient / 2});
    // rfind with position 0 tries the start of the string alone, which makes it a test for the
    // prefix.
    EXPECT_EQ(readout.rfind("Stellung ", 0), 0u) << readout;
    EXPECT_NE(readout.find('.'), std::string::npos) << readout;
}

// Returns what pdftotext writes to standard output, or an empty string when the pipe cannot be
// opened. -layout keeps the columns of a table row on one line. The path may contain spaces but no
// single quote, which would end the shell's quoting.
std::string PdfText(const std::string& path) {
    std::string text;
    FILE* pipe = ::popen(("pdftotext -layout '" + path + "' - 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) {
        return text;
    }
    char buffer[4096];
    // The last block is usually short, so n bytes are appended and not the whole buffer: 10000
    // bytes arrive as 4096, 4096 and 1808.
    for (std::size_t n = 0; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        text.append(buffer, n);
    }
    ::pclose(pipe);
    return text;
}

// Shared by the report, table and command-line tests; their expected values, such as 296.6 and
// "within", depend on this project's data.
const std::string kProjectFixture = std::string(QX_FIXTURES_DIR) + "/project_building.json";

// The desktop's report: German words, the locale's decimal comma, the project's own texts as
// they are.
TEST_F(LanguageTest, TheReportPdfSpeaksGermanWithDecimalCommas) {
    if (std::system("pdftotext -v >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    ASSERT_TRUE(Start());
    std::string error;
    const std::unique_ptr<doc::Project> project = doc::ReadProjectFile(kProjectFixture, &error);
    ASSERT_NE(project, nullptr) << error;
    QByteArray bytes;
    // Writes into bytes, which therefore has to outlive the buffer.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QString why;
    // The decimal mark is handed over as an argument, while the words follow the language in place
    // since Start().
    ASSERT_GT(qtp::WriteProjectReportPdf(*project, qtp::ReportPage{}, &buffer, &why, ','), 0)
        << why.toStdString();
    const QString path = files.filePath(QStringLiteral("bericht.pdf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing flushes the file, so that pdftotext, a separate process, finds the complete PDF.
    file.close();
    const std::string text = PdfText(path.toStdString());
    for (const char* expected :
         {"Inbetriebnahmeprotokoll: Riverside school, heating", "Objekt: 12 Mill Lane",
          "Bearbeiter: J. Example", "-10 % bis +10 %", "Kennzeichen", "Einbauort", "Abweichung",
          "Bemerkung", "296,6", "-1,1 %", "in Toleranz", "zu niedrig", "Seite 1 von 1",
          "Ventile:", "Boiler room, riser 1", "Ventildaten: eingebauter Katalog (Beispielwerte"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
    }
    // Finding "296,6" does not rule out another place that still prints a point, so the English
    // form must be absent too.
    EXPECT_EQ(text.find("296.6"), std::string::npos) << text;
}

// The project table: German headings and status words, numbers with the decimal comma.
TEST_F(LanguageTest, TheProjectTableSpeaksGermanWithDecimalCommas) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(frame->OpenProjectFile(QString::fromStdString(kProjectFixture)));
    const CProjectModel& model = frame->Project()->Model();
    QStringList headings;
    for (int c = 0; c < model.columnCount(); ++c) {
        headings << model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    }
    for (const char* heading : {"Kennzeichen", "Einbauort", "Durchfluss Auslegung l/h",
                                "Voreinstellung", "Abweichung", "Status", "Bemerkung"}) {
        // On a string list contains() compares whole entries, so "Status" is not satisfied by a
        // longer heading. Column order and further columns are left open.
        EXPECT_TRUE(headings.contains(QString::fromUtf8(heading))) << heading;
    }
    QStringList first;
    for (int c = 0; c < model.columnCount(); ++c) {
        first << model.data(model.index(0, c), Qt::DisplayRole).toString();
    }
    EXPECT_TRUE(first.contains(QStringLiteral("in Toleranz"))) << first.join('|').toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("296,6"))) << first.join('|').toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("-1,1 %"))) << first.join('|').toStdString();
}

// The command-line tool speaks English on a German system too: its output is for scripts.
TEST_F(LanguageTest, TheCommandLineToolsReportStaysEnglishOnAGermanSystem) {
    if (std::system("pdftotext -v >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    const std::string pdf = files.filePath(QStringLiteral("report.pdf")).toStdString();
    // The tool inherits this process's environment, LANG=de_DE.UTF-8 included, so it does run on a
    // German system although no frame is started here.
    ASSERT_EQ(std::system((std::string(QX_CLI_PATH) + " report '" + kProjectFixture +
                           "' --format pdf -o '" + pdf + "'")
                              .c_str()),
              0);
    const std::string text = PdfText(pdf);
    for (const char* expected : {"Commissioning report: Riverside school, heating",
                                 "Site: 12 Mill Lane", "296.6", "within", "Page 1 of 1"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
    }
}

TEST_F(LanguageTest, QtsOwnDialogsUseQtsGermanTranslation) {
    ASSERT_TRUE(Start());
    // translate() returns the source text when it finds no translation, so an unchanged "Cancel"
    // is taken to mean that Qt's catalogue is missing.
    if (QCoreApplication::translate("QPlatformTheme", "Cancel") == QStringLiteral("Cancel")) {
        GTEST_SKIP() << "Qt's German translation (qt6-translations-l10n) is not installed";
    }
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
}

}  // namespace
