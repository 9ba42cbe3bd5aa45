/*
 * Keeps the chart's layout, value ranges and cursor line in step with the window and the document.
 * OnCreate measures the label font first, because CalcPlotArea takes the label widths off the
 * client size. OnUpdate then stores the selected size's ranges, and MoveCursor needs both layout
 * and ranges to turn a setting position into a pixel column.
 */
#include "views/chart_view.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/kv_eval.h"
#include "document/quentorix_doc.h"
#include "views/chart_geometry.h"

using core::GetPointKv;
using core::PositionFromHundredths;
using core::ValveSize;
using doc::CQuentorixDoc;
using doc::HINT_NEWSIZE;

CQuentorixView::CQuentorixView() = default;
CQuentorixView::~CQuentorixView() = default;

CQuentorixDoc* CQuentorixView::GetDocument() const {
    // The cast is unchecked, so this view may only be attached to a CQuentorixDoc; a null document
    // stays null.
    return static_cast<CQuentorixDoc*>(fw::View::GetDocument());
}

int CQuentorixView::OnCreate() {
    if (fw::View::OnCreate() == -1) {
        return -1;
    }
    int logPixelsY = 96;
    if (GetHost() != nullptr) {
        if (const std::unique_ptr<fw::DeviceContext> dc = GetHost()->GetDC()) {
            logPixelsY = dc->GetDeviceCaps(fw::DeviceCap::LogPixelsY);
        }
    }
    // Ten points in device pixels: at 96 pixels per inch, 960 / 72 gives 13.
    m_font = fw::Font{"Arial", -(10 * logPixelsY / 72), 400};
    MeasureText();
    ReadSettings();
    return 0;
}

void CQuentorixView::MeasureText() {
    if (GetHost() == nullptr) {
        return;
    }
    const std::unique_ptr<fw::DeviceContext> dc = GetHost()->GetDC();
    if (!dc) {
        return;
    }
    fw::ScopedFont font(*dc, m_font);
    const fw::Size digit = dc->MeasureText("8");
    m_cxDigit = digit.cx;
    m_cyLine = digit.cy;
    // Ticks and gaps follow the line height: a line of 16 gives ticks of 1, 2 and 4 and a gap of 4
    // + 1 = 5. With digits 7 wide the Kv axis then stands at 5 + 28 = 33.
    m_nMinorTick = m_cyLine / 9;
    m_nHalfTick = m_cyLine / 6;
    m_nUnitTick = m_cyLine / 4;
    m_nLabelGap = m_cyLine / 4 + m_cyLine / 9;
    m_xKvAxis = m_nLabelGap + 4 * m_cxDigit;
    m_cyBelowAxis = m_nLabelGap + m_cyLine;
}

void CQuentorixView::OnSize(int cx, int cy) {
    fw::View::OnSize(cx, cy);
    CalcPlotArea(cx, cy);
}

void CQuentorixView::CalcPlotArea(int cx, int cy) {
    m_cxClient = cx;
    m_cyClient = cy;
    // One digit's width stays free at the right and at the top.
    m_cxPlotMax = cx - m_xKvAxis - m_cxDigit;
    m_cyPlotMax = cy - m_cyBelowAxis - m_cxDigit;
}

namespace {

// The largest Kv of the curve between the first and the last table position, sampled at every
// hundredth (or, across a very long range, at 4000 evenly spaced positions).
float CurveMaximum(const core::ValveSize* size, int halfWindow) {
    const int n = size->pointCount;
    if (n < 2) {
        return 0.0f;
    }
    const unsigned first = size->positions[0];
    const unsigned last = size->positions[n - 1];
    // The min keeps a reversed list from wrapping the unsigned difference. A range of 10000
    // hundredths gives a step of 2; a step above 1 may pass over the last position, whose Kv
    // OnUpdate counts separately.
    const unsigned step = std::max(1u, (last - std::min(first, last)) / 4000u);
    double top = 0.0;
    for (unsigned h = first; h <= last; h += step) {
        top = std::max(top, core::GetKvUncached(size, PositionFromHundredths(h), halfWindow));
    }
    return static_cast<float>(top);
}

}  // namespace

void CQuentorixView::OnUpdate(fw::View* sender, long hint) {
    CQuentorixDoc* pDoc = GetDocument();
    if (pDoc == nullptr) {
        return;
    }
    // The ranges depend on the size alone, so other hints only move the cursor.
    if (hint != HINT_NEWSIZE) {
        MoveCursor(pDoc->m_nSelRow);
        return;
    }
    if (pDoc->m_nManufacturers > 0 && pDoc->m_pSize != nullptr) {
        const ValveSize* pSize = pDoc->m_pSize;
        const int n = pSize->pointCount;
        m_nPoints = n;
        if (n > 0) {
            m_fPosFirst = PositionFromHundredths(pSize->positions[0]);
            m_fPosLast = PositionFromHundredths(pSize->positions[n - 1]);
            m_fKvLast = static_cast<float>(GetPointKv(pSize, n - 1));
            // A characteristic that rises above its last table Kv takes the axis to its top; a
            // last Kv that gives no scale keeps giving none.
            if (m_fKvLast > 0.0f && std::isfinite(m_fKvLast)) {
                m_fKvLast = std::max(m_fKvLast, CurveMaximum(pSize, pDoc->m_nHalfWindow));
            }
        }
    }
    MoveCursor(pDoc->m_nSelRow);
    fw::View::OnUpdate(sender, hint);
}

void CQuentorixView::MoveCursor(int nRow) {
    float u = 1.0f;
    float v = 1.0f;
    float s = 0.1f;
    if (CalcPositionScale(m_cxPlotMax, u) < 5 || CalcKvScale(m_cyPlotMax, v, s) < 5) {
        return;
    }
    const int top = m_cyClient - m_cyBelowAxis - m_cyPlotMax;
    const int bottom = m_cyClient - m_cyBelowAxis + 1;
    const auto invalidateColumn = [&](float position) {
        const int xc = m_xKvAxis + chart::Rnd((position - m_fPosFirst) / u);
        InvalidateRect({xc, top, xc + 1, bottom}, true);
    };
    // The old line is found by its stored position, since its row number may mean another position
    // after a change of step.
    if (m_nCursorRow != -1) {
        invalidateColumn(m_fCursorPos);
    }
    const CQuentorixDoc* pDoc = GetDocument();
    // A row the document does not have marks nothing.
    m_nCursorRow = (pDoc != nullptr && nRow >= 0 && nRow < pDoc->m_nRows) ? nRow : -1;
    // Past this test pDoc cannot be null, as a null document gives row -1.
    if (m_nCursorRow == -1) {
        return;
    }
    m_fCursorPos = pDoc->GetRowPosition(m_nCursorRow, nullptr);
    invalidateColumn(m_fCursorPos);
}

void CQuentorixView::SetOverlay(const std::optional<ChartOverlay>& overlay) {
    if (overlay == m_overlay) {
        return;
    }
    m_overlay = overlay;
    Invalidate(true);
}
