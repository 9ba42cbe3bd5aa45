#include "ui/about_dialog.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "ui/bitmaps.h"

QSize DialogUnitsToPixels(const QFont& font, int cx, int cy) {
    const QFontMetrics metrics(font);
    // Multiplying before the integer division keeps the fraction until last: 217 units at 6 pixels
    // give 1302 / 4 = 325.
    return QSize(cx * metrics.averageCharWidth() / 4, cy * metrics.height() / 8);
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("About Quentorix"));
    setModal(true);

    auto* icon = new QLabel(this);
    icon->setPixmap(bitmaps::AppIcon().pixmap(32, 32));
    auto* name = new QLabel(tr("Quentorix Version 1.0"), this);
    auto* copyright = new QLabel(tr("Copyright (C) Pelmora"), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(name, 0, 1);
    layout->addWidget(copyright, 1, 1);
    layout->addWidget(buttons, 0, 2, 2, 1, Qt::AlignTop);
    layout->setColumnStretch(1, 1);

    // The layout's hint wins wherever it is larger, so longer translated text is not cut off.
    setFixedSize(DialogUnitsToPixels(font(), 217, 73).expandedTo(layout->sizeHint()));
}
