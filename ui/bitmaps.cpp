/*
 * Paints small pictures in code and cuts them into pixmaps with a transparent ground. A strip
 * starts as one wide image filled with the key colour; each picture is painted through its own
 * Slot, which shifts the origin so that the helpers work in coordinates local to the picture.
 * StripImage later copies one picture out and clears the pixels still in the key colour. The
 * application icon comes from an SVG in the linked resources instead.
 */
#include "ui/bitmaps.h"

#include <QPainter>
#include <QPolygon>

// The resource initialiser lives in a static library, so it must be called by name, from the
// global namespace.
static void InitIconResource() {
    Q_INIT_RESOURCE(quentorix);
}

namespace bitmaps {

namespace {

// None of these may equal the key colour, or StripImage would make holes where they are painted.
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kGrey(128, 128, 128);
const QColor kLight(192, 192, 192);
const QColor kYellow(255, 255, 0);
const QColor kDarkYellow(128, 128, 0);
const QColor kNavy(0, 0, 128);
const QColor kBlue(0, 0, 255);
const QColor kTeal(0, 128, 128);
const QColor kCyan(0, 255, 255);
const QColor kRed(255, 0, 0);
const QColor kMaroon(128, 0, 0);

// Eight images give a strip of 128 x 15 pixels. What no drawing covers keeps the key colour and
// ends up transparent.
QImage NewStrip(int count) {
    QImage strip(count * kImageWidth, kImageHeight, QImage::Format_RGB32);
    strip.fill(kTransparentKey);
    return strip;
}

// One image at a time, translated to its slot, pixel-exact.
class Slot {
  public:
    // The painter stays active until the Slot is destroyed, and Qt allows one active painter on an
    // image at a time, hence the separate block around each picture. Index 3 moves the origin to x
    // = 48. Nothing clips to the slot, so a drawing wider than 16 pixels would run into its
    // neighbour.
    Slot(QImage& strip, int index) : m_painter(&strip) {
        // Smoothed edges would mix with the key colour into shades that StripImage does not match,
        // leaving a coloured fringe.
        m_painter.setRenderHint(QPainter::Antialiasing, false);
        m_painter.translate(index * kImageWidth, 0);
    }
    QPainter& p() { return m_painter; }

    // Width and height include the one-pixel border: a 14 x 14 box has a 12 x 12 interior.
    void Box(int x, int y, int w, int h, const QColor& fill, const QColor& line) {
        m_painter.fillRect(x, y, w, h, line);
        m_painter.fillRect(x + 1, y + 1, w - 2, h - 2, fill);
    }
    void Line(int x1, int y1, int x2, int y2, const QColor& color) {
        m_painter.setPen(QPen(color, 1, Qt::SolidLine, Qt::SquareCap));
        m_painter.drawLine(x1, y1, x2, y2);
    }
    void Shape(const QPolygon& polygon, const QColor& fill, const QColor& line) {
        m_painter.setPen(line);
        m_painter.setBrush(fill);
        m_painter.drawPolygon(polygon);
    }
    // The one-pixel outline adds a pixel to the size given to drawEllipse, so w = 13 passes 12 and
    // covers 13 columns.
    void Ring(int x, int y, int w, int h, const QColor& fill, const QColor& line) {
        m_painter.setPen(line);
        m_painter.setBrush(fill);
        m_painter.drawEllipse(x, y, w - 1, h - 1);
    }

  private:
    QPainter m_painter;
};

// A sheet of paper with a folded top-right corner.
void Page(Slot& s, int x, int y, int w, int h) {
    s.Shape(QPolygon({QPoint(x, y), QPoint(x + w - 5, y), QPoint(x + w - 1, y + 4),
                      QPoint(x + w - 1, y + h - 1), QPoint(x, y + h - 1)}),
            kWhite, kBlack);
    s.Line(x + w - 5, y, x + w - 5, y + 4, kBlack);
    s.Line(x + w - 5, y + 4, x + w - 1, y + 4, kBlack);
}

// Lines take every second row: y = 9 and n = 3 paint rows 9, 11 and 13.
void TextLines(Slot& s, int x, int y, int w, int n) {
    for (int i = 0; i < n; ++i) {
        s.Line(x, y + 2 * i, x + w - 1, y + 2 * i, kGrey);
    }
}

void ClosedFolder(Slot& s, const QColor& fill) {
    s.Shape(QPolygon({QPoint(1, 3), QPoint(6, 3), QPoint(7, 4), QPoint(14, 4), QPoint(14, 13),
                      QPoint(1, 13)}),
            fill, kBlack);
    s.Line(2, 5, 13, 5, kWhite);
}

void OpenFolder(Slot& s) {
    s.Shape(QPolygon({QPoint(1, 2), QPoint(5, 2), QPoint(6, 3), QPoint(12, 3), QPoint(12, 6),
                      QPoint(1, 6)}),
            kDarkYellow, kBlack);
    s.Shape(QPolygon({QPoint(1, 13), QPoint(4, 6), QPoint(15, 6), QPoint(12, 13)}), kYellow,
            kBlack);
}

void Ball(Slot& s, const QColor& fill, const QColor& shine) {
    s.Ring(2, 1, 13, 13, fill, kBlack);
    s.p().fillRect(5, 4, 3, 2, shine);
    s.p().fillRect(5, 6, 1, 1, shine);
}

}  // namespace

QImage ToolbarStrip() {
    QImage strip = NewStrip(8);
    {  // 0 new page
        Slot s(strip, 0);
        Page(s, 3, 1, 11, 14);
    }
    {  // 1 opening folder
        Slot s(strip, 1);
        OpenFolder(s);
        s.Line(9, 0, 12, 0, kBlack);
        s.Line(13, 1, 14, 2, kBlack);
    }
    {  // 2 disk
        Slot s(strip, 2);
        s.Box(1, 1, 14, 14, kNavy, kBlack);
        s.Box(4, 1, 8, 6, kWhite, kBlack);
        s.p().fillRect(9, 2, 2, 3, kNavy);
        s.Box(3, 9, 10, 6, kLight, kBlack);
    }
    {  // 3 scissors
        Slot s(strip, 3);
        s.Line(5, 0, 9, 8, kBlack);
        s.Line(10, 0, 6, 8, kBlack);
        s.Ring(2, 8, 5, 6, kWhite, kNavy);
        s.Ring(8, 8, 5, 6, kWhite, kNavy);
        s.p().fillRect(7, 5, 2, 1, kGrey);
    }
    {  // 4 copy
        Slot s(strip, 4);
        Page(s, 1, 0, 9, 11);
        TextLines(s, 3, 5, 4, 2);
        // Painted second, so that it covers the lower right part of the first sheet.
        Page(s, 6, 4, 9, 11);
        TextLines(s, 8, 9, 5, 3);
    }
    {  // 5 paste
        Slot s(strip, 5);
        s.Box(1, 2, 11, 12, kDarkYellow, kBlack);
        s.Box(4, 1, 5, 3, kLight, kBlack);
        Page(s, 6, 5, 9, 10);
        TextLines(s, 8, 9, 5, 3);
    }
    {  // 6 printer
        Slot s(strip, 6);
        Page(s, 4, 0, 8, 6);
        s.Shape(QPolygon({QPoint(2, 6), QPoint(13, 6), QPoint(15, 8), QPoint(15, 12), QPoint(0, 12),
                          QPoint(0, 8)}),
                kLight, kBlack);
        s.Line(1, 9, 14, 9, kWhite);
        s.p().fillRect(12, 10, 2, 1, kYellow);
        s.Box(3, 11, 10, 4, kWhite, kBlack);
    }
    {  // 7 question mark
        Slot s(strip, 7);
        s.p().fillRect(4, 1, 8, 2, kBlue);
        s.p().fillRect(3, 2, 2, 3, kBlue);
        s.p().fillRect(11, 2, 2, 5, kBlue);
        s.p().fillRect(9, 6, 3, 2, kBlue);
        s.p().fillRect(7, 7, 3, 3, kBlue);
        s.p().fillRect(7, 12, 3, 3, kBlue);
    }
    return strip;
}

QImage TreeStrip() {
    QImage strip = NewStrip(4);
    {
        Slot s(strip, 0);
        ClosedFolder(s, kYellow);
    }
    {
        Slot s(strip, 1);
        OpenFolder(s);
    }
    {
        Slot s(strip, 2);
        Ball(s, kTeal, kCyan);
    }
    {
        Slot s(strip, 3);
        Ball(s, kMaroon, kRed);
    }
    return strip;
}

// The strip's format has no alpha, so the piece becomes ARGB32 before a pixel can be cleared.
// QPixmap needs the GUI application object to exist.
QPixmap StripImage(const QImage& strip, int index) {
    QImage image = strip.copy(index * kImageWidth, 0, kImageWidth, kImageHeight)
                       .convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The alpha byte is masked off on both sides, so red, green and blue alone decide.
            if ((line[x] & 0xFFFFFF) == (kTransparentKey & 0xFFFFFF)) {
                line[x] = qRgba(0, 0, 0, 0);
            }
        }
    }
    return QPixmap::fromImage(image);
}

QIcon AppIcon() {
    // The resource has to be registered before the icon's path is looked up.
    InitIconResource();
    return QIcon(QStringLiteral(":/quentorix/quentorix.svg"));
}

}  // namespace bitmaps
