#include <algorithm>
#include <cmath>
#include <string>

#include "core/kv_eval.h"
#include "core/number_format.h"
#include "document/quentorix_doc.h"
#include "framework/translate.h"
#include "views/chart_view.h"

namespace {

// The pointer lies between the table's rows, so its numbers get the decimals the table shows
// at its finest step.
constexpr int kFinestStep = 100;

}  // namespace

std::string CQuentorixView::ReadoutAt(fw::Point client) const {
    const doc::CQuentorixDoc* pDoc = GetDocument();
    if (pDoc == nullptr || pDoc->m_nManufacturers == 0 || pDoc->m_pSize == nullptr ||
        m_nPoints < 2 || client.y < 0 || client.y >= m_cyClient) {
        return {};
    }
    float u = 1.0f;
    float v = 1.0f;
    float s = 0.1f;
    const int plotW = CalcPositionScale(m_cxPlotMax, u);
    if (plotW < 5 || CalcKvScale(m_cyPlotMax, v, s) < 5) {
        return {};
    }
    const int column = client.x - m_xKvAxis;
    if (column < 0 || column > plotW) {
        return {};
    }
    // The position exactly as a whole repaint's curve reaches that column: by adding u column
    // after column, so that the Kv shown is the one the curve is drawn at.
    float p = m_fPosFirst;
    for (int j = 0; j < column; ++j) {
        p += u;
    }
    // Shown at the hundredth it rounds to, with the Kv the settings table has in that row, so
    // that the readout never contradicts the table.
    const double hundredths = std::max(0.0, std::round(static_cast<double>(p) * 100.0));
    const float position = core::PositionFromHundredths(static_cast<unsigned>(hundredths));
    const float kv = pDoc->GetKv(position);
    const int posDecimals = core::GetRowPositionDecimals(pDoc->GetPositionDecimals(), kFinestStep);
    const int kvDecimals =
        core::GetTableKvDecimals(pDoc->GetKvDecimals(), kFinestStep, pDoc->GetLastKv());
    return QX_TR_CP1252("views", "Pos") + " " + core::FormatFixed(position, posDecimals) + "  Kv " +
           core::FormatFixed(kv, kvDecimals);
}
