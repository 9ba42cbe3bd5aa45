/*
 * Renders the pre-setting sheet into memory and returns a copy of the bytes, after making sure
 * that a Qt application exists.
 */
#include "cli/cmd_report_presetting.h"

#include <QBuffer>

#include "cli/cli_error.h"
#include "cli/gui_application.h"
#include "platform/qt/presetting_sheet_pdf.h"

namespace cli {

std::string ProjectPresettingPdf(const doc::Project& project) {
    EnsureGuiApplication();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QString error;
    // A result of 0 is failure, and error then supplies the exception text.
    if (qtp::WritePresettingSheetPdf(project, qtp::StoredReportPage(), &buffer, &error) == 0) {
        throw Failure(error.toStdString());
    }
    buffer.close();
    const QByteArray& bytes = buffer.data();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace cli
