#pragma once

#include <functional>
#include <utility>

#include "framework/geometry.h"
#include "framework/view.h"

namespace doc {
class CQuentorixDoc;
}

namespace fw {
class CmdUI;
class DeviceContext;
}  // namespace fw

// The settings table: the selected size's rows of setting position and Kv, with the five
// commands that choose the row step. Drawn in the device's default font; the frame keeps the
// pane exactly m_cxTable wide.
//
// Coordinates: like every view, it receives client pixels from its host, and OnDraw's device
// context draws in client pixels with its clip box in client pixels too. The view itself adds
// the host's scroll position, so a host must not translate the device context.
class CValveTextView : public fw::View {
  public:
    CValveTextView() = default;

    int OnCreate() override;
    void OnSize(int cx, int cy) override;
    void OnInitialUpdate() override;
    void OnUpdate(fw::View* sender, long hint) override;
    void OnDraw(fw::DeviceContext* dc) override;

    void OnLButtonDown(fw::Point client) override;
    void OnKeyDown(fw::Key key) override;
    void OnContextMenu(fw::Point screen) override;

    bool OnCmdMsg(unsigned id, fw::CommandCode code, fw::CmdUI* ui) override;
    void OnSettingsStep(int nStep);
    void OnUpdateSettingsStep(fw::CmdUI* ui, int nStep);
    void OnResizePane();

    // Highlights nRow (-1: none) and scrolls it to the middle of the pane when it is not fully
    // visible; repaints only the old and the new row.
    void ScrollRowIntoView(int nRow);

    // The frame's way of refitting the panes, called by res::ID_RESIZE_PANE. Without one the
    // command does nothing.
    void SetResizePaneHandler(std::function<void()> handler) {
        m_fnResizePane = std::move(handler);
    }

    // The document's catalogue, or null when the view is not attached to one.
    doc::CQuentorixDoc* GetDocument() const;

    int m_nRows = 0;
    int m_nStep = 0;
    int m_nSelRow = -1;
    int m_cyLine = 1;
    int m_cxDigit = 1;
    int m_cxPosColumn = 0;
    int m_cxKvColumn = 0;
    int m_cxTable = 0;
    int m_cyClient = 0;

  private:
    // A row's band in client pixels at the current scroll position; row -1 is the captions.
    fw::Rect RowRect(int nRow) const;
    fw::Point ScrollPosition() const;

    std::function<void()> m_fnResizePane;
};
