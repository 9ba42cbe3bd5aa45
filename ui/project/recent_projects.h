#pragma once

#include <QString>
#include <QStringList>

// The projects opened or saved last, newest first, kept in the settings apart from the
// catalogues' recent list so that neither pushes the other out.
class CRecentProjects {
  public:
    static constexpr int kMaxEntries = 4;

    // Reads the list from the settings.
    CRecentProjects();

    const QStringList& List() const { return m_paths; }
    // Puts path first, and stores the list.
    void Add(const QString& path);
    // Takes path off the list, and stores the list.
    void Remove(const QString& path);

  private:
    void Save() const;

    QStringList m_paths;
};
