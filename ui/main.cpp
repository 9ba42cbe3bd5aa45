#include <QApplication>
#include <QStringList>

#include "ui/quentorix_app.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    CQuentorixApp theApp;
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    if (!theApp.InitInstance(arguments)) {
        return 1;
    }
    return QApplication::exec();
}
