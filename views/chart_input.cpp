/*
 * Turns mouse, keyboard and menu input on the chart into row selections and view settings. Clicks
 * and keys go to the document's SelectRow and leave m_nCursorRow alone. Commands arrive through
 * OnCmdMsg, which also answers the queries for their menu state; the two toggles store their new
 * value in the profile and repaint.
 */
#include "document/quentorix_doc.h"
#include "framework/services.h"
#include "res/command_ids.h"
#include "res/resources.h"
#include "views/chart_view.h"

using doc::CQuentorixDoc;

void CQuentorixView::OnLButtonDown(fw::Point client) {
    float u = 1.0f;
    // The call also fills u, the setting units per pixel; under 5 pixels OnDraw shows no chart
    // either, so there is nothing to click.
    if (CalcPositionScale(m_cxPlotMax, u) < 5) {
        return;
    }
    CQuentorixDoc* pDoc = GetDocument();
    if (pDoc == nullptr) {
        return;
    }
    // This inverts ChartLayout::X. With u = 0.01 and a first position of 0.5, a click 100 pixels
    // right of the axis gives 100 * 0.01 + 0.5 = 1.5.
    const float p = static_cast<float>(client.x - m_xKvAxis) * u + m_fPosFirst;
    pDoc->SelectRow(pDoc->FindNearestRow(p));
}

void CQuentorixView::OnKeyDown(fw::Key key) {
    CQuentorixDoc* pDoc = GetDocument();
    if (pDoc == nullptr) {
        return;
    }
    const int row = m_nCursorRow;
    switch (key) {
        case fw::Key::Home:
            pDoc->SelectRow(0);
            break;
        case fw::Key::End:
            pDoc->SelectRow(pDoc->m_nRows - 1);
            break;
        case fw::Key::Left:
        case fw::Key::Up:
            // Without a cursor the row is -1, so Left and Up do nothing, while Right and Down
            // reach row 0 through row + 1.
            if (row > 0) {
                pDoc->SelectRow(row - 1);
            }
            break;
        case fw::Key::Right:
        case fw::Key::Down:
            if (row < pDoc->m_nRows - 1) {
                pDoc->SelectRow(row + 1);
            } else if (row == -1) {
                pDoc->SelectRow(0);
            }
            break;
        default:
            break;
    }
}

void CQuentorixView::OnContextMenu(fw::Point screen) {
    if (GetHost() == nullptr) {
        return;
    }
    fw::Menu menu = res::ContextMenu(res::kChartPopup);
    // The update handlers do not run for this menu, so the view sets the check mark itself.
    if (m_bThickLine) {
        menu.CheckItem(res::ID_THICK_LINE, true);
    }
    const unsigned command = GetHost()->TrackPopupMenu(menu, screen);
    // Zero means that no command was chosen.
    if (command != 0) {
        RouteCommand(command);
    }
}

void CQuentorixView::OnThickLine() {
    m_bThickLine = !m_bThickLine;
    fw::GetServices().profile->WriteInt("Settings", "ThickLine", m_bThickLine ? 1 : 0);
    Invalidate(true);
}

void CQuentorixView::OnUpdateThickLine(fw::CmdUI* pCmdUI) {
    pCmdUI->Enable(true);
    pCmdUI->SetCheck(m_bThickLine ? 1 : 0);
}

void CQuentorixView::OnGrid() {
    m_bGrid = !m_bGrid;
    fw::GetServices().profile->WriteInt("Settings", "Grid", m_bGrid ? 1 : 0);
    Invalidate(true);
}

void CQuentorixView::OnUpdateGrid(fw::CmdUI* pCmdUI) {
    pCmdUI->Enable(true);
    pCmdUI->SetCheck(m_bGrid ? 1 : 0);
}

bool CQuentorixView::OnCmdMsg(unsigned id, fw::CommandCode code, fw::CmdUI* ui) {
    switch (id) {
        case res::ID_PAGE_PRINTER_SETUP:
            return fw::HandleCommand(code, ui, [this] { OnPagePrinterSetup(); });
        case res::ID_THICK_LINE:
            // An update query must return before the toggle, or merely refreshing the menu would
            // flip the setting. It counts as handled even without a ui object.
            if (code == fw::CommandCode::Update) {
                if (ui != nullptr) {
                    OnUpdateThickLine(ui);
                }
                return true;
            }
            OnThickLine();
            return true;
        case res::ID_VIEW_GRID:
            if (code == fw::CommandCode::Update) {
                if (ui != nullptr) {
                    OnUpdateGrid(ui);
                }
                return true;
            }
            OnGrid();
            return true;
        case res::ID_FILE_PRINT_PREVIEW:
            return fw::HandleCommand(code, ui, [this] { OnFilePrintPreview(); });
        case res::ID_FILE_PRINT:
        case res::ID_FILE_PRINT_DIRECT:
            return fw::HandleCommand(code, ui, [this] { OnFilePrint(); });
        default:
            return fw::View::OnCmdMsg(id, code, ui);
    }
}
