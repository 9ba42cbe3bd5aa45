/*
 * Stands in for a real drawing surface by turning what a drawing routine does into a list of
 * records. The setters swap in a new state value and hand back the old one, so a caller can
 * restore it later. A drawing method asks Make for a snapshot of that state, adds its own
 * geometry, text or colour, and appends the result to calls. The current position links MoveTo,
 * LineTo and PolyBezierTo, so their order matters. Calls and Dump read the log back.
 */
#include "tests/support/recording_dc.h"

#include <sstream>
#include <utility>

namespace fw {

int RecordingDC::GetDeviceCaps(DeviceCap cap) const {
    switch (cap) {
        case DeviceCap::LogPixelsX:
            return logPixelsX;
        case DeviceCap::LogPixelsY:
            return logPixelsY;
        case DeviceCap::HorzRes:
            return horzRes;
        case DeviceCap::VertRes:
            return vertRes;
        case DeviceCap::PhysicalWidth:
            return physicalWidth;
        case DeviceCap::PhysicalHeight:
            return physicalHeight;
        case DeviceCap::PhysicalOffsetX:
            return physicalOffsetX;
        case DeviceCap::PhysicalOffsetY:
            return physicalOffsetY;
    }
    // Reached for a value that matches no enumerator; the switch has no default, so compilers can
    // warn about a capability added later.
    return 0;
}

Pen RecordingDC::SelectPen(const Pen& p) {
    return std::exchange(pen, p);
}
Brush RecordingDC::SelectBrush(const Brush& b) {
    return std::exchange(brush, b);
}
Font RecordingDC::SelectFont(const Font& f) {
    return std::exchange(font, f);
}
Color RecordingDC::SetTextColor(Color c) {
    return std::exchange(textColor, c);
}
Color RecordingDC::SetBkColor(Color c) {
    return std::exchange(bkColor, c);
}
bool RecordingDC::SetBkTransparent(bool t) {
    return std::exchange(bkTransparent, t);
}
TextAlign RecordingDC::SetTextAlign(TextAlign a) {
    return std::exchange(align, a);
}

// Value-initialised first, so rect, control points, text and flags stay blank until the caller
// sets them. The colour starts as the text colour, and SetPixel and FillSolidRect overwrite it.
RecordingDC::Call RecordingDC::Make(Op op) const {
    Call call{};
    call.op = op;
    call.color = textColor;
    call.pen = pen;
    call.brush = brush;
    call.font = font;
    call.align = align;
    call.bkTransparent = bkTransparent;
    call.bkColor = bkColor;
    return call;
}

Size RecordingDC::Measure(const std::string& text) const {
    if (measure) {
        return measure(font, text);
    }
    // Counts bytes, not characters: "2.5" measures 21 x 16, and an empty text has width 0.
    return {7 * static_cast<int>(text.size()), 16};
}

void RecordingDC::MoveTo(int x, int y) {
    Call call = Make(Op::MoveTo);
    call.rect = {x, y, x, y};
    calls.push_back(call);
    current = {x, y};
}

void RecordingDC::LineTo(int x, int y) {
    Call call = Make(Op::LineTo);
    // The start is where the last move or line ended: MoveTo(10, 20) and LineTo(30, 20) log {10,
    // 20, 30, 20}.
    call.rect = {current.x, current.y, x, y};
    calls.push_back(call);
    current = {x, y};
}

void RecordingDC::PolyBezierTo(Point c1, Point c2, Point end) {
    Call call = Make(Op::Bezier);
    call.rect = {current.x, current.y, end.x, end.y};
    call.c1 = c1;
    call.c2 = c2;
    calls.push_back(call);
    current = end;
}

void RecordingDC::SetPixel(int x, int y, Color color) {
    Call call = Make(Op::SetPixel);
    call.rect = {x, y, x + 1, y + 1};
    call.color = color;
    calls.push_back(call);
}

void RecordingDC::Ellipse(const Rect& box) {
    Call call = Make(Op::Ellipse);
    call.rect = box;
    calls.push_back(call);
}

void RecordingDC::FillSolidRect(const Rect& rect, Color color) {
    Call call = Make(Op::FillRect);
    call.rect = rect;
    call.color = color;
    calls.push_back(call);
    // Changed after the snapshot, so this call logs the earlier background and later calls log the
    // fill colour.
    bkColor = color;
}

void RecordingDC::TextOut(int x, int y, const std::string& text) {
    Call call = Make(Op::TextOut);
    const Size size = Measure(text);
    // The box starts at x whatever the alignment; a test reads that from align.
    call.rect = {x, y, x + size.cx, y + size.cy};
    call.text = text;
    calls.push_back(call);
}

Rect RecordingDC::DrawText(const std::string& text, const Rect& rect, unsigned flags) {
    // A measuring request draws nothing, so it returns before anything is logged.
    if ((flags & kDrawTextCalcRect) != 0) {
        const Size size = Measure(text);
        return {rect.left, rect.top, rect.left + size.cx, rect.top + size.cy};
    }
    Call call = Make(Op::DrawText);
    call.rect = rect;
    call.text = text;
    call.flags = flags;
    calls.push_back(call);
    return rect;
}

std::vector<RecordingDC::Call> RecordingDC::Calls(Op op) const {
    std::vector<Call> out;
    for (const Call& call : calls) {
        if (call.op == op) {
            out.push_back(call);
        }
    }
    return out;
}

std::string RecordingDC::Dump() const {
    // Indexed by the value of Op, so the names must keep the order of its enumerators.
    static const char* const kNames[] = {"MoveTo",  "LineTo",   "Bezier",  "SetPixel",
                                         "Ellipse", "FillRect", "TextOut", "DrawText"};
    std::ostringstream out;
    for (const Call& c : calls) {
        out << kNames[static_cast<int>(c.op)] << '(' << c.rect.left << ',' << c.rect.top << ','
            << c.rect.right << ',' << c.rect.bottom;
        if (!c.text.empty()) {
            out << ",\"" << c.text << '"';
        }
        out << ") pen=" << int(c.pen.color.r) << '/' << int(c.pen.color.g) << '/'
            << int(c.pen.color.b) << " w" << c.pen.width << '\n';
    }
    return out.str();
}

}  // namespace fw
