#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/qt/cp1252.h"

namespace {

struct Message {
    QString file;
    QString context;
    QString source;
    QString translation;
    QString type;  // "unfinished", "vanished", "obsolete", or empty when finished
};

std::vector<Message> ReadMessages() {
    std::vector<Message> messages;
    const QDir dir(QStringLiteral(QX_TRANSLATIONS_DIR));
    for (const QString& name : dir.entryList({QStringLiteral("*.ts")}, QDir::Files)) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        QXmlStreamReader xml(&file);
        QString context;
        Message message;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement()) {
                continue;
            }
            if (xml.name() == QLatin1String("name")) {
                context = xml.readElementText();
            } else if (xml.name() == QLatin1String("message")) {
                message = Message{name, context, {}, {}, {}};
            } else if (xml.name() == QLatin1String("source")) {
                message.source = xml.readElementText();
            } else if (xml.name() == QLatin1String("translation")) {
                message.type = xml.attributes().value(QLatin1String("type")).toString();
                message.translation = xml.readElementText();
                messages.push_back(message);
            }
        }
        EXPECT_FALSE(xml.hasError())
            << name.toStdString() << ": " << xml.errorString().toStdString();
    }
    return messages;
}

std::string Where(const Message& m) {
    return (m.file + " [" + m.context + "] " + m.source).toStdString();
}

QStringList Placeholders(const QString& text) {
    static const QRegularExpression placeholder(QStringLiteral("%[0-9]"));
    QStringList found;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text)) {
        found << match.captured();
    }
    found.sort();
    return found;
}

// The number of mnemonic marks: a single '&', not the "&&" of a written ampersand.
int Mnemonics(const QString& text) {
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            count += i + 1 < text.size() && text[i + 1] != '&' ? 1 : 0;
            ++i;
        }
    }
    return count;
}

TEST(Translations, ThereIsAGermanOne) {
    EXPECT_TRUE(QFile::exists(QStringLiteral(QX_TRANSLATIONS_DIR "/quentorix_de.ts")));
}

TEST(Translations, EveryTextIsTranslatedAndFinished) {
    const std::vector<Message> messages = ReadMessages();
    ASSERT_FALSE(messages.empty());
    for (const Message& m : messages) {
        EXPECT_EQ(m.type.toStdString(), "") << Where(m);
        EXPECT_FALSE(m.translation.trimmed().isEmpty()) << Where(m);
    }
}

// The program fills in placeholders, splits prompts from tooltips at the line break, shows the
// shortcut after the tab and underlines one mnemonic: a translation keeps each of them.
TEST(Translations, KeepThePlaceholdersLinesShortcutsAndMnemonicsOfTheirSource) {
    for (const Message& m : ReadMessages()) {
        EXPECT_EQ(Placeholders(m.translation), Placeholders(m.source)) << Where(m);
        EXPECT_EQ(m.translation.count('\n'), m.source.count('\n')) << Where(m);
        EXPECT_EQ(m.translation.count('\t'), m.source.count('\t')) << Where(m);
        EXPECT_EQ(Mnemonics(m.translation), Mnemonics(m.source)) << Where(m);
        EXPECT_EQ(m.translation.count(QStringLiteral("&&")), m.source.count(QStringLiteral("&&")))
            << Where(m);
    }
}

// The letter a mnemonic underlines, or a null QChar.
QChar MnemonicLetter(const QString& text) {
    const QString label =
        QString(text.section('\t', 0, 0)).replace(QStringLiteral("&&"), QString());
    const qsizetype at = label.indexOf('&');
    return at >= 0 && at + 1 < label.size() ? label.at(at + 1).toLower() : QChar();
}

// Outside the resources (whose menus the UI tests check one by one), a context is one dialog or
// pane: Alt and a letter reaches one field of it, in every language.
TEST(Translations, MnemonicsAreUniqueWithinEachDialog) {
    std::map<std::string, QString> taken;  // file, context, side and letter -> text
    for (const Message& m : ReadMessages()) {
        if (m.context == QLatin1String("res")) {
            continue;
        }
        for (const auto& [side, text] :
             {std::pair{"source", m.source}, {"translation", m.translation}}) {
            const QChar letter = MnemonicLetter(text);
            if (letter.isNull()) {
                continue;
            }
            const std::string key =
                (m.file + '|' + m.context + '|' + side + '|' + letter).toStdString();
            const auto [it, fresh] = taken.emplace(key, text);
            EXPECT_TRUE(fresh) << Where(m) << ": " << text.toStdString() << " and "
                               << it->second.toStdString();
        }
    }
}

// lupdate reads an escape such as "\u00B0C" as one character (U+0B0C), so that the text the
// program looks up is not there: sources hold only the scripts and signs the program writes.
TEST(Translations, SourcesHoldOnlyTheCharactersTheProgramWrites) {
    for (const Message& m : ReadMessages()) {
        for (const QChar c : m.source) {
            const char16_t u = c.unicode();
            EXPECT_TRUE(u < 0x0400 || (u >= 0x2000 && u < 0x2300)) << Where(m);
        }
    }
}

// The resources' and the drawing's texts reach the screen as Windows-1252 bytes.
TEST(Translations, TextsShownAsWindows1252BytesHaveNoOtherCharacters) {
    for (const Message& m : ReadMessages()) {
        if (m.context == QLatin1String("res") || m.context == QLatin1String("views")) {
            EXPECT_EQ(qtp::FromCp1252(qtp::ToCp1252(m.translation)), m.translation) << Where(m);
        }
    }
}

}  // namespace
