/*
 * Keeps the chart view's client size and cursor row, and answers the framework's calls with fixed
 * results. A resize arrives in OnSize and goes on to CalcPlotArea, which stores the size.
 */
#include "ui/chart_view.h"

#include "doc/quentorix_doc.h"

CQuentorixView::CQuentorixView() = default;
CQuentorixView::~CQuentorixView() = default;

CQuentorixDoc* CQuentorixView::GetDocument() const {
    // The cast is unchecked, so the view must be attached to a CQuentorixDoc and no other document
    // type.
    return static_cast<CQuentorixDoc*>(fw::View::GetDocument());
}

int CQuentorixView::OnCreate() {
    // The main frame takes -1 as failure and stops building its panes; 0 lets it go on.
    return 0;
}
void CQuentorixView::OnSize(int cx, int cy) {
    CalcPlotArea(cx, cy);
}
void CQuentorixView::OnUpdate(fw::View* sender, long hint) {
    fw::View::OnUpdate(sender, hint);
}
void CQuentorixView::OnDraw(fw::DeviceContext* pDC) {
    (void)pDC;
}
void CQuentorixView::OnLButtonDown(fw::Point client) {
    (void)client;
}
void CQuentorixView::OnKeyDown(fw::Key key) {
    (void)key;
}
void CQuentorixView::OnContextMenu(fw::Point screen) {
    (void)screen;
}
bool CQuentorixView::OnCmdMsg(unsigned id, fw::CommandCode code, fw::CmdUI* ui) {
    (void)id;
    (void)code;
    (void)ui;
    // False means not handled, so the frame goes on to offer the command to the document and then
    // to itself.
    return false;
}
void CQuentorixView::OnThickLine() {}
void CQuentorixView::OnUpdateThickLine(fw::CmdUI* pCmdUI) {
    (void)pCmdUI;
}
void CQuentorixView::MeasureText() {}
void CQuentorixView::CalcPlotArea(int cx, int cy) {
    m_cxClient = cx;
    m_cyClient = cy;
}
int CQuentorixView::CalcPositionScale(int nAvail, float& u) const {
    // The scale goes out through the reference, while the return value is the length used, here
    // all of nAvail.
    u = 1.0f;
    return nAvail;
}
int CQuentorixView::CalcKvScale(int nAvail, float& v, float& s) const {
    v = 1.0f;
    s = 0.1f;
    return nAvail;
}
void CQuentorixView::MoveCursor(int nRow) {
    m_nCursorRow = nRow;
}
void CQuentorixView::ReadLocaleUnits() {}
void CQuentorixView::ReadSettings() {}
void CQuentorixView::SavePageSetup() {}
void DrawPointMarker(fw::DeviceContext* pDC, int x, int y, int radius) {
    (void)pDC;
    (void)x;
    (void)y;
    (void)radius;
}
