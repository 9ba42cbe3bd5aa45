/*
 * Draws a view without a window, into a raster image or an SVG document. Both ways fill the
 * background first and then run the view's OnDraw on a PainterDC; RenderView makes the image and
 * leaves the painting to RepaintView.
 */
#include "platform/qt/view_render.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>
#include <cmath>

#include "framework/view.h"
#include "platform/qt/painter_dc.h"

namespace qtp {

namespace {
QColor Background() {
    return QColor(kWindowBackground.r, kWindowBackground.g, kWindowBackground.b);
}
}  // namespace

void RepaintView(fw::View& view, QImage& image, const fw::Rect& clip) {
    const QRect area(clip.left, clip.top, clip.Width(), clip.Height());
    QPainter painter(&image);
    // Keeps the view from touching pixels outside the area, which a partial repaint must leave as
    // they were.
    painter.setClipRect(area);
    painter.fillRect(area, Background());
    PainterDC dc(painter, clip);
    view.OnDraw(&dc);
}

QImage RenderView(fw::View& view, int width, int height, const fw::Rect* clip, qreal pixelRatio) {
    // The view draws in logical pixels; the painter scales them to the image's own.
    QImage image(static_cast<int>(std::ceil(width * pixelRatio)),
                 static_cast<int>(std::ceil(height * pixelRatio)), QImage::Format_RGB32);
    // Sizes are rounded up: width 101 at ratio 1.5 is 151.5, so 152 pixels.
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Background());
    const fw::Rect area = clip != nullptr ? *clip : fw::Rect{0, 0, width, height};
    RepaintView(view, image, area);
    return image;
}

QByteArray RenderViewSvg(fw::View& view, int width, int height) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(width, height));
    generator.setViewBox(QRect(0, 0, width, height));
    generator.setResolution(96);
    QPainter painter;
    if (!painter.begin(&generator)) {
        return {};
    }
    painter.fillRect(QRect(0, 0, width, height), Background());
    {
        // The context reports the document's own size as its resolution and physical size.
        DeviceCaps caps;
        caps.horzRes = caps.physicalWidth = width;
        caps.vertRes = caps.physicalHeight = height;
        PainterDC dc(painter, fw::Rect{0, 0, width, height}, caps, false);
        view.OnDraw(&dc);
    }
    // The generator writes the document out when painting ends, so bytes must not be returned
    // before this.
    painter.end();
    return bytes;
}

}  // namespace qtp
