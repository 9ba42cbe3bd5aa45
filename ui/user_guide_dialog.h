#pragma once

#include <QCoreApplication>
#include <QDialog>

class QTextBrowser;

// Help > User Guide: the README's sections for users, built into the program as HTML, in a
// browser that follows the guide's links to the web outside.
class CUserGuideDlg final : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(CUserGuideDlg)

  public:
    explicit CUserGuideDlg(QWidget* parent = nullptr);

    QTextBrowser* Browser() const { return m_pBrowser; }

  private:
    QTextBrowser* m_pBrowser = nullptr;
};
