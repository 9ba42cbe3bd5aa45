#include "framework/print_services.h"
#include "framework/services.h"
#include "views/chart_view.h"

namespace {

constexpr const char* kPageSetup = "PageSetup";

// Default margins of the portrait page: left, top, right, bottom.
constexpr fw::Rect kInchDefaults{600, 800, 200, 800};
constexpr fw::Rect kMillimetreDefaults{1500, 2000, 500, 2000};

// Stored portrait margins as the landscape page sees them, and back.
fw::Rect ToLandscape(const fw::Rect& portrait) {
    return {portrait.bottom, portrait.left, portrait.top, portrait.right};
}
fw::Rect ToPortrait(const fw::Rect& landscape) {
    return {landscape.top, landscape.right, landscape.bottom, landscape.left};
}

}  // namespace

void CQuentorixView::ReadLocaleUnits() {
    m_bInches = fw::GetPrintServices().LocaleUsesInches();
}

void CQuentorixView::ReadSettings() {
    ReadLocaleUnits();
    fw::Profile& profile = *fw::GetServices().profile;
    const int inches = m_bInches ? 1 : 0;
    const fw::Rect defaults = m_bInches ? kInchDefaults : kMillimetreDefaults;
    // Margins stored in the other unit are not converted: the current unit's defaults apply.
    if (profile.GetInt(kPageSetup, "InInches", inches) == inches) {
        // A margin the command line's --margins would refuse reads as its default, as any
        // other setting out of range does: it would print an empty page.
        const int max = m_bInches ? kMaxMarginInches : kMaxMarginMm;
        const auto margin = [&](const char* entry, int def) {
            const int value = profile.GetInt(kPageSetup, entry, def);
            return value >= 0 && value <= max ? value : def;
        };
        m_rectMargins.left = margin("left", defaults.left);
        m_rectMargins.top = margin("top", defaults.top);
        m_rectMargins.right = margin("right", defaults.right);
        m_rectMargins.bottom = margin("bottom", defaults.bottom);
    } else {
        m_rectMargins = defaults;
    }

    m_bLandscape = profile.GetInt(kPageSetup, "Landscape", 1) != 0;
    if (m_bLandscape) {
        fw::PrintServices& printer = fw::GetPrintServices();
        if (printer.PrinterHasOrientation()) {
            m_rectMargins = ToLandscape(m_rectMargins);
            printer.SetPrinterLandscape(true);
        } else {
            m_bLandscape = false;
        }
    }

    m_bThickLine = profile.GetInt("Settings", "ThickLine", 0) != 0;
    m_bGrid = profile.GetInt("Settings", "Grid", 0) != 0;
}

void CQuentorixView::SavePageSetup() {
    fw::Profile& profile = *fw::GetServices().profile;
    profile.WriteInt(kPageSetup, "Landscape", m_bLandscape ? 1 : 0);
    const fw::Rect portrait = m_bLandscape ? ToPortrait(m_rectMargins) : m_rectMargins;
    profile.WriteInt(kPageSetup, "left", portrait.left);
    profile.WriteInt(kPageSetup, "top", portrait.top);
    profile.WriteInt(kPageSetup, "right", portrait.right);
    profile.WriteInt(kPageSetup, "bottom", portrait.bottom);
    profile.WriteInt(kPageSetup, "InInches", m_bInches ? 1 : 0);
}
