#include "platform/qt/settings_profile.h"

#include <sys/stat.h>

#include <QFileInfo>
#include <QMetaType>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <limits>

#include "platform/qt/file_names.h"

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

// Whether a settings file may be read: missing, or a regular file of sane size. A FIFO would
// block the read, a huge file delay start and exit by seconds; the program's own is tiny.
bool Readable(const QString& path) {
    struct stat st {};
    if (::stat(EncodeFileName(path).c_str(), &st) != 0) {
        return true;
    }
    return S_ISREG(st.st_mode) && st.st_size <= static_cast<off_t>(kMaxSettingsFileBytes);
}

std::atomic<bool> g_refusalReported{false};

}  // namespace

QString SettingsFilePath() {
    // QSettings reads its files as it is constructed, so the path comes from a probe of a name
    // no file has: the same folder for the same format and scope.
    const QString probe =
        QSettings(QSettings::defaultFormat(), QSettings::UserScope, QStringLiteral(".qx-probe"))
            .fileName();
    const QFileInfo info(probe);
    return info.path() + QStringLiteral("/Pelmora/Quentorix.") + info.suffix();
}

QSettings AppSettings() {
    const QString path = SettingsFilePath();
    const QString organisation = QFileInfo(path).path() + '.' + QFileInfo(path).suffix();
    const bool appReadable = Readable(path);
    if (!appReadable || !Readable(organisation)) {
        if (!g_refusalReported.exchange(true)) {
            std::fprintf(stderr,
                         "%s: %s is not a regular file of at most %zu bytes; the settings are "
                         "the defaults and are not saved\n",
                         program_invocation_short_name,
                         EncodeFileName(appReadable ? organisation : path).c_str(),
                         kMaxSettingsFileBytes);
        }
        // Settings of this run only, in a folder of its own: the file stays untouched.
        static QTemporaryDir scratch;
        return QSettings(scratch.filePath(QStringLiteral("Quentorix.ini")), QSettings::IniFormat);
    }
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
