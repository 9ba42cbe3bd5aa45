#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <cstring>

#include "platform/qt/file_names.h"
#include "ui/quentorix_app.h"

namespace {

constexpr char kUsage[] =
    "Usage: quentorix [FILE]\n"
    "Hydronic balancing valves: Kv at a setting, the setting for a design flow, balancing\n"
    "projects and their commissioning reports.\n"
    "FILE, when given, is opened by what it is: a valve catalogue (.TSK, .csv, .json) or a\n"
    "balancing project (.qxproj, .json).\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";

}  // namespace

int main(int argc, char* argv[]) {
    // Answered before any window system is needed, so that they work on a terminal alone.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("quentorix %s\n", QX_VERSION);
            return 0;
        }
    }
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
