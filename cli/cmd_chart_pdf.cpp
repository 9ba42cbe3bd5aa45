#include "cli/cmd_chart_pdf.h"

#include <QByteArray>
#include <QPageSize>
#include <QSizeF>
#include <charconv>
#include <cmath>
#include <memory>

#include "cli/chart_document.h"
#include "cli/cli_error.h"
#include "cli/output.h"
#include "framework/services.h"
#include "platform/qt/chart_file.h"
#include "platform/qt/paper_setting.h"
#include "platform/qt/pdf_page.h"
#include "platform/qt/settings_profile.h"
#include "views/chart_view.h"
#include "views/page_margins.h"

namespace cli {
namespace {

// Margins beyond these leave no room on any paper; they are refused rather than printed blank.
constexpr double kMaxMillimetres = CQuentorixView::kMaxMarginMm / 100.0;
constexpr double kMaxInches = CQuentorixView::kMaxMarginInches / 1000.0;

double ParseMargin(const std::string& token, bool inches) {
    const std::string quoted = "margin \"" + token + "\"";
    double value = 0;
    const char* end = token.data() + token.size();
    const auto result = std::from_chars(token.data(), end, value, std::chars_format::fixed);
    if (token.empty() || result.ptr != end || result.ec != std::errc() || !std::isfinite(value)) {
        throw UsageError(quoted + " is not a number");
    }
    if (value < 0) {
        throw UsageError(quoted + " is negative");
    }
    const double max = inches ? kMaxInches : kMaxMillimetres;
    if (value > max) {
        throw UsageError(quoted + " is wider than " + (inches ? "40 inches" : "1000 mm"));
    }
    return value;
}

// "L,T,R,B" in millimetres or inches, as the page is printed, into hundredths of a millimetre
// or thousandths of an inch.
fw::Rect ParseMargins(const std::string& text, bool inches) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    if (parts.size() != 4) {
        throw UsageError("--margins takes four numbers L,T,R,B, not \"" + text + "\"");
    }
    int stored[4] = {};
    for (int i = 0; i < 4; ++i) {
        stored[i] = StoredMargin(ParseMargin(parts[i], inches), inches);
    }
    return {stored[0], stored[1], stored[2], stored[3]};
}

// The program's profile, read only: the tool never changes the desktop program's settings.
class ReadOnlyProfile final : public fw::Profile {
  public:
    int GetInt(const std::string& section, const std::string& entry, int def) override {
        return m_settings.GetInt(section, entry, def);
    }
    bool WriteInt(const std::string&, const std::string&, int) override { return false; }

  private:
    qtp::SettingsProfile m_settings;
};

}  // namespace

void WriteChartPdf(const SizeRef& size, const Args& args, const std::string& path) {
    if (args.Has("--landscape") && args.Has("--portrait")) {
        throw UsageError("--landscape and --portrait exclude each other");
    }
    if (args.Has("--mm") && args.Has("--inches")) {
        throw UsageError("--mm and --inches exclude each other");
    }
    if ((args.Has("--mm") || args.Has("--inches")) && !args.Has("--margins")) {
        throw UsageError(std::string(args.Has("--mm") ? "--mm" : "--inches") +
                         " gives the unit of --margins, which is missing");
    }

    ReadOnlyProfile profile;
    fw::ScopedServices scopedProfile({nullptr, nullptr, nullptr, &profile});
    // Always a PDF file, even where the system has a printer of its own.
    qtp::PdfPrintServices printServices;

    // The printed page takes its size from the paper; the window's size does not show on it.
    ChartDocument chart(size, 640, 480, args.Has("--thick"), args.Has("--grid"));
    CQuentorixView& view = chart.view;

    if (args.Has("--landscape") || args.Has("--portrait")) {
        const bool landscape = args.Has("--landscape");
        if (landscape != view.m_bLandscape) {
            view.m_rectMargins = landscape ? TurnMarginsToLandscape(view.m_rectMargins)
                                           : TurnMarginsToPortrait(view.m_rectMargins);
            view.m_bLandscape = landscape;
        }
    }
    if (args.Has("--margins")) {
        const bool inches = args.Has("--inches") || (!args.Has("--mm") && view.m_bInches);
        view.m_rectMargins = ParseMargins(args.Value("--margins", ""), inches);
        view.m_bInches = inches;
    }
    printServices.SetPrinterLandscape(view.m_bLandscape);

    // The paper of the page set-up, as the desktop's Export Chart prints on.
    const QPageSize paper = qtp::StoredPaper();
    QSizeF sizeMm = paper.size(QPageSize::Millimeter);
    if (printServices.Landscape()) {
        sizeMm.transpose();
    }
    if (!MarginsLeaveChartRoom(sizeMm.width(), sizeMm.height(), view.m_rectMargins,
                               view.m_bInches)) {
        const std::string why = "the margins leave no room for the chart on " +
                                paper.name().toStdString() +
                                (printServices.Landscape() ? " landscape" : " portrait");
        // Margins typed are a usage error; the page set-up's stored ones fail as in report.
        if (args.Has("--margins")) {
            throw UsageError(why);
        }
        throw Failure("the page set-up's " + why.substr(4));
    }

    std::string error;
    const QByteArray bytes = qtp::ChartFileBytes(view, qtp::ChartFormat::kPdf, 640, 480,
                                                 printServices.Landscape(), paper, &error);
    if (bytes.isEmpty()) {
        throw Failure(error);
    }
    WriteOutput(path, std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace cli
