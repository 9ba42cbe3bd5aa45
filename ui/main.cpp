#include <QApplication>
#include <QStringList>

#include "platform/qt/file_names.h"
#include "ui/quentorix_app.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    CQuentorixApp theApp;
    // From argv itself: Qt's own list has lost the bytes of a file name that is not UTF-8.
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.append(qtp::DecodeFileName(argv[i]));
    }
    if (!theApp.InitInstance(arguments)) {
        return 1;
    }
    return QApplication::exec();
}
