#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <optional>

#include "framework/services.h"

namespace qtp {

// The program's per-user settings: QSettings("Pelmora", "Quentorix"), the same section and value
// names as the profile functions use.
// A settings file that is not a regular file, or is larger than kMaxSettingsFileBytes, is
// neither read nor written: the run uses the defaults and says so once on stderr.
QSettings AppSettings();

// Where AppSettings keeps the settings, found without reading them.
QString SettingsFilePath();

constexpr std::size_t kMaxSettingsFileBytes = 1u << 20;

// The framework's profile on QSettings. A value that is missing, not an integer, or outside the
// range of an int reads as the default: settings edited by hand must never break the start.
class SettingsProfile final : public fw::Profile {
  public:
    int GetInt(const std::string& section, const std::string& entry, int def) override;
    bool WriteInt(const std::string& section, const std::string& entry, int value) override;

    // The string value, or nothing when it is missing or is not text.
    std::optional<QString> GetString(const QString& section, const QString& entry);
    bool WriteString(const QString& section, const QString& entry, const QString& value);
    // Binary values such as the bar state; empty when missing or not bytes.
    QByteArray GetBinary(const QString& section, const QString& entry);
    bool WriteBinary(const QString& section, const QString& entry, const QByteArray& value);
};

// Reads an integer from a stored value strictly: decimal digits with an optional sign, nothing
// else, within the range of an int.
std::optional<int> ParseStoredInt(const QVariant& value);

}  // namespace qtp
