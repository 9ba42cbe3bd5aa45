#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <map>
#include <string>
#include <vector>

// The letter Alt reaches a text's field or menu by, lower case: the one after its '&' ("&&" is
// an ampersand shown); null where the text has none.
inline QChar MnemonicLetter(const QString& text) {
    const qsizetype at = QString(text).replace(QStringLiteral("&&"), QString()).indexOf('&');
    return at >= 0 && at + 1 < text.size() ? text.at(at + 1).toLower() : QChar();
}

// The texts of a pane's labels, then of its buttons.
inline QStringList LabelAndButtonTexts(const QWidget& pane) {
    QStringList texts;
    for (const QLabel* label : pane.findChildren<QLabel*>()) {
        texts << label->text();
    }
    for (const QAbstractButton* button : pane.findChildren<QAbstractButton*>()) {
        texts << button->text();
    }
    return texts;
}

// Each text whose letter a menu of the bar or an earlier text already takes, as "B and A".
inline std::vector<std::string> MnemonicClashes(const QMenuBar& menus, const QStringList& texts) {
    std::map<QChar, QString> taken;
    for (const QAction* menu : menus.actions()) {
        taken.emplace(MnemonicLetter(menu->text()), menu->text());
    }
    std::vector<std::string> clashes;
    for (const QString& text : texts) {
        const QChar key = MnemonicLetter(text);
        if (key.isNull()) {
            continue;
        }
        const auto [it, fresh] = taken.emplace(key, text);
        if (!fresh) {
            clashes.push_back(text.toStdString() + " and " + it->second.toStdString());
        }
    }
    return clashes;
}
