/*
 * Draws the project report into a memory buffer and returns its bytes as a string, or throws
 * Failure with the drawing code's own message. A Qt application object is created first if the
 * process has none.
 */
#include "cli/cmd_report_pdf.h"

#include <QBuffer>
#include <QGuiApplication>
#include <cstdio>

#include "cli/cli_error.h"
#include "platform/qt/project_report_pdf.h"

namespace cli {
namespace {

void EnsureGuiApplication() {
    if (QCoreApplication::instance() != nullptr) {
        return;
    }
    // QGuiApplication keeps using argc and argv after construction, so they must live as long as
    // the static app. The platform variable has to be set before the constructor reads it.
    static int argc = 1;
    static char name[] = "quentorix-cli";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's notes about the environment are not the tool's messages.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtFatalMsg) {
            std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        }
    });
    static QGuiApplication app(argc, argv);
}

}  // namespace

std::string ProjectReportPdf(const doc::Project& project) {
    EnsureGuiApplication();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QString error;
    if (qtp::WriteProjectReportPdf(project, qtp::StoredReportPage(), &buffer, &error) == 0) {
        throw Failure(error.toStdString());
    }
    buffer.close();
    const QByteArray& bytes = buffer.data();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace cli
