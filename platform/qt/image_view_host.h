#pragma once

#include <memory>
#include <vector>

#include "framework/device_context.h"
#include "framework/view.h"

namespace qtp {

// A device context on a small image of the given resolution, for measuring text where there
// is no window.
std::unique_ptr<fw::DeviceContext> CreateImageDC(int dpi = 96);

// The host of a view drawn into images rather than a window (command-line tool, benchmarks,
// tests): a fixed client size, measuring on an image of screen resolution, and a record of the
// areas the view asked to repaint.
class ImageViewHost final : public fw::ViewHost {
  public:
    ImageViewHost(int width, int height) : m_width(width), m_height(height) {}

    fw::Rect GetClientRect() const override { return {0, 0, m_width, m_height}; }
    void Invalidate(const fw::Rect* rect, bool erase) override;
    std::unique_ptr<fw::DeviceContext> GetDC() override { return CreateImageDC(); }

    // The areas marked for repainting since the last Clear; the whole client area for a
    // repaint of everything.
    std::vector<fw::Rect> invalidated;

  private:
    int m_width;
    int m_height;
};

}  // namespace qtp
