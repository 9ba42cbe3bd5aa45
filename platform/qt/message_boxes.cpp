/*
 * Shows the program's messages and its wait cursor through Qt.
 */
#include "platform/qt/message_boxes.h"

#include <QApplication>
#include <QMessageBox>

#include "platform/qt/cp1252.h"

namespace qtp {

int QtMessageBoxes::Show(const std::string& text, unsigned style) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Only the icon bits count; whatever else the style asks for, the box has a single OK button.
    switch (style & 0xF0) {
        case fw::MB_ICONEXCLAMATION:
            icon = QMessageBox::Warning;
            break;
        case fw::MB_ICONINFORMATION:
            icon = QMessageBox::Information;
            break;
        default:
            break;
    }
    QMessageBox box(icon, QApplication::applicationDisplayName(), FromCp1252(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    // Blocks until the box is closed; the result is 1 however that happens.
    box.exec();
    return 1;
}

void QtWaitCursor::Begin() {
    // Override cursors stack, so each Begin needs its own End.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtWaitCursor::End() {
    QApplication::restoreOverrideCursor();
}

}  // namespace qtp
