#pragma once

#include <QAbstractScrollArea>
#include <functional>
#include <memory>

#include "framework/view.h"

class QWidget;

namespace qtp {

// A device context of a widget for measuring text outside a repaint: same resolution and
// default font as the widget's screen.
std::unique_ptr<fw::DeviceContext> CreateMeasuringDC(const QWidget& widget);

// The host of a view that lives inside a Qt widget of its own (the tree): client rectangle,
// repaints and measuring, no scrolling.
class WidgetViewHost final : public fw::ViewHost {
  public:
    explicit WidgetViewHost(QWidget& widget) : m_widget(widget) {}

    fw::Rect GetClientRect() const override;
    void Invalidate(const fw::Rect* rect, bool erase) override;
    std::unique_ptr<fw::DeviceContext> GetDC() override;

  private:
    QWidget& m_widget;
};

// The window of a drawn view (the chart, the table). Turns Qt's paint, resize, mouse, key,
// context-menu and focus events into the view's handlers, and the view's repaints and scroll
// requests into Qt. Scroll positions are in pixels; the device context is not translated, the
// view adds the scroll position itself.
class ViewHostWidget final : public QAbstractScrollArea, public fw::ViewHost {
  public:
    explicit ViewHostWidget(QWidget* parent = nullptr);
    ~ViewHostWidget() override;

    // The view to serve; it is attached to the document and this host, then created.
    void SetView(fw::View* view) { m_pView = view; }
    fw::View* GetView() const { return m_pView; }

    // Called when the pane gets the keyboard focus, so the frame can make its view active.
    void SetFocusHandler(std::function<void()> handler) { m_fnFocus = std::move(handler); }
    // Called when new scroll sizes show or hide the vertical scroll bar, which changes the
    // client width without any resize of the pane.
    void SetScrollBarHandler(std::function<void()> handler) { m_fnScrollBar = std::move(handler); }

    // Called with the client point as the pointer moves over the pane, buttons pressed or not,
    // and with null once it leaves the pane.
    void SetHoverHandler(std::function<void(const fw::Point*)> handler);

    fw::Rect GetClientRect() const override;
    void Invalidate(const fw::Rect* rect, bool erase) override;
    std::unique_ptr<fw::DeviceContext> GetDC() override;
    fw::Point GetScrollPosition() const override;
    void SetScrollSizes(fw::Size total, fw::Size page, fw::Size line) override;
    void ScrollTo(fw::Point position) override;
    void ScrollPage(bool down) override;
    unsigned TrackPopupMenu(const fw::Menu& menu, fw::Point screen) override;

    // What the border and the vertical scroll bar, while shown, take of the width; also right
    // when the splitter has squeezed the pane to nothing.
    int NonClientWidth() const;

    // A pane may be squeezed to nothing by the splitter.
    QSize minimumSizeHint() const override { return QSize(0, 0); }
    QSize sizeHint() const override { return QSize(128, 128); }

    static fw::Key KeyOf(int qtKey);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    void UpdateScrollRanges();

    fw::View* m_pView = nullptr;
    std::function<void()> m_fnFocus;
    std::function<void()> m_fnScrollBar;
    std::function<void(const fw::Point*)> m_fnHover;
    fw::Size m_total;
    QSize m_reportedSize{-1, -1};
};

}  // namespace qtp
