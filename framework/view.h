#pragma once

#include <memory>

#include "framework/command_target.h"
#include "framework/geometry.h"

namespace fw {

class DeviceContext;
class Document;
struct Menu;

// Keys the views react to; everything else arrives as Other.
enum class Key { Other, PageUp, PageDown, End, Home, Left, Up, Right, Down };

// What a view needs from the window that shows it. Implemented on Qt by platform/qt and by
// fakes in tests. Coordinates are client pixels of the view.
class ViewHost {
  public:
    virtual ~ViewHost() = default;

    virtual Rect GetClientRect() const = 0;
    // Marks the rectangle (nullptr: the whole client area) for repainting.
    virtual void Invalidate(const Rect* rect, bool erase) = 0;
    // A device context of the window for measuring text, with the given font not yet chosen.
    virtual std::unique_ptr<DeviceContext> GetDC() = 0;

    // Scrolling views only; a plain view has its origin at (0, 0).
    virtual Point GetScrollPosition() const { return {}; }
    virtual void SetScrollSizes(Size total, Size page, Size line) {
        (void)total;
        (void)page;
        (void)line;
    }
    virtual void ScrollTo(Point position) { (void)position; }
    virtual void ScrollToTop() { ScrollTo({}); }
    virtual void ScrollPage(bool down) { (void)down; }

    // Shows a popup menu at a screen position and returns the chosen command, 0 for none.
    virtual unsigned TrackPopupMenu(const Menu& menu, Point screen) {
        (void)menu;
        (void)screen;
        return 0;
    }
};

// A view of a document. Input and paint handlers are called by its host.
class View : public CommandTarget {
  public:
    View() = default;
    View(const View&) = delete;
    View& operator=(const View&) = delete;
    ~View() override;

    Document* GetDocument() const { return m_pDocument; }
    ViewHost* GetHost() const { return m_pHost; }
    // Joins the document's view list; the host must outlive the view's use of it.
    void Attach(Document* document, ViewHost* host);

    virtual int OnCreate() { return 0; }
    virtual void OnSize(int cx, int cy) {
        (void)cx;
        (void)cy;
    }
    virtual void OnInitialUpdate() { OnUpdate(nullptr, 0); }
    // The base repaints the whole view.
    virtual void OnUpdate(View* sender, long hint);
    virtual void OnDraw(DeviceContext* dc) { (void)dc; }

    virtual void OnLButtonDown(Point client) { (void)client; }
    virtual void OnKeyDown(Key key) { (void)key; }
    virtual void OnContextMenu(Point screen) { (void)screen; }

    // Carries out a command chosen in this view's own popup menu: the view first, then its
    // document. Returns whether anybody handled it.
    bool RouteCommand(unsigned id);

  protected:
    void Invalidate(bool erase = true);
    void InvalidateRect(const Rect& rect, bool erase);
    Rect GetClientRect() const;

  private:
    Document* m_pDocument = nullptr;
    ViewHost* m_pHost = nullptr;
};

}  // namespace fw
