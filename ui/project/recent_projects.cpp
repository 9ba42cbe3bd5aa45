/*
 * Keeps a short list of project paths in numbered settings entries, reading it once at
 * construction and writing it back after each change.
 */
#include "ui/project/recent_projects.h"

#include <optional>

#include "platform/qt/settings_profile.h"

namespace {

const QString kSection = QStringLiteral("Recent Project List");

QString Entry(int i) {
    return QStringLiteral("Project%1").arg(i + 1);
}

}  // namespace

CRecentProjects::CRecentProjects() {
    qtp::SettingsProfile profile;
    for (int i = 0; i < kMaxEntries; ++i) {
        const std::optional<QString> path = profile.GetString(kSection, Entry(i));
        // Empty and repeated entries are skipped, so gaps close up: A, empty, A, B loads as A, B.
        if (path && !path->isEmpty() && !m_paths.contains(*path)) {
            m_paths.append(*path);
        }
    }
}

void CRecentProjects::Add(const QString& path) {
    // Removing first avoids a duplicate: with A, B, C, D, adding C gives C, A, B, D, and adding E
    // drops D.
    m_paths.removeAll(path);
    m_paths.prepend(path);
    while (m_paths.size() > kMaxEntries) {
        m_paths.removeLast();
    }
    Save();
}

void CRecentProjects::Remove(const QString& path) {
    m_paths.removeAll(path);
    Save();
}

void CRecentProjects::Save() const {
    qtp::SettingsProfile profile;
    // Unused slots are written empty, or removed paths would return at the next start.
    for (int i = 0; i < kMaxEntries; ++i) {
        profile.WriteString(kSection, Entry(i), i < m_paths.size() ? m_paths[i] : QString());
    }
}
