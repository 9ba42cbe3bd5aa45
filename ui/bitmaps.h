#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

// The program's pictures, painted at start: the toolbar strip (eight 16 x 15 images: new page,
// opening folder, disk, scissors, copy, paste, printer, question mark), the tree's strip (closed
// folder, open folder, blue-green ball, red ball) and the application icon. Strips are drawn on
// RGB(255, 0, 255), the colour that stands for transparent.
namespace bitmaps {

constexpr int kImageWidth = 16;
constexpr int kImageHeight = 15;
constexpr QRgb kTransparentKey = qRgb(255, 0, 255);

QImage ToolbarStrip();
QImage TreeStrip();

// Image index of a strip with the key colour made transparent.
QPixmap StripImage(const QImage& strip, int index);

QIcon AppIcon();

}  // namespace bitmaps
