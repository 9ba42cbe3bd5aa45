/*
 * Connects views written against the framework to Qt widgets. Qt events reach ViewHostWidget,
 * which turns them into calls on the view; the view calls back through the host interface to
 * repaint, measure or scroll. Scrolling rests on the total size last given to SetScrollSizes, from
 * which the bar ranges are worked out again at each resize. Measuring outside a repaint goes
 * through a separate device context that paints on a one-pixel image instead of the screen.
 */
#include "platform/qt/view_host.h"

#include <QContextMenuEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/qt/painter_dc.h"
#include "platform/qt/popup_menu.h"
#include "platform/qt/view_render.h"

namespace qtp {

namespace {

// A device context that owns the tiny image it measures on.
class MeasuringDC final : public fw::DeviceContext {
  public:
    explicit MeasuringDC(const QWidget& widget) : m_image(1, 1, QImage::Format_RGB32) {
        // The image takes the widget's resolution, so fonts measure as they will paint.
        m_image.setDotsPerMeterX(static_cast<int>(std::lround(widget.logicalDpiX() / 0.0254)));
        // Qt wants dots per metre: 96 dpi is 96 / 0.0254 = 3779.5, rounded to 3780.
        m_image.setDotsPerMeterY(static_cast<int>(std::lround(widget.logicalDpiY() / 0.0254)));
        m_painter.begin(&m_image);
        // The context is told the widget's size, not the 1x1 of the image. It can be made only
        // now, once the painter has begun.
        m_dc.emplace(m_painter, fw::Rect{0, 0, widget.width(), widget.height()});
    }
    // Takes things down in reverse: first the context built on the painter, then the painter,
    // which must end before its image is destroyed.
    ~MeasuringDC() override {
        m_dc.reset();
        m_painter.end();
    }

    bool IsPrinting() const override { return false; }
    int GetDeviceCaps(fw::DeviceCap cap) const override { return m_dc->GetDeviceCaps(cap); }
    fw::Rect GetClipBox() const override { return m_dc->GetClipBox(); }
    fw::Pen SelectPen(const fw::Pen& pen) override { return m_dc->SelectPen(pen); }
    fw::Brush SelectBrush(const fw::Brush& brush) override { return m_dc->SelectBrush(brush); }
    fw::Font SelectFont(const fw::Font& font) override { return m_dc->SelectFont(font); }
    fw::Color SetTextColor(fw::Color color) override { return m_dc->SetTextColor(color); }
    fw::Color SetBkColor(fw::Color color) override { return m_dc->SetBkColor(color); }
    bool SetBkTransparent(bool transparent) override { return m_dc->SetBkTransparent(transparent); }
    fw::TextAlign SetTextAlign(fw::TextAlign align) override { return m_dc->SetTextAlign(align); }
    void MoveTo(int x, int y) override { m_dc->MoveTo(x, y); }
    void LineTo(int x, int y) override { m_dc->LineTo(x, y); }
    void PolyBezierTo(fw::Point c1, fw::Point c2, fw::Point end) override {
        m_dc->PolyBezierTo(c1, c2, end);
    }
    void SetPixel(int x, int y, fw::Color color) override { m_dc->SetPixel(x, y, color); }
    void Ellipse(const fw::Rect& box) override { m_dc->Ellipse(box); }
    void FillSolidRect(const fw::Rect& rect, fw::Color color) override {
        m_dc->FillSolidRect(rect, color);
    }
    void TextOut(int x, int y, const std::string& text) override { m_dc->TextOut(x, y, text); }
    fw::Rect DrawText(const std::string& text, const fw::Rect& rect, unsigned flags) override {
        return m_dc->DrawText(text, rect, flags);
    }

  private:
    // Keep the order image, painter, context: members are destroyed from last to first, so none
    // outlives what it draws on.
    QImage m_image;
    QPainter m_painter;
    std::optional<PainterDC> m_dc;
};

QColor Background() {
    return QColor(kWindowBackground.r, kWindowBackground.g, kWindowBackground.b);
}

}  // namespace

std::unique_ptr<fw::DeviceContext> CreateMeasuringDC(const QWidget& widget) {
    return std::make_unique<MeasuringDC>(widget);
}

fw::Rect WidgetViewHost::GetClientRect() const {
    return fw::Rect{0, 0, m_widget.width(), m_widget.height()};
}

// The erase flag is ignored. update() only queues a repaint, and Qt merges several requests into
// one paint event.
void WidgetViewHost::Invalidate(const fw::Rect* rect, bool) {
    if (rect == nullptr) {
        m_widget.update();
    } else {
        m_widget.update(QRect(rect->left, rect->top, rect->Width(), rect->Height()));
    }
}

std::unique_ptr<fw::DeviceContext> WidgetViewHost::GetDC() {
    return CreateMeasuringDC(m_widget);
}

ViewHostWidget::ViewHostWidget(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::StyledPanel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The view paints its whole update area on the erased background; Qt need not clear it.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
}

ViewHostWidget::~ViewHostWidget() = default;

// Keys without a framework counterpart become Other, which keyPressEvent uses to pass the event
// on.
fw::Key ViewHostWidget::KeyOf(int qtKey) {
    switch (qtKey) {
        case Qt::Key_PageUp:
            return fw::Key::PageUp;
        case Qt::Key_PageDown:
            return fw::Key::PageDown;
        case Qt::Key_End:
            return fw::Key::End;
        case Qt::Key_Home:
            return fw::Key::Home;
        case Qt::Key_Left:
            return fw::Key::Left;
        case Qt::Key_Up:
            return fw::Key::Up;
        case Qt::Key_Right:
            return fw::Key::Right;
        case Qt::Key_Down:
            return fw::Key::Down;
        default:
            return fw::Key::Other;
    }
}

// The viewport's size, so the frame and any visible scroll bars are already left out.
fw::Rect ViewHostWidget::GetClientRect() const {
    const QSize size = viewport()->size();
    return fw::Rect{0, 0, size.width(), size.height()};
}

void ViewHostWidget::Invalidate(const fw::Rect* rect, bool) {
    // Every repaint erases its area first (see paintEvent), so "without erasing" needs nothing
    // of its own: the views repaint all they leave unerased anyway.
    if (rect == nullptr) {
        viewport()->update();
    } else if (!rect->IsEmpty()) {
        viewport()->update(QRect(rect->left, rect->top, rect->Width(), rect->Height()));
    }
}

std::unique_ptr<fw::DeviceContext> ViewHostWidget::GetDC() {
    return CreateMeasuringDC(*viewport());
}

// Worked out from the policy and the size hint, not from the widget's geometry. With a frame width
// of 1 and a bar 15 wide it gives 17 while the bar is needed, otherwise 2.
int ViewHostWidget::NonClientWidth() const {
    const QScrollBar* bar = verticalScrollBar();
    const bool shown =
        verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ||
        (verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded && bar->minimum() < bar->maximum());
    return 2 * frameWidth() + (shown ? bar->sizeHint().width() : 0);
}

fw::Point ViewHostWidget::GetScrollPosition() const {
    return fw::Point{horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

// The width is taken before the ranges change and compared after, as the ranges decide whether the
// vertical bar is needed. The handler runs last, when the new sizes are in place.
void ViewHostWidget::SetScrollSizes(fw::Size total, fw::Size page, fw::Size line) {
    const int nonClient = NonClientWidth();
    m_total = total;
    horizontalScrollBar()->setPageStep(page.cx);
    horizontalScrollBar()->setSingleStep(line.cx);
    verticalScrollBar()->setPageStep(page.cy);
    verticalScrollBar()->setSingleStep(line.cy);
    UpdateScrollRanges();
    if (NonClientWidth() != nonClient && m_fnScrollBar) {
        m_fnScrollBar();
    }
}

// A range ends where the last pixel of the content is in sight: a total of 1000 in a viewport of
// 600 gives 0 to 400. Content that fits gives 0 to 0, which hides an as-needed bar.
void ViewHostWidget::UpdateScrollRanges() {
    const QSize size = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, m_total.cx - size.width()));
    verticalScrollBar()->setRange(0, std::max(0, m_total.cy - size.height()));
}

// Qt clamps each value to the bar's current range, so new scroll sizes must be set before
// scrolling to a position that only they allow.
void ViewHostWidget::ScrollTo(fw::Point position) {
    horizontalScrollBar()->setValue(position.x);
    verticalScrollBar()->setValue(position.y);
}

// Moves by the page step from SetScrollSizes and stops at the ends of the range.
void ViewHostWidget::ScrollPage(bool down) {
    verticalScrollBar()->triggerAction(down ? QAbstractSlider::SliderPageStepAdd
                                            : QAbstractSlider::SliderPageStepSub);
}

unsigned ViewHostWidget::TrackPopupMenu(const fw::Menu& menu, fw::Point screen) {
    return qtp::TrackPopupMenu(menu, screen, this);
}

void ViewHostWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect area = event->rect();
    // Needed even without a view: the viewport is marked opaque, so Qt leaves the old pixels for
    // this code to cover.
    painter.fillRect(area, Background());
    if (m_pView == nullptr) {
        return;
    }
    // QRect::right() is the last pixel inside, while fw::Rect ends one past it: left 10 and width
    // 50 give right() 59, hence the 1 added.
    PainterDC dc(painter, fw::Rect{area.left(), area.top(), area.right() + 1, area.bottom() + 1});
    m_pView->OnDraw(&dc);
}

// The ranges are brought up to date before the view hears of the size, so it reads scroll
// positions that fit the new viewport.
void ViewHostWidget::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollRanges();
    const QSize size = viewport()->size();
    if (size != m_reportedSize && m_pView != nullptr) {
        // Stored before the call, so that a nested resize event of the same size, should OnSize
        // cause one, is not reported again. Without a view nothing is stored, and the first resize
        // after SetView still gets through.
        m_reportedSize = size;
        m_pView->OnSize(size.width(), size.height());
    }
}

void ViewHostWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_pView != nullptr) {
        const QPoint p = event->position().toPoint();
        m_pView->OnLButtonDown(fw::Point{p.x(), p.y()});
    }
    // Other buttons are accepted too, which keeps the press from travelling on to the parent
    // widget.
    event->accept();
}

void ViewHostWidget::SetHoverHandler(std::function<void(const fw::Point*)> handler) {
    m_fnHover = std::move(handler);
    // Without tracking, Qt sends moves only while a button is down. An empty handler turns it off
    // again.
    viewport()->setMouseTracking(static_cast<bool>(m_fnHover));
}

void ViewHostWidget::mouseMoveEvent(QMouseEvent* event) {
    if (m_fnHover) {
        const QPoint p = event->position().toPoint();
        const fw::Point client{p.x(), p.y()};
        m_fnHover(&client);
    }
    event->accept();
}

void ViewHostWidget::leaveEvent(QEvent* event) {
    if (m_fnHover) {
        m_fnHover(nullptr);
    }
    QAbstractScrollArea::leaveEvent(event);
}

void ViewHostWidget::keyPressEvent(QKeyEvent* event) {
    if (m_pView == nullptr) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const fw::Key key = KeyOf(event->key());
    // The view gets Other as well. Only then is the event ignored, so that a parent can handle it;
    // the known keys stop here, and the scroll area does not scroll for them a second time.
    m_pView->OnKeyDown(key);
    if (key == fw::Key::Other) {
        event->ignore();
    }
}

void ViewHostWidget::contextMenuEvent(QContextMenuEvent* event) {
    if (m_pView != nullptr) {
        // Global coordinates, the kind TrackPopupMenu expects, unlike the client points of the
        // mouse handlers.
        m_pView->OnContextMenu(fw::Point{event->globalPos().x(), event->globalPos().y()});
    }
    event->accept();
}

void ViewHostWidget::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    if (m_fnFocus) {
        m_fnFocus();
    }
}

// Shifts the pixels already painted, and Qt repaints just the strip that comes into sight. Moving
// the vertical bar from 0 to 30 arrives here as dy = -30.
void ViewHostWidget::scrollContentsBy(int dx, int dy) {
    viewport()->scroll(dx, dy);
}

}  // namespace qtp
