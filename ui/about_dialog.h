#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QSize>

class QFont;

// Dialog units of a font: a quarter of its average character width across, an eighth of its
// height down.
QSize DialogUnitsToPixels(const QFont& font, int cx, int cy);

// The About box: the program's icon, name, version and copyright, and an OK button.
class CAboutDlg final : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(CAboutDlg)

  public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    int DoModal() { return exec(); }
};
