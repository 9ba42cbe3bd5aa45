#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/device_context.h"

namespace fw {

// A device context that draws nothing and logs every drawing call with the state in force, so
// that drawing rules can be tested as data.
class RecordingDC final : public DeviceContext {
  public:
    enum class Op { MoveTo, LineTo, Bezier, SetPixel, Ellipse, FillRect, TextOut, DrawText };

    struct Call {
        Op op;
        Rect rect;           // Ellipse, FillRect, DrawText: the box; LineTo: from (left, top)
                             // to (right, bottom); MoveTo/SetPixel/TextOut: (left, top)
        Point c1, c2;        // Bezier control points (end in rect.right, rect.bottom)
        std::string text;    // TextOut, DrawText
        unsigned flags = 0;  // DrawText
        Color color;         // SetPixel, FillRect: the colour; text calls: the text colour
        Pen pen;
        Brush brush;
        Font font;
        TextAlign align = TextAlign::Left;
        bool bkTransparent = false;
        Color bkColor;
    };

    RecordingDC() = default;

    // Device description; defaults: a 96 dpi screen of 640 x 480 pixels.
    bool printing = false;
    int logPixelsX = 96;
    int logPixelsY = 96;
    int horzRes = 640;
    int vertRes = 480;
    int physicalWidth = 640;
    int physicalHeight = 480;
    int physicalOffsetX = 0;
    int physicalOffsetY = 0;
    Rect clip{0, 0, 640, 480};
    // Text measurement; the default gives every character 7 x 16 pixels whatever the font.
    std::function<Size(const Font&, const std::string&)> measure;

    std::vector<Call> calls;

    // The calls of one kind, in order.
    std::vector<Call> Calls(Op op) const;
    // One line per call, for readable failure messages.
    std::string Dump() const;

    bool IsPrinting() const override { return printing; }
    int GetDeviceCaps(DeviceCap cap) const override;
    Rect GetClipBox() const override { return clip; }

    Pen SelectPen(const Pen& pen) override;
    Brush SelectBrush(const Brush& brush) override;
    Font SelectFont(const Font& font) override;
    Color SetTextColor(Color color) override;
    Color SetBkColor(Color color) override;
    bool SetBkTransparent(bool transparent) override;
    TextAlign SetTextAlign(TextAlign align) override;

    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void PolyBezierTo(Point c1, Point c2, Point end) override;
    void SetPixel(int x, int y, Color color) override;
    void Ellipse(const Rect& box) override;
    void FillSolidRect(const Rect& rect, Color color) override;
    void TextOut(int x, int y, const std::string& text) override;
    Rect DrawText(const std::string& text, const Rect& rect, unsigned flags) override;

    // Current state, for tests that check what a drawing leaves selected.
    Pen pen;
    Brush brush;
    Font font;
    Color textColor;
    Color bkColor = Rgb(255, 255, 255);
    bool bkTransparent = false;
    TextAlign align = TextAlign::Left;
    Point current;

  private:
    Call Make(Op op) const;
    Size Measure(const std::string& text) const;
};

}  // namespace fw
