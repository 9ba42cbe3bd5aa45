#pragma once

#include <QLocale>

// The program's default locale for the lifetime of the object, as a user of that locale runs
// it; the one before is put back.
class ScopedLocale {
  public:
    explicit ScopedLocale(const QLocale& locale) : m_previous(QLocale()) {
        QLocale::setDefault(locale);
    }
    ~ScopedLocale() { QLocale::setDefault(m_previous); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

  private:
    QLocale m_previous;
};
