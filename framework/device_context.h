#pragma once

#include <string>

#include "framework/geometry.h"

namespace fw {

// Device capabilities by name.
enum class DeviceCap {
    LogPixelsX,       // logical pixels per inch, horizontally
    LogPixelsY,       // and vertically
    HorzRes,          // printable width in pixels
    VertRes,          // printable height in pixels
    PhysicalWidth,    // paper width in pixels
    PhysicalHeight,   // paper height in pixels
    PhysicalOffsetX,  // left unprintable strip in pixels
    PhysicalOffsetY,  // top unprintable strip in pixels
};

// Width 0 is the thinnest line the device draws: one device pixel.
struct Pen {
    Color color;
    int width = 0;
    bool null = false;  // draws nothing
    bool operator==(const Pen&) const = default;
};

struct Brush {
    Color color;
    bool null = false;  // fills nothing
    bool operator==(const Brush&) const = default;
};

// A font by description. height < 0: character height in pixels; height > 0: cell height in
// pixels; height 0 with an empty face: the device's default font.
struct Font {
    std::string face;
    int height = 0;
    int weight = 400;
    bool operator==(const Font&) const = default;
};

// Text is always top-aligned; horizontally it stands left of, centred on or right of its point.
enum class TextAlign { Left, Center, Right };

enum DrawTextFlags : unsigned {
    kDrawTextLeft = 0x0,
    kDrawTextRight = 0x2,
    kDrawTextSingleLine = 0x20,
    kDrawTextCalcRect = 0x400,  // measure only: nothing is drawn
};

// Drawing in integer device pixels, origin top-left, y downwards, no mapping mode. A line from A
// to B does not draw B's pixel. Nothing is antialiased. Strings are Windows-1252 bytes.
class DeviceContext {
  public:
    virtual ~DeviceContext() = default;

    // True for a printer page and the print preview.
    virtual bool IsPrinting() const = 0;
    virtual int GetDeviceCaps(DeviceCap cap) const = 0;
    // The area being repainted (the whole device outside a repaint), in device pixels.
    virtual Rect GetClipBox() const = 0;

    // Each Select returns what was selected before.
    virtual Pen SelectPen(const Pen& pen) = 0;
    virtual Brush SelectBrush(const Brush& brush) = 0;
    virtual Font SelectFont(const Font& font) = 0;
    virtual Color SetTextColor(Color color) = 0;
    virtual Color SetBkColor(Color color) = 0;
    // Transparent text background (true) or filled with the background colour (false).
    virtual bool SetBkTransparent(bool transparent) = 0;
    virtual TextAlign SetTextAlign(TextAlign align) = 0;

    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
    // A cubic Bézier from the current position; the end becomes the current position.
    virtual void PolyBezierTo(Point c1, Point c2, Point end) = 0;
    virtual void SetPixel(int x, int y, Color color) = 0;
    // Outlined with the pen and filled with the brush, inside the box (right/bottom exclusive).
    virtual void Ellipse(const Rect& box) = 0;
    // Fills with the colour and makes it the text background colour.
    virtual void FillSolidRect(const Rect& rect, Color color) = 0;
    // Text at (x, y) in the current alignment, top-aligned, one line.
    virtual void TextOut(int x, int y, const std::string& text) = 0;
    // Text in a rectangle by the flags; with kDrawTextCalcRect returns the measured rectangle
    // (left/top kept) and draws nothing, otherwise returns the rectangle.
    virtual Rect DrawText(const std::string& text, const Rect& rect, unsigned flags) = 0;

    Size MeasureText(const std::string& text) {
        const Rect r = DrawText(text, Rect{}, kDrawTextCalcRect | kDrawTextSingleLine);
        return {r.Width(), r.Height()};
    }
};

// Pens, brushes and fonts of one drawing are selected for a scope and restored at its end.
class ScopedPen {
  public:
    ScopedPen(DeviceContext& dc, const Pen& pen) : m_dc(dc), m_old(dc.SelectPen(pen)) {}
    ~ScopedPen() { m_dc.SelectPen(m_old); }
    ScopedPen(const ScopedPen&) = delete;
    ScopedPen& operator=(const ScopedPen&) = delete;

  private:
    DeviceContext& m_dc;
    Pen m_old;
};

class ScopedBrush {
  public:
    ScopedBrush(DeviceContext& dc, const Brush& brush) : m_dc(dc), m_old(dc.SelectBrush(brush)) {}
    ~ScopedBrush() { m_dc.SelectBrush(m_old); }
    ScopedBrush(const ScopedBrush&) = delete;
    ScopedBrush& operator=(const ScopedBrush&) = delete;

  private:
    DeviceContext& m_dc;
    Brush m_old;
};

class ScopedFont {
  public:
    ScopedFont(DeviceContext& dc, const Font& font) : m_dc(dc), m_old(dc.SelectFont(font)) {}
    ~ScopedFont() { m_dc.SelectFont(m_old); }
    ScopedFont(const ScopedFont&) = delete;
    ScopedFont& operator=(const ScopedFont&) = delete;

  private:
    DeviceContext& m_dc;
    Font m_old;
};

}  // namespace fw
