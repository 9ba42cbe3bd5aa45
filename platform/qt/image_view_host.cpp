/*
 * Supplies device contexts on a one-pixel image, so that text can be measured without a window,
 * and records the repaint requests of a view drawn into images.
 */
#include "platform/qt/image_view_host.h"

#include <QImage>
#include <QPainter>

#include "platform/qt/painter_dc.h"

namespace qtp {

namespace {

// The image and its painter live before the device context that draws through them.
struct ImageAndPainter {
    explicit ImageAndPainter(int dpi) : image(1, 1, QImage::Format_RGB32) {
        // Qt takes the resolution per metre: 96 dpi is 96 / 0.0254 = 3779.5, rounded to 3780.
        const int dotsPerMeter = static_cast<int>(dpi / 0.0254 + 0.5);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        painter.begin(&image);
    }
    // Declared before the painter, so that it is destroyed after it.
    QImage image;
    QPainter painter;
};

// The order of the bases matters: PainterDC's destructor restores the painter, which must still
// exist then.
class ImageDC final : private ImageAndPainter, public PainterDC {
  public:
    explicit ImageDC(int dpi)
        : ImageAndPainter(dpi), PainterDC(painter, fw::Rect{0, 0, 1, 1}, Caps(dpi), false) {}

  private:
    static DeviceCaps Caps(int dpi) {
        DeviceCaps caps;
        caps.logPixelsX = caps.logPixelsY = dpi;
        caps.horzRes = caps.vertRes = caps.physicalWidth = caps.physicalHeight = 1;
        return caps;
    }
};

}  // namespace

std::unique_ptr<fw::DeviceContext> CreateImageDC(int dpi) {
    return std::make_unique<ImageDC>(dpi);
}

void ImageViewHost::Invalidate(const fw::Rect* rect, bool erase) {
    (void)erase;
    invalidated.push_back(rect != nullptr ? *rect : GetClientRect());
}

}  // namespace qtp
