/*
 * Shows the HTML guide compiled into the program's resources in a text browser, with a plain
 * message in its place when no text loads.
 */
#include "ui/user_guide_dialog.h"

#include <QDialogButtonBox>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

CUserGuideDlg::CUserGuideDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("User Guide"));
    m_pBrowser = new QTextBrowser(this);
    m_pBrowser->setOpenExternalLinks(true);
    m_pBrowser->setSource(QUrl(QStringLiteral("qrc:/quentorix/help/user_guide.html")));
    // setSource returns no error, so empty text after it is the sign that the page was not found.
    if (m_pBrowser->toPlainText().isEmpty()) {
        m_pBrowser->setPlainText(tr("The user guide is missing from this build of the program."));
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pBrowser, 1);
    layout->addWidget(buttons);
    resize(760, 640);
}
