#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/kv_eval.h"
#include "core/number_format.h"
#include "document/quentorix_doc.h"
#include "framework/translate.h"
#include "views/chart_geometry.h"
#include "views/chart_layout.h"
#include "views/chart_view.h"

using chart::ChartLayout;
using core::GetPointKv;
using core::PositionFromHundredths;
using core::ValveSize;
using doc::CQuentorixDoc;

namespace {

constexpr fw::Color kGrey = fw::Rgb(128, 128, 128);
constexpr fw::Color kBlack = fw::Rgb(0, 0, 0);
constexpr fw::Color kRed = fw::Rgb(255, 0, 0);
constexpr fw::Color kYellow = fw::Rgb(255, 255, 0);
constexpr fw::Color kGridGrey = fw::Rgb(220, 220, 220);

void SetMetrics(ChartLayout& l, int W, int H) {
    l.W = W;
    l.H = H;
    l.minorTick = H / 9;
    l.halfTick = H / 6;
    l.unitTick = H / 4;
    l.G = H / 4 + H / 9;
}

// A margin in device pixels from thousandths of an inch or hundredths of a millimetre, kept
// within int range whatever the stored number.
int MarginPixels(int margin, int logPixels, bool inches) {
    const long long m = margin;
    const long long px = inches ? (m * logPixels + 500) / 1000 : (m * logPixels + 1270) / 2540;
    return static_cast<int>(std::clamp<long long>(px, -1000000000LL, 1000000000LL));
}

void DrawTick(fw::DeviceContext* pDC, int x0, int y0, int x1, int y1) {
    pDC->MoveTo(x0, y0);
    pDC->LineTo(x1, y1);
}

// The design point: the Kv across and the setting upwards, both kept inside the plot, and the
// Kv's value at the right end of its line, above it where there is room and else below.
void DrawOverlay(fw::DeviceContext* pDC, const ChartLayout& l, const ChartOverlay& overlay,
                 bool bPositionScale, int kvDecimals) {
    fw::ScopedPen pen(*pDC, fw::Pen{kChartOverlayColor, 0});
    const int xRight = l.X0 + l.plotW;
    if (bPositionScale) {
        const int x = l.X(overlay.setting);
        if (x >= l.X0 && x <= xRight) {
            pDC->MoveTo(x, l.yTop);
            pDC->LineTo(x, l.yBase);
        }
    }
    const int y = l.Y(static_cast<float>(overlay.kv));
    if (y < l.yTop || y >= l.yBase) {
        return;
    }
    pDC->MoveTo(l.X0 + 1, y);
    pDC->LineTo(xRight + 1, y);
    const std::string label = "Kv " + core::FormatFixed(overlay.kv, kvDecimals);
    const char* text = label.c_str();
    const fw::Size size = pDC->MeasureText(text);
    if (size.cx >= l.plotW || size.cy >= l.plotH) {
        return;
    }
    const int yText = y - size.cy >= l.yTop ? y - size.cy : y + 1;
    const fw::Color oldColor = pDC->SetTextColor(kChartOverlayColor);
    const fw::TextAlign oldAlign = pDC->SetTextAlign(fw::TextAlign::Right);
    pDC->TextOut(xRight, yText, text);
    pDC->SetTextAlign(oldAlign);
    pDC->SetTextColor(oldColor);
}

}  // namespace

void DrawPointMarker(fw::DeviceContext* pDC, int x, int y, int radius) {
    if (radius == 1) {
        pDC->SetPixel(x - 1, y, kRed);
        pDC->SetPixel(x + 1, y, kRed);
        pDC->SetPixel(x, y - 1, kRed);
        pDC->SetPixel(x, y + 1, kRed);
        return;
    }
    pDC->Ellipse({x - radius, y - radius, x + radius + 1, y + radius + 1});
}

void CQuentorixView::OnDraw(fw::DeviceContext* pDC) {
    CQuentorixDoc* pDoc = GetDocument();
    if (pDC == nullptr || pDoc == nullptr || pDoc->m_nManufacturers == 0 ||
        pDoc->m_pSize == nullptr) {
        return;
    }
    const ValveSize* pSize = pDoc->m_pSize;
    const bool bPrinting = pDC->IsPrinting();

    ChartLayout l;
    l.posFirst = m_fPosFirst;
    fw::Rect clip;
    // The printer's label font stays selected for the whole page; on screen the view's font.
    fw::Font labelFont = m_font;
    if (!bPrinting) {
        clip = pDC->GetClipBox();
        if (clip.IsEmpty()) {
            return;
        }
        l.W = m_cxDigit;
        l.H = m_cyLine;
        l.G = m_nLabelGap;
        l.minorTick = m_nMinorTick;
        l.halfTick = m_nHalfTick;
        l.unitTick = m_nUnitTick;
        l.Wd = m_cxClient;
        l.Hd = m_cyClient;
        l.X0 = m_xKvAxis;
        l.B = m_cyBelowAxis;
        l.plotW = CalcPositionScale(m_cxPlotMax, l.u);
        l.plotH = CalcKvScale(m_cyPlotMax, l.v, l.s);
        if (l.plotW < 5 || l.plotH < 5) {
            return;
        }
    } else {
        const int lpy = pDC->GetDeviceCaps(fw::DeviceCap::LogPixelsY);
        labelFont = fw::Font{m_font.face.empty() ? "Arial" : m_font.face, -(10 * lpy / 72), 400};
    }
    fw::ScopedFont scopedLabelFont(*pDC, labelFont);
    if (bPrinting) {
        const fw::Size digit = pDC->MeasureText("8");
        SetMetrics(l, digit.cx, digit.cy);
        l.X0 = l.G + 4 * l.W;
        l.B = l.G + l.H;
        l.Wd = pDC->GetDeviceCaps(fw::DeviceCap::HorzRes);
        l.Hd = pDC->GetDeviceCaps(fw::DeviceCap::VertRes);
        const int offX = pDC->GetDeviceCaps(fw::DeviceCap::PhysicalOffsetX);
        const int offY = pDC->GetDeviceCaps(fw::DeviceCap::PhysicalOffsetY);
        const int stripLeft = offX;
        const int stripTop = offY;
        const int stripRight = pDC->GetDeviceCaps(fw::DeviceCap::PhysicalWidth) - offX - l.Wd;
        const int stripBottom = pDC->GetDeviceCaps(fw::DeviceCap::PhysicalHeight) - offY - l.Hd;
        const int lpx = pDC->GetDeviceCaps(fw::DeviceCap::LogPixelsX);
        const int lpy = pDC->GetDeviceCaps(fw::DeviceCap::LogPixelsY);
        const int excessLeft =
            std::max(0, MarginPixels(m_rectMargins.left, lpx, m_bInches) - stripLeft);
        const int excessTop =
            std::max(0, MarginPixels(m_rectMargins.top, lpy, m_bInches) - stripTop);
        const int excessRight =
            std::max(0, MarginPixels(m_rectMargins.right, lpx, m_bInches) - stripRight);
        const int excessBottom =
            std::max(0, MarginPixels(m_rectMargins.bottom, lpy, m_bInches) - stripBottom);
        l.X0 += excessLeft;
        l.B += excessBottom;
        const int availW = l.Wd - l.X0 - excessRight;
        const int availH = l.Hd - l.B - excessTop;
        l.plotW = CalcPositionScale(availW, l.u);
        l.plotH = CalcKvScale(availH, l.v, l.s);
        l.X0 += (availW - l.plotW) / 2;
        l.B += (availH - l.plotH) / 2;
        if (l.plotW < 5 || l.plotH < 5) {
            return;
        }
        clip = {0, 0, l.Wd, l.Hd};
    }
    l.yBase = l.Hd - l.B;
    l.yTop = l.yBase - l.plotH;

    const fw::Color lineColor = bPrinting ? kBlack : kGrey;
    const fw::Pen axisPen{lineColor, 0};
    const fw::Pen cursorPen{kYellow, 0};
    const int curveWidth = (m_bThickLine && l.plotW > 1600 && l.plotH > 1600) ? 3 : 0;
    const fw::Pen curvePen{kBlack, curveWidth};
    const fw::Pen markerPen{kRed, 0};
    const fw::Brush markerBrush{kRed};
    const fw::Font titleFont{labelFont.face, 6 * l.H / 5, 700};

    // The cursor only ever marks a row the document still has.
    const bool bCursor = !bPrinting && m_nCursorRow >= 0 && m_nCursorRow < pDoc->m_nRows;

    fw::ScopedBrush scopedBrush(*pDC, markerBrush);
    fw::ScopedPen scopedPen(*pDC, axisPen);
    pDC->SetTextColor(lineColor);
    pDC->SetBkTransparent(true);

    // The grid lies under everything else; with it off the chart is drawn as it always was.
    bool bDecimalLabels = false;
    std::vector<chart::KvLabel> gridKvLabels;
    if (m_bGrid) {
        gridKvLabels = chart::GridKvLabels(l, m_fKvLast, &bDecimalLabels);
        const int lpy = bPrinting ? pDC->GetDeviceCaps(fw::DeviceCap::LogPixelsY) : 0;
        chart::DrawGrid(pDC, l, m_nPoints >= 2, gridKvLabels, fw::Pen{kGridGrey, lpy / 254});
    }

    // 1. The Kv axis, then the position axis, whose end pixel X0 + plotW is included.
    pDC->MoveTo(l.X0, l.yTop);
    pDC->LineTo(l.X0, l.yBase);
    pDC->LineTo(m_nPoints >= 2 ? l.X0 + l.plotW + 1 : l.X0 + 1, l.yBase);

    // 2. The cursor line.
    if (bCursor) {
        pDC->SelectPen(cursorPen);
        const int xc = l.X(pDoc->GetRowPosition(m_nCursorRow, nullptr));
        pDC->MoveTo(xc, l.yTop);
        pDC->LineTo(xc, l.yBase);
    }

    // The design point lies under the title, the curve and the markers, which stay readable.
    if (m_overlay) {
        DrawOverlay(pDC, l, *m_overlay, m_nPoints >= 2, pDoc->GetKvDecimals());
    }

    // 3. The title: three lines one label line apart.
    {
        fw::ScopedFont scopedTitle(*pDC, titleFont);
        pDC->SetTextAlign(fw::TextAlign::Center);
        const int xTitle =
            bPrinting ? l.X0 - 4 * l.W - l.G + (4 * l.W + l.G + l.plotW) / 2 : l.Wd / 2;
        const int yTitle = bPrinting ? l.yTop : l.W;
        const int m = pDoc->m_nManufacturer;
        const int t = pDoc->m_nType;
        pDC->TextOut(xTitle, yTitle, pDoc->m_pManufacturers[m].name);
        pDC->TextOut(xTitle, yTitle + l.H, pDoc->GetTypeName(m, t, '\x96'));
        pDC->TextOut(xTitle, yTitle + 2 * l.H, pDoc->GetSizeTitle(m, t, pDoc->m_nSize));
    }
    pDC->SetTextColor(lineColor);
    pDC->SelectPen(axisPen);

    // 4. "Pos" and the position ticks and labels.
    if (m_nPoints >= 2) {
        pDC->SetTextAlign(fw::TextAlign::Right);
        pDC->TextOut(l.X0 + l.plotW, l.yBase - l.G - l.H, QX_TR_CP1252("views", "Pos"));
        pDC->SetTextAlign(fw::TextAlign::Center);
        chart::WalkPositionTicks(l, [&](int x, int len, bool drawn, int label) {
            if (label >= 0) {
                pDC->TextOut(x, l.yBase + l.G, std::to_string(label));
            }
            if (drawn) {
                DrawTick(pDC, x, l.yBase - len, x, l.yBase + len + 1);
            }
        });
    }

    // 5. "Kv" beside the top of the Kv axis.
    pDC->SetTextAlign(fw::TextAlign::Left);
    pDC->TextOut(l.X0 + l.G, l.yTop, "Kv");

    // 6. The Kv ticks and labels, unless the repaint lies wholly right of them.
    if (clip.left < l.X0 + l.unitTick) {
        pDC->SetTextAlign(fw::TextAlign::Right);
        chart::WalkKvTicks(l, [&](int y, int len, bool drawn, int label) {
            if (drawn) {
                DrawTick(pDC, l.X0 - len, y, l.X0 + len + 1, y);
            }
            if (label >= 0 && !bDecimalLabels) {
                pDC->TextOut(l.X0 - l.G, y - l.H / 2, std::to_string(label));
            }
        });
        if (bDecimalLabels) {
            for (const chart::KvLabel& label : gridKvLabels) {
                DrawTick(pDC, l.X0 - l.unitTick, label.y, l.X0 + l.unitTick + 1, label.y);
                pDC->TextOut(l.X0 - l.G, label.y - l.H / 2, label.text);
            }
        }
    }

    // 7. The markers of the table points that reach into the repaint area.
    const int nMin = std::min(l.Wd, l.Hd);
    const int radius =
        m_bThickLine ? std::max(1, (nMin + 200) / 800) : std::max(1, (nMin + 300) / 1200);
    pDC->SelectPen(markerPen);
    const int nPoints = std::min(m_nPoints, static_cast<int>(pSize->pointCount));
    for (int i = 0; i < nPoints; ++i) {
        const int x = l.X(PositionFromHundredths(pSize->positions[i]));
        if (x + radius < clip.left) {
            continue;
        }
        if (x - radius > clip.right) {
            break;
        }
        DrawPointMarker(pDC, x, l.Y(static_cast<float>(GetPointKv(pSize, i))), radius);
    }

    // 8. The curve, one GetKv per column of the repaint area plus the column left of it.
    if (m_nPoints >= 2) {
        pDC->SelectPen(curvePen);
        // Never start right of the plot: beyond it there is nothing to draw and the
        // position would run outside the characteristic.
        const int j0 = clip.left > l.X0 ? std::min(clip.left - l.X0 - 1, l.plotW) : 0;
        const int xEnd = std::min(clip.right, l.X0 + l.plotW);
        float p = m_fPosFirst + static_cast<float>(j0) * l.u;
        int x = l.X0 + j0;
        // Between the sampled hundredths the curve may still rise a pixel over the axis top:
        // it stays inside the plot.
        const auto plotY = [&](float position) {
            return std::clamp(l.Y(pDoc->GetKv(position)), l.yTop, l.yBase);
        };
        int y = plotY(p);
        pDC->MoveTo(x, y);
        while (x < xEnd) {
            ++x;
            p += l.u;
            y = plotY(p);
            pDC->LineTo(x, y);
        }
        pDC->LineTo(x + 2, y);
    }

    // 9. The table points' centre pixels.
    for (int i = 0; i < nPoints; ++i) {
        pDC->SetPixel(l.X(PositionFromHundredths(pSize->positions[i])),
                      l.Y(static_cast<float>(GetPointKv(pSize, i))), kRed);
    }

    // 10. The cursor's point when the row is a table point.
    if (bCursor) {
        int isPoint = 0;
        const float p = pDoc->GetRowPosition(m_nCursorRow, &isPoint);
        if (isPoint != 0) {
            pDC->SetPixel(l.X(p), l.Y(pDoc->GetKv(p)), kYellow);
        }
    }
}
