#include "platform/qt/paper_setting.h"

#include <QPageLayout>
#include <optional>

#include "platform/qt/settings_profile.h"

namespace qtp {

namespace {

const QString kSection = QStringLiteral("PageSetup");
const QString kEntry = QStringLiteral("Paper");

// The standard paper of a stored name; nothing for a name no paper has.
std::optional<QPageSize> PaperByKey(const QString& key) {
    for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
        const auto sizeId = static_cast<QPageSize::PageSizeId>(id);
        if (sizeId != QPageSize::Custom && QPageSize::key(sizeId) == key) {
            return QPageSize(sizeId);
        }
    }
    return std::nullopt;
}

}  // namespace

QPageSize LocaleDefaultPaper(const QLocale& locale) {
    return QPageSize(locale.measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                             : QPageSize::A4);
}

QPageSize StoredPaper() {
    const std::optional<QString> key = SettingsProfile().GetString(kSection, kEntry);
    if (key) {
        if (const std::optional<QPageSize> paper = PaperByKey(*key)) {
            return *paper;
        }
    }
    return LocaleDefaultPaper();
}

bool StorePaper(const QPageSize& paper) {
    // Only standard papers have a name that reads back; a custom one is not kept.
    if (!paper.isValid() || paper.id() == QPageSize::Custom) {
        return false;
    }
    return SettingsProfile().WriteString(kSection, kEntry, QPageSize::key(paper.id()));
}

}  // namespace qtp
