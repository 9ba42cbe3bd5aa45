#pragma once

#include <QLocale>
#include <QPageSize>

namespace qtp {

// The paper of a page set-up nobody has chosen yet: Letter where the locale measures in the
// U.S. system, A4 everywhere else (the United Kingdom's imperial locale prints on A4 too).
QPageSize LocaleDefaultPaper(const QLocale& locale = QLocale::system());

// The paper kept with the page set-up (its standard name under "PageSetup/Paper"), or the
// locale's default when none is stored or the stored value is not a paper this program knows.
QPageSize StoredPaper();
// Keeps a paper with the page set-up; false when it could not be stored.
bool StorePaper(const QPageSize& paper);

}  // namespace qtp
