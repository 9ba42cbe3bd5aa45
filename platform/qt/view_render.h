#pragma once

#include <QByteArray>
#include <QImage>

#include "framework/geometry.h"

namespace fw {
class View;
}

namespace qtp {

// The window's default background, on which the system erases a view before it paints.
constexpr fw::Color kWindowBackground = fw::Rgb(255, 255, 255);

// Paints a view's OnDraw into an image of its client size, as a window's repaint would: the
// background erased, then drawing clipped to clip (the whole image when null).
// pixelRatio > 1 gives an image of as many more pixels, for a screen that shows them.
QImage RenderView(fw::View& view, int width, int height, const fw::Rect* clip = nullptr,
                  qreal pixelRatio = 1.0);

// Repaints the clip area of an existing image in place, as a partial repaint of a window.
void RepaintView(fw::View& view, QImage& image, const fw::Rect& clip);

// Draws the view as an SVG document of that client size and returns its bytes.
QByteArray RenderViewSvg(fw::View& view, int width, int height);

}  // namespace qtp
