/*
 * Checks the stored settings and the clipboard against Qt's own classes, so that what the wrappers
 * write is also seen from outside them. The settings tests put values in through one side and read
 * them through the other, starting from an empty store. The clipboard test places one table as
 * SYLK bytes and as text, then replaces it with bytes alone.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSettings>
#include <climits>
#include <string>

#include "platform/qt/clipboard.h"
#include "platform/qt/settings_profile.h"
#include "tests/support/qt_test_app.h"

namespace {

class SettingsProfileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TestApp();
        // The store outlives a test, so it is emptied before and after; a left-over value would
        // hide a missing default.
        qtp::AppSettings().clear();
    }
    void TearDown() override { qtp::AppSettings().clear(); }
};

// Settings edited by hand or left by another version must read as the default, never as a
// wrong number.
TEST_F(SettingsProfileTest, DamagedIntegersReadAsTheDefault) {
    struct Case {
        // An invalid QVariant stands for a key that is absent.
        QVariant stored;
        int expected;
    };
    // The whole string must be an integer that fits an int: 2147483647 is the largest accepted,
    // while -2147483649 is one below the smallest and gives the default 7.
    const Case cases[] = {
        {QVariant(), 7},
        {QStringLiteral("12"), 12},
        {QStringLiteral("-3"), -3},
        {QStringLiteral("abc"), 7},
        {QStringLiteral("12abc"), 7},
        {QStringLiteral(""), 7},
        {QStringLiteral("1.5"), 7},
        {QStringLiteral("99999999999"), 7},
        {QStringLiteral("2147483647"), INT_MAX},
        {QStringLiteral("-2147483649"), 7},
        {QByteArray("\x01\x02", 2), 7},
        {QStringList{QStringLiteral("1"), QStringLiteral("2")}, 7},
    };
    qtp::SettingsProfile profile;
    for (const Case& c : cases) {
        {
            // The scope ends this QSettings object, whose destructor writes pending changes,
            // before the profile reads the key.
            QSettings settings = qtp::AppSettings();
            if (c.stored.isValid()) {
                settings.setValue(QStringLiteral("PageSetup/left"), c.stored);
            } else {
                // All cases share one key, so the absent case has to remove it rather than just
                // skip the write.
                settings.remove(QStringLiteral("PageSetup/left"));
            }
        }
        EXPECT_EQ(profile.GetInt("PageSetup", "left", 7), c.expected)
            << c.stored.toString().toStdString();
    }
}

TEST_F(SettingsProfileTest, ValuesAreWrittenUnderTheProgramsKeyAndReadBack) {
    qtp::SettingsProfile profile;
    EXPECT_TRUE(profile.WriteInt("Settings", "ThickLine", 1));
    EXPECT_TRUE(profile.WriteString(QStringLiteral("Recent File List"), QStringLiteral("File1"),
                                    QStringLiteral("/tmp/x.vlv")));
    // The length is given because the data starts with a NUL, at which a plain C string would end.
    EXPECT_TRUE(profile.WriteBinary(QStringLiteral("BarState"), QStringLiteral("State"),
                                    QByteArray("\0\xff", 2)));

    // Opened directly instead of through AppSettings, so a change of the format, scope or names
    // used there makes the test fail.
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Pelmora"),
                       QStringLiteral("Quentorix"));
    EXPECT_EQ(settings.value(QStringLiteral("Settings/ThickLine")).toInt(), 1);
    EXPECT_EQ(profile.GetInt("Settings", "ThickLine", 0), 1);
    EXPECT_EQ(profile.GetString(QStringLiteral("Recent File List"), QStringLiteral("File1")),
              QStringLiteral("/tmp/x.vlv"));
    EXPECT_EQ(profile.GetBinary(QStringLiteral("BarState"), QStringLiteral("State")),
              QByteArray("\0\xff", 2));
    // A string where bytes belong, and bytes where a string belongs, read as nothing.
    EXPECT_TRUE(
        profile.GetBinary(QStringLiteral("Recent File List"), QStringLiteral("File1")).isEmpty());
    // A string that cannot be read tests as false, whereas unreadable bytes above come back as an
    // empty array.
    EXPECT_FALSE(profile.GetString(QStringLiteral("BarState"), QStringLiteral("State")));
}

// Two table rows, one of them a table point with its own red format, and a type name with an
// accented letter and a Windows-1252 en dash.
const char kSylk[] =
    "ID;PQuentorix\r\n"
    "P;PGeneral\r\n"
    "P;P0.0\r\n"
    "P;P0.00\r\n"
    "P;P[Red]0.0\r\n"
    "P;P[Red]0.00\r\n"
    "B;Y7;X2\r\n"
    "O;L\r\n"
    "F;SM8;R1\r\n"
    "F;SD;R5\r\n"
    "F;P1;FF1G;C1\r\n"
    "F;P2;FF2G;C2\r\n"
    "C;Y1;X1;K\"Pelmora\"\r\n"
    "C;Y2;X1;K\"Vanne r\xe9gl\x96 A->B\"\r\n"
    "C;Y3;X1;K\"DN15/14\"\r\n"
    "C;Y5;X1;K\"Pos\"\r\n"
    "C;X2;K\"Kv\"\r\n"
    "F;P3;FF1G;Y6;X1\r\n"
    "C;K35.549999\r\n"
    "F;P4;FF3G;X2\r\n"
    "C;K0.090000\r\n"
    "C;Y7;X1;K1.260000\r\n"
    "C;X2;K0.126000\r\n"
    "E\r\n";

// The plain text comes from the table's own strings, so the clipboard only decodes it.
const char kTabText[] =
    "Pelmora\nVanne r\xe9gl\x96 A->B\nDN15/14\n\nPos\tKv\n35.5\t0.090\n1.3\t0.126\n";

TEST(QtClipboard, PutsTheExactSylkBytesAndTheTextTable) {
    TestApp();
    qtp::QtClipboard clipboard;
    // The size leaves out the literal's terminating NUL, which must not reach the clipboard.
    ASSERT_TRUE(clipboard.SetDataWithText(fw::ClipboardFormat::Sylk,
                                          reinterpret_cast<const std::uint8_t*>(kSylk),
                                          sizeof kSylk - 1, kTabText));
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    // The SYLK data stays undecoded: the accented letter is still the single byte 0xE9 here, while
    // the text below holds it as a Unicode character.
    EXPECT_EQ(mime->data(QString::fromLatin1(qtp::kSylkMimeType)),
              QByteArray(kSylk, sizeof kSylk - 1));
    // The byte 0x96 of the table text must arrive as U+2013, which is added as a QChar of its own.
    const QString expected = QStringLiteral("Pelmora\n") + QString::fromUtf8("Vanne régl") +
                             QChar(0x2013) +
                             QStringLiteral(" A->B\nDN15/14\n\nPos\tKv\n35.5\t0.090\n1.3\t0.126\n");
    EXPECT_EQ(mime->text(), expected);
    EXPECT_FALSE(mime->hasHtml());
    // The text format may carry parameters such as a charset, so only its start is compared.
    for (const QString& format : mime->formats()) {
        EXPECT_TRUE(format == QString::fromLatin1(qtp::kSylkMimeType) ||
                    format.startsWith(QStringLiteral("text/plain")))
            << format.toStdString();
    }

    // Bytes without text replace the earlier text too, so no stale table is left as text.
    ASSERT_TRUE(clipboard.SetData(fw::ClipboardFormat::Sylk,
                                  reinterpret_cast<const std::uint8_t*>(kSylk), sizeof kSylk - 1));
    // Fetched again, because the earlier pointer belongs to the contents that were just replaced.
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasText());
}

}  // namespace
