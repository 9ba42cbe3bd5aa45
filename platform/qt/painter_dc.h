#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPen>
#include <QString>
#include <optional>
#include <string>

#include "framework/device_context.h"

class QPainter;
class QPaintDevice;

namespace qtp {

// What a device reports about itself: resolution, printable area, paper and the offsets of
// the printable area on the paper, all in device pixels.
struct DeviceCaps {
    int logPixelsX = 96;
    int logPixelsY = 96;
    int horzRes = 0;
    int vertRes = 0;
    int physicalWidth = 0;
    int physicalHeight = 0;
    int physicalOffsetX = 0;
    int physicalOffsetY = 0;
};

// The capabilities of a screen-like device: its logical dpi, its size as both the printable
// area and the paper, no offsets.
DeviceCaps CapsOf(const QPaintDevice& device);

// A device context over a QPainter that keeps the device semantics the drawing code assumes:
// integer device pixels, line ends exclusive, width-0 pens one pixel wide, no antialiasing,
// top-aligned text and Windows-1252 strings.
class PainterDC : public fw::DeviceContext {
  public:
    // Caps from the painter's device; clip is the area being repainted.
    PainterDC(QPainter& painter, const fw::Rect& clip, bool printing = false);
    // Caps given by the caller, for a printer whose page layout decides them.
    PainterDC(QPainter& painter, const fw::Rect& clip, const DeviceCaps& caps, bool printing);
    ~PainterDC() override;
    PainterDC(const PainterDC&) = delete;
    PainterDC& operator=(const PainterDC&) = delete;

    bool IsPrinting() const override { return m_bPrinting; }
    int GetDeviceCaps(fw::DeviceCap cap) const override;
    fw::Rect GetClipBox() const override { return m_clip; }

    fw::Pen SelectPen(const fw::Pen& pen) override;
    fw::Brush SelectBrush(const fw::Brush& brush) override;
    fw::Font SelectFont(const fw::Font& font) override;
    fw::Color SetTextColor(fw::Color color) override;
    fw::Color SetBkColor(fw::Color color) override;
    bool SetBkTransparent(bool transparent) override;
    fw::TextAlign SetTextAlign(fw::TextAlign align) override;

    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void PolyBezierTo(fw::Point c1, fw::Point c2, fw::Point end) override;
    void SetPixel(int x, int y, fw::Color color) override;
    void Ellipse(const fw::Rect& box) override;
    void FillSolidRect(const fw::Rect& rect, fw::Color color) override;
    void TextOut(int x, int y, const std::string& text) override;
    fw::Rect DrawText(const std::string& text, const fw::Rect& rect, unsigned flags) override;

    // The QFont a font description stands for on this device.
    QFont MakeFont(const fw::Font& font) const;

  private:
    void ApplyPen();
    // True when a text of that length at (x, y) cannot reach the clip box.
    bool SurelyOutsideClip(int x, int y, std::size_t length);
    const QFontMetrics& Metrics();

    QPainter& m_painter;
    fw::Rect m_clip;
    DeviceCaps m_caps;
    bool m_bPrinting;
    bool m_bRaster;  // pixels are counted: thin lines are rasterised exactly

    fw::Pen m_pen;
    fw::Brush m_brush;
    fw::Font m_font;
    QFont m_qfont;
    std::optional<QFontMetrics> m_metrics;
    fw::Color m_textColor;
    fw::Color m_bkColor = fw::Rgb(255, 255, 255);
    bool m_bBkTransparent = false;
    fw::TextAlign m_align = fw::TextAlign::Left;
    fw::Point m_current;
};

}  // namespace qtp
