#include "platform/qt/settings_profile.h"

#include <QMetaType>
#include <QRegularExpression>
#include <limits>

namespace qtp {

namespace {

QString Key(const QString& section, const QString& entry) {
    return section + '/' + entry;
}

QString Key(const std::string& section, const std::string& entry) {
    return Key(QString::fromStdString(section), QString::fromStdString(entry));
}

bool Written(QSettings& settings) {
    settings.sync();
    return settings.status() == QSettings::NoError;
}

}  // namespace

QSettings AppSettings() {
    // The default format is the native one unless tests chose files in a folder of their own;
    // the two-name constructor would ignore that choice.
    return QSettings(QSettings::defaultFormat(), QSettings::UserScope, QStringLiteral("Pelmora"),
                     QStringLiteral("Quentorix"));
}

std::optional<int> ParseStoredInt(const QVariant& value) {
    if (!value.isValid()) {
        return std::nullopt;
    }
    qlonglong n = 0;
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort: {
            bool ok = false;
            n = value.toLongLong(&ok);
            if (!ok) {
                return std::nullopt;
            }
            break;
        }
        case QMetaType::QString:
        case QMetaType::QByteArray: {
            static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]{1,18}$"));
            const QString text = value.toString();
            if (!digits.match(text).hasMatch()) {
                return std::nullopt;
            }
            n = text.toLongLong();
            break;
        }
        default:
            return std::nullopt;
    }
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(n);
}

int SettingsProfile::GetInt(const std::string& section, const std::string& entry, int def) {
    return ParseStoredInt(AppSettings().value(Key(section, entry))).value_or(def);
}

bool SettingsProfile::WriteInt(const std::string& section, const std::string& entry, int value) {
    QSettings settings = AppSettings();
    settings.setValue(Key(section, entry), value);
    return Written(settings);
}

std::optional<QString> SettingsProfile::GetString(const QString& section, const QString& entry) {
    const QVariant value = AppSettings().value(Key(section, entry));
    if (value.typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    return value.toString();
}

bool SettingsProfile::WriteString(const QString& section, const QString& entry,
                                  const QString& value) {
    QSettings settings = AppSettings();
    settings.setValue(Key(section, entry), value);
    return Written(settings);
}

QByteArray SettingsProfile::GetBinary(const QString& section, const QString& entry) {
    const QVariant value = AppSettings().value(Key(section, entry));
    return value.typeId() == QMetaType::QByteArray ? value.toByteArray() : QByteArray();
}

bool SettingsProfile::WriteBinary(const QString& section, const QString& entry,
                                  const QByteArray& value) {
    QSettings settings = AppSettings();
    settings.setValue(Key(section, entry), value);
    return Written(settings);
}

}  // namespace qtp
