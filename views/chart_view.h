#pragma once

#include <optional>
#include <string>

#include "framework/device_context.h"
#include "framework/geometry.h"
#include "framework/view.h"

namespace doc {
class CQuentorixDoc;
}

// A design point drawn over the chart: the Kv a design flow needs, across the plot, and the
// setting proposed for it, upwards, both in a colour no other element of the chart uses.
struct ChartOverlay {
    double kv = 0.0;
    float setting = 0.0f;
    bool operator==(const ChartOverlay&) const = default;
};

// The chart of the selected size's Kv characteristic: setting position across, Kv upwards,
// table points marked, the interpolated curve one vertex per pixel column, and a cursor line
// at the selected row. Draws the screen, a printer page and the print preview.
class CQuentorixView : public fw::View {
  public:
    CQuentorixView();
    ~CQuentorixView() override;

    doc::CQuentorixDoc* GetDocument() const;

    int OnCreate() override;
    void OnSize(int cx, int cy) override;
    void OnUpdate(fw::View* sender, long hint) override;
    void OnDraw(fw::DeviceContext* pDC) override;

    void OnLButtonDown(fw::Point client) override;
    void OnKeyDown(fw::Key key) override;
    void OnContextMenu(fw::Point screen) override;
    bool OnCmdMsg(unsigned id, fw::CommandCode code, fw::CmdUI* ui) override;

    void OnThickLine();
    void OnUpdateThickLine(fw::CmdUI* pCmdUI);
    void OnGrid();
    void OnUpdateGrid(fw::CmdUI* pCmdUI);
    // The page set-up, print and preview commands; their bodies live with the printing code.
    void OnPagePrinterSetup();
    void OnFilePrint();
    void OnFilePrintPreview();

    void MeasureText();
    void CalcPlotArea(int cx, int cy);
    // Returns the used width; u receives setting units per pixel.
    int CalcPositionScale(int nAvail, float& u) const;
    // Returns the used height; v receives pixels per Kv unit, s the Kv tick step.
    int CalcKvScale(int nAvail, float& v, float& s) const;
    void MoveCursor(int nRow);
    // Draws the design point from now on (nullopt: none) on screen, printer and preview alike.
    void SetOverlay(const std::optional<ChartOverlay>& overlay);
    const std::optional<ChartOverlay>& Overlay() const { return m_overlay; }

    // The status-bar text for the pointer at a client point: the position of the curve's
    // pixel column under it and the Kv the curve is drawn with there, "Pos 2.35  Kv 1.61";
    // empty where no column of the curve is.
    std::string ReadoutAt(fw::Point client) const;

    void ReadLocaleUnits();
    void ReadSettings();
    void SavePageSetup();

    // The widest margin, 1000 mm or 40 inches, in the units m_rectMargins holds: wider leaves
    // no room on any paper.
    static constexpr int kMaxMarginMm = 100000;     // hundredths of a millimetre
    static constexpr int kMaxMarginInches = 40000;  // thousandths of an inch

    fw::Font m_font;
    bool m_bThickLine = false;
    bool m_bGrid = false;
    fw::Rect m_rectMargins{};
    bool m_bInches = false;
    bool m_bLandscape = false;
    int m_cxClient = 0;
    int m_cyClient = 0;
    int m_cxPlotMax = 0;
    int m_cyPlotMax = 0;
    int m_cxDigit = 0;
    int m_cyLine = 0;
    int m_nMinorTick = 0;
    int m_nHalfTick = 0;
    int m_nUnitTick = 0;
    int m_nLabelGap = 0;
    int m_xKvAxis = 0;
    int m_cyBelowAxis = 0;
    int m_nPoints = 0;
    float m_fPosFirst = 0.0f;
    float m_fPosLast = 0.0f;
    // The top of the Kv axis: the last table Kv, or the curve's maximum where it rises higher.
    float m_fKvLast = 0.0f;
    int m_nCursorRow = -1;
    float m_fCursorPos = 0.0f;
    std::optional<ChartOverlay> m_overlay;
};

// The overlay's colour: a blue that neither the screen's nor the printer's chart uses otherwise.
constexpr fw::Color kChartOverlayColor = fw::Rgb(0, 102, 204);

// A table point's marker: four pixels around the centre for radius 1, otherwise an ellipse
// outlined with the selected pen and filled with the selected brush.
void DrawPointMarker(fw::DeviceContext* pDC, int x, int y, int radius);
