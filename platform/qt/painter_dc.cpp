/*
 * Carries out GDI-style drawing calls on a QPainter and keeps the state they rely on: pen, brush,
 * font, colours, text alignment and current position. Selecting or setting one returns the former
 * value, so that a caller can put it back. Between calls the painter's pen matches m_pen, and text
 * drawing, which needs the text colour there, restores it afterwards. The painter's own state is
 * saved on construction and restored on destruction, so the painter must outlive the context.
 */
#include "platform/qt/painter_dc.h"

#include <QBrush>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/qt/cp1252.h"

namespace qtp {

namespace {

QColor ToQColor(fw::Color c) {
    return QColor(c.r, c.g, c.b);
}

// Decides whether thin lines are placed pixel by pixel; other devices, and a null one, get Qt's
// own lines.
bool IsRaster(const QPaintDevice* device) {
    const int type = device != nullptr ? device->devType() : 0;
    return type == QInternal::Image || type == QInternal::Pixmap || type == QInternal::Widget;
}

// A one-pixel line from (x0, y0) up to but not including (x1, y1), one pixel per step along
// the major axis, as horizontal or vertical runs. Qt's own thin lines leave out whichever end
// lies further right or down, not the end of the line.
void RasterLine(QPainter& painter, const QColor& color, int x0, int y0, int x1, int y1) {
    const long long dx = x1 > x0 ? x1 - x0 : x0 - x1;
    const long long dy = y1 > y0 ? y1 - y0 : y0 - y1;
    const int sx = x1 >= x0 ? 1 : -1;
    const int sy = y1 >= y0 ? 1 : -1;
    const bool xMajor = dx >= dy;
    const long long steps = xMajor ? dx : dy;
    const long long minor = xMajor ? dy : dx;
    // The minor coordinate of step i is the nearest to the exact line, halves rounded away
    // from the start.
    const auto fill = [&](long long from, long long to, long long m) {
        // The run covers steps from up to but not including to. A line going left or up has its
        // last step at the lower coordinate, hence the min for the rectangle's corner.
        const long long a = from;
        const long long b = to - 1;
        if (xMajor) {
            const long long xa = x0 + sx * a;
            const long long xb = x0 + sx * b;
            painter.fillRect(QRect(static_cast<int>(std::min(xa, xb)),
                                   static_cast<int>(y0 + sy * m), static_cast<int>(to - from), 1),
                             color);
        } else {
            const long long ya = y0 + sy * a;
            const long long yb = y0 + sy * b;
            painter.fillRect(
                QRect(static_cast<int>(x0 + sx * m), static_cast<int>(std::min(ya, yb)), 1,
                      static_cast<int>(to - from)),
                color);
        }
    };
    // Also keeps a zero minor out of the division below.
    if (minor == 0) {
        fill(0, steps, 0);
        return;
    }
    // Each run ends where the minor coordinate first reaches the next value: the smallest i
    // with 2 i minor + steps >= (m + 1) 2 steps.
    long long start = 0;
    for (long long m = 0; start < steps; ++m) {
        // The quotient is rounded up. From (0, 0) to (5, 2), steps is 5 and minor 2: next is 8 / 4
        // = 2, then 18 / 4 = 4, then 28 / 4 = 7 cut to 5. So x 0-1 lie on y 0, x 2-3 on y 1 and x
        // 4 on y 2, and the end point stays out.
        const long long next = std::min(steps, ((2 * m + 1) * steps + 2 * minor - 1) / (2 * minor));
        fill(start, next, m);
        start = next;
    }
}

}  // namespace

DeviceCaps CapsOf(const QPaintDevice& device) {
    DeviceCaps caps;
    caps.logPixelsX = device.logicalDpiX();
    caps.logPixelsY = device.logicalDpiY();
    caps.horzRes = device.width();
    caps.vertRes = device.height();
    caps.physicalWidth = device.width();
    caps.physicalHeight = device.height();
    return caps;
}

// The painter must already be active on a device, which is dereferenced here.
PainterDC::PainterDC(QPainter& painter, const fw::Rect& clip, bool printing)
    : PainterDC(painter, clip, CapsOf(*painter.device()), printing) {}

// Takes the capabilities from the caller, as ImageDC needs for its chosen resolution. The clip is
// only remembered, not set on the painter.
PainterDC::PainterDC(QPainter& painter, const fw::Rect& clip, const DeviceCaps& caps, bool printing)
    : m_painter(painter),
      m_clip(clip),
      m_caps(caps),
      m_bPrinting(printing),
      m_bRaster(IsRaster(painter.device())) {
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setBrush(Qt::NoBrush);
    // SelectFont and SelectPen act only on a change, so the initial font and pen have to reach the
    // painter here.
    m_qfont = MakeFont(m_font);
    m_painter.setFont(m_qfont);
    ApplyPen();
}

PainterDC::~PainterDC() {
    m_painter.restore();
}

int PainterDC::GetDeviceCaps(fw::DeviceCap cap) const {
    switch (cap) {
        case fw::DeviceCap::LogPixelsX:
            return m_caps.logPixelsX;
        case fw::DeviceCap::LogPixelsY:
            return m_caps.logPixelsY;
        case fw::DeviceCap::HorzRes:
            return m_caps.horzRes;
        case fw::DeviceCap::VertRes:
            return m_caps.vertRes;
        case fw::DeviceCap::PhysicalWidth:
            return m_caps.physicalWidth;
        case fw::DeviceCap::PhysicalHeight:
            return m_caps.physicalHeight;
        case fw::DeviceCap::PhysicalOffsetX:
            return m_caps.physicalOffsetX;
        case fw::DeviceCap::PhysicalOffsetY:
            return m_caps.physicalOffsetY;
    }
    return 0;
}

void PainterDC::ApplyPen() {
    if (m_pen.null) {
        m_painter.setPen(Qt::NoPen);
        return;
    }
    QPen pen(ToQColor(m_pen.color));
    if (m_pen.width <= 1) {
        // A cosmetic pen is one device pixel whatever the transform; the flat cap leaves out
        // the end pixel of a line, as the drawing code expects.
        pen.setWidth(0);
        pen.setCosmetic(true);
        pen.setCapStyle(Qt::FlatCap);
    } else {
        // Unlike the cosmetic pen, a wider one is measured in logical units and scales with the
        // transform.
        pen.setWidth(m_pen.width);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    m_painter.setPen(pen);
}

fw::Pen PainterDC::SelectPen(const fw::Pen& pen) {
    fw::Pen old = std::exchange(m_pen, pen);
    if (!(old == pen)) {
        ApplyPen();
    }
    return old;
}

fw::Brush PainterDC::SelectBrush(const fw::Brush& brush) {
    fw::Brush old = std::exchange(m_brush, brush);
    m_painter.setBrush(brush.null ? QBrush(Qt::NoBrush) : QBrush(ToQColor(brush.color)));
    return old;
}

QFont PainterDC::MakeFont(const fw::Font& font) const {
    // With neither face nor height the application's font is used, and the weight is ignored.
    if (font.face.empty() && font.height == 0) {
        return QGuiApplication::font();
    }
    QFont qfont(QString::fromStdString(font.face));
    qfont.setStyleStrategy(QFont::PreferMatch);
    // Only two weights come out: 600 and above is bold, anything less normal.
    qfont.setWeight(font.weight >= 600 ? QFont::Bold : QFont::Normal);
    // A negative height is the character height itself: -12 gives 12 pixels.
    if (font.height < 0) {
        qfont.setPixelSize(-font.height);
    } else if (font.height > 0) {
        // A positive height is the cell height (ascent plus descent); scale the character
        // height so that the cell comes out at that many pixels.
        qfont.setPixelSize(font.height);
        const double cell = QFontMetricsF(qfont).height();
        if (cell > 0) {
            // If a height of 20 measures a cell of 25, the size becomes 400 / 25 = 16. The result
            // is kept at 1 or more because Qt refuses a pixel size of zero.
            const int pixels = static_cast<int>(std::floor(font.height * font.height / cell + 0.5));
            qfont.setPixelSize(pixels > 0 ? pixels : 1);
        }
    }
    return qfont;
}

fw::Font PainterDC::SelectFont(const fw::Font& font) {
    fw::Font old = std::exchange(m_font, font);
    if (!(old == font)) {
        m_qfont = MakeFont(font);
        m_painter.setFont(m_qfont);
        // The cached metrics describe the former font; Metrics builds new ones when next asked.
        m_metrics.reset();
    }
    return old;
}

// Measures for the painter's device, so that widths fit its resolution. The reference holds only
// until SelectFont changes the font.
const QFontMetrics& PainterDC::Metrics() {
    if (!m_metrics) {
        m_metrics.emplace(m_qfont, m_painter.device());
    }
    return *m_metrics;
}

fw::Color PainterDC::SetTextColor(fw::Color color) {
    return std::exchange(m_textColor, color);
}
fw::Color PainterDC::SetBkColor(fw::Color color) {
    return std::exchange(m_bkColor, color);
}
bool PainterDC::SetBkTransparent(bool transparent) {
    return std::exchange(m_bBkTransparent, transparent);
}
fw::TextAlign PainterDC::SetTextAlign(fw::TextAlign align) {
    return std::exchange(m_align, align);
}

void PainterDC::MoveTo(int x, int y) {
    m_current = {x, y};
}

void PainterDC::LineTo(int x, int y) {
    if (!m_pen.null && (x != m_current.x || y != m_current.y)) {
        // RasterLine fills rectangles in the pen's colour and so leaves the painter's pen alone.
        if (m_bRaster && m_pen.width <= 1) {
            RasterLine(m_painter, ToQColor(m_pen.color), m_current.x, m_current.y, x, y);
        } else {
            m_painter.drawLine(m_current.x, m_current.y, x, y);
        }
    }
    // The position moves even when the null pen draws nothing.
    m_current = {x, y};
}

void PainterDC::PolyBezierTo(fw::Point c1, fw::Point c2, fw::Point end) {
    QPainterPath path(QPointF(m_current.x, m_current.y));
    path.cubicTo(c1.x, c1.y, c2.x, c2.y, end.x, end.y);
    m_painter.save();
    // drawPath would otherwise fill the area between the curve and its chord with the selected
    // brush.
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawPath(path);
    m_painter.restore();
    m_current = end;
}

void PainterDC::SetPixel(int x, int y, fw::Color color) {
    m_painter.fillRect(QRect(x, y, 1, 1), ToQColor(color));
}

void PainterDC::Ellipse(const fw::Rect& box) {
    const int w = box.Width();
    const int h = box.Height();
    if (w <= 0 || h <= 0) {
        return;
    }
    // An outlined shape covers one pixel more than its rectangle; the box excludes its right
    // and bottom edges.
    if (m_pen.null) {
        m_painter.drawEllipse(QRect(box.left, box.top, w, h));
    } else {
        // With a one-pixel pen, a box from 0 to 10 passes a width of 9, and its outline covers
        // pixels 0 to 9.
        m_painter.drawEllipse(QRect(box.left, box.top, w - 1, h - 1));
    }
}

void PainterDC::FillSolidRect(const fw::Rect& rect, fw::Color color) {
    m_painter.fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()), ToQColor(color));
    // The colour stays as the background of later opaque text, as with FillSolidRect in MFC.
    m_bkColor = color;
}

// The estimate is meant to be too large rather than too small: calling a text inside costs one
// measurement, calling it outside drops it.
bool PainterDC::SurelyOutsideClip(int x, int y, std::size_t length) {
    // Measuring a text costs its shaping; a bound from the widest glyph is enough to skip the
    // texts a small repaint does not reach.
    const QFontMetrics& fm = Metrics();
    const long long glyph = std::max(fm.maxWidth(), fm.height());
    // Four characters with a glyph of 20 give 5 * 20 = 100; left-aligned at x 100 the text is
    // taken to span 80 to 200, centred 30 to 170.
    const long long extent = (static_cast<long long>(length) + 1) * glyph;
    long long left = x - glyph;
    long long right = x + extent;
    if (m_align == fw::TextAlign::Center) {
        left = x - extent / 2 - glyph;
        right = x + extent / 2 + glyph;
    } else if (m_align == fw::TextAlign::Right) {
        left = x - extent;
        right = x + glyph;
    }
    // The text occupies one height down from y; a further height is allowed above and below.
    const long long top = static_cast<long long>(y) - fm.height();
    const long long bottom = static_cast<long long>(y) + 2LL * fm.height();
    return right <= m_clip.left || left >= m_clip.right || bottom <= m_clip.top ||
           top >= m_clip.bottom;
}

void PainterDC::TextOut(int x, int y, const std::string& text) {
    // The byte count serves as the character count, since Windows-1252 has one byte per character.
    if (SurelyOutsideClip(x, y, text.size())) {
        return;
    }
    const QString s = FromCp1252(text);
    const QFontMetrics& fm = Metrics();
    const int width = fm.horizontalAdvance(s);
    int left = x;
    if (m_align == fw::TextAlign::Center) {
        left = x - width / 2;
    } else if (m_align == fw::TextAlign::Right) {
        left = x - width;
    }
    if (!m_bBkTransparent) {
        m_painter.fillRect(QRect(left, y, width, fm.height()), ToQColor(m_bkColor));
    }
    m_painter.setPen(ToQColor(m_textColor));
    // y is the top of the text, while Qt places text by its baseline, hence the ascent.
    m_painter.drawText(QPoint(left, y + fm.ascent()), s);
    // Without this, the next line or outline drawn by Qt would take the text colour.
    ApplyPen();
}

// Draws one line of text, placed by the flags alone; m_align plays no part.
fw::Rect PainterDC::DrawText(const std::string& text, const fw::Rect& rect, unsigned flags) {
    const QString s = FromCp1252(text);
    const QFontMetrics& fm = Metrics();
    const int width = fm.horizontalAdvance(s);
    // Measuring draws nothing, and the rectangle returned may be wider than the one given.
    if ((flags & fw::kDrawTextCalcRect) != 0) {
        return {rect.left, rect.top, rect.left + width, rect.top + fm.height()};
    }
    const int left = (flags & fw::kDrawTextRight) != 0 ? rect.right - width : rect.left;
    m_painter.save();
    // Cuts off text that overruns the rectangle; intersecting keeps any clip already set on the
    // painter.
    m_painter.setClipRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()),
                          Qt::IntersectClip);
    if (!m_bBkTransparent) {
        m_painter.fillRect(QRect(left, rect.top, width, fm.height()), ToQColor(m_bkColor));
    }
    m_painter.setPen(ToQColor(m_textColor));
    m_painter.drawText(QPoint(left, rect.top + fm.ascent()), s);
    // Brings back both the clip and the pen, so ApplyPen is not needed here.
    m_painter.restore();
    return rect;
}

}  // namespace qtp
