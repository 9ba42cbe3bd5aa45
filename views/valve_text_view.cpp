/*
 * Draws the document's settings table as a scrolling list and turns clicks, keys and menu commands
 * into requests to the document. Input handlers call SelectRow or SetStep and leave the view's own
 * highlight and step alone; those change when OnUpdate runs. OnCreate has to measure the font
 * before that, because scroll sizes and row rectangles are counted in its character cells. Rows
 * are laid out in content coordinates: drawing takes the host's scroll position off, and a mouse
 * click adds it back.
 */
#include "views/valve_text_view.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "document/quentorix_doc.h"
#include "document/settings_table.h"
#include "framework/command_target.h"
#include "framework/device_context.h"
#include "framework/menu.h"
#include "res/command_ids.h"
#include "res/resources.h"

using doc::CQuentorixDoc;
using doc::HINT_NEWROW;
using doc::HINT_NEWSIZE;
using doc::SettingsTable;

namespace {

// Red marks the rows that are points of the size's own table, black the rows in between.
constexpr fw::Color kTablePointText = fw::Rgb(255, 0, 0);
constexpr fw::Color kStepText = fw::Rgb(0, 0, 0);
constexpr fw::Color kSelectedBack = fw::Rgb(255, 255, 0);
constexpr fw::Color kRowBack = fw::Rgb(255, 255, 255);

// Rows start below the three name lines, an empty line and the captions.
constexpr int kHeaderLines = 5;

// Ties a menu command to its row step. OnCmdMsg looks pairs up by id, OnContextMenu by step to
// find the item to check.
struct StepCommand {
    unsigned id;
    int step;
};

// The menu's step commands, one for each of the table's steps and in the same order.
constexpr std::array<StepCommand, doc::kTableSteps.size()> kStepCommands{{
    {res::ID_SETTINGS_TABLE, doc::kTableSteps[0].step},
    {res::ID_SETTINGS_STEP_0_1, doc::kTableSteps[1].step},
    {res::ID_SETTINGS_STEP_0_05, doc::kTableSteps[2].step},
    {res::ID_SETTINGS_STEP_0_02, doc::kTableSteps[3].step},
    {res::ID_SETTINGS_STEP_0_01, doc::kTableSteps[4].step},
}};

// Page size along one axis: all whole units that fit but one, and at least one unit so that
// a tiny pane still pages.
int PageSize(int client, int unit) {
    // A pane 200 high with lines of 16 holds 12 lines and pages by 11, or 176 pixels, so one line
    // of the old page stays in view. The unit must not be zero.
    const int units = client / unit - 1;
    return std::max(units, 1) * unit;
}

}  // namespace

CQuentorixDoc* CValveTextView::GetDocument() const {
    // A document of another type gives null, like no document at all, so callers have to test the
    // result.
    return dynamic_cast<CQuentorixDoc*>(fw::View::GetDocument());
}

int CValveTextView::OnCreate() {
    if (fw::View::OnCreate() == -1) {
        return -1;
    }
    fw::ViewHost* host = GetHost();
    // Without a host or a device context creation still succeeds, and the cell size stays at its
    // initial 1 by 1, which is still a valid divisor.
    if (host == nullptr) {
        return 0;
    }
    // No font is selected: the table is measured and drawn in the device's default font.
    std::unique_ptr<fw::DeviceContext> dc = host->GetDC();
    if (dc == nullptr) {
        return 0;
    }
    const fw::Size digit = dc->MeasureText("8");
    // A font that measures nothing must not leave a zero divisor for the scroll sizes.
    m_cyLine = std::max(digit.cy, 1);
    m_cxDigit = std::max(digit.cx, 1);
    // The sample texts set the column widths; longer numbers would not widen them.
    m_cxPosColumn = dc->MeasureText("88.88").cx;
    m_cxKvColumn = dc->MeasureText("888.888").cx;
    // Half a digit on the left, one between the columns and one on the right. With a digit of 8
    // and columns of 36 and 52 this is 4 + 16 + 36 + 52 = 108. OnDraw places its columns by the
    // same sum.
    m_cxTable = m_cxDigit / 2 + 2 * m_cxDigit + m_cxPosColumn + m_cxKvColumn;
    return 0;
}

void CValveTextView::OnSize(int cx, int cy) {
    fw::View::OnSize(cx, cy);
    m_cyClient = cy;
}

void CValveTextView::OnInitialUpdate() {
    fw::View::OnInitialUpdate();
}

fw::Point CValveTextView::ScrollPosition() const {
    const fw::ViewHost* host = GetHost();
    return host != nullptr ? host->GetScrollPosition() : fw::Point{};
}

fw::Rect CValveTextView::RowRect(int nRow) const {
    const fw::Point scroll = ScrollPosition();
    // With lines of 16, row 0 starts at 80, or at 40 once the pane is scrolled down by 40.
    const int top = (nRow + kHeaderLines) * m_cyLine - scroll.y;
    return {-scroll.x, top, m_cxTable - scroll.x, top + m_cyLine};
}

void CValveTextView::OnUpdate(fw::View* sender, long hint) {
    (void)sender;
    CQuentorixDoc* doc = GetDocument();
    if (doc == nullptr) {
        return;
    }
    // A new selection changes neither row count nor step, so the scroll sizes stand and just two
    // rows are repainted.
    if (hint == HINT_NEWROW) {
        ScrollRowIntoView(doc->m_nSelRow);
        return;
    }
    const fw::Rect client = GetClientRect();
    m_nRows = doc->m_nRows;
    m_nStep = doc->m_nStep;
    if (fw::ViewHost* host = GetHost()) {
        // The extra line leaves an empty one below the last row; ScrollRowIntoView must use the
        // same total height.
        host->SetScrollSizes(
            {m_cxTable, (m_nRows + kHeaderLines + 1) * m_cyLine},
            {PageSize(client.Width(), m_cxDigit), PageSize(client.Height(), m_cyLine)},
            {m_cxDigit, m_cyLine});
    }
    // This follows the new row count and scroll sizes, because the scroll target is limited by
    // them.
    ScrollRowIntoView(doc->m_nSelRow);
    Invalidate(true);
    // Comes last so that a new size shows its name lines, even if the selected row had just been
    // scrolled to.
    if (hint == HINT_NEWSIZE) {
        if (fw::ViewHost* host = GetHost()) {
            host->ScrollToTop();
        }
    }
}

void CValveTextView::ScrollRowIntoView(int nRow) {
    // The old highlight goes; with no row selected this repaints the captions line.
    InvalidateRect(RowRect(m_nSelRow), false);
    // Stored only now, since the rectangle above had to be that of the old row.
    m_nSelRow = nRow;
    if (nRow < 0) {
        return;
    }
    fw::Rect rect = RowRect(nRow);
    fw::ViewHost* host = GetHost();
    if (host != nullptr && (rect.top < 0 || rect.bottom > m_cyClient)) {
        const fw::Point scroll = host->GetScrollPosition();
        const int totalHeight = (m_nRows + kHeaderLines + 1) * m_cyLine;
        const int maxY = std::max(totalHeight - m_cyClient, 0);
        // Puts the row in the middle of the pane. With a pane of 200, lines of 16 and no scroll,
        // row 20 has its top at 400, so y is 400 - 92 = 308. The clamp keeps rows near either end
        // from scrolling past the content.
        const int y = scroll.y + rect.top - (m_cyClient - m_cyLine) / 2;
        host->ScrollTo({0, std::clamp(y, 0, maxY)});
        // The scroll has moved the row, so its client rectangle is worked out again.
        rect = RowRect(nRow);
    }
    InvalidateRect(rect, false);
}

void CValveTextView::OnDraw(fw::DeviceContext* dc) {
    CQuentorixDoc* doc = GetDocument();
    if (dc == nullptr || doc == nullptr || doc->m_nManufacturers == 0) {
        return;
    }
    const fw::Rect clip = dc->GetClipBox();
    if (clip.IsEmpty()) {
        return;
    }
    const fw::Point scroll = ScrollPosition();
    // The clip box moved into content coordinates, where row numbers follow from a plain division.
    const fw::Rect area = clip.Offset(scroll.x, scroll.y);
    const int x0 = m_cxDigit / 2;
    const int L = m_cyLine;
    const int xKv = x0 + m_cxPosColumn + m_cxDigit;
    // Content coordinates become client pixels by taking off the scroll position.
    auto toClient = [&](const fw::Rect& r) { return r.Offset(-scroll.x, -scroll.y); };

    const SettingsTable table(*doc);
    if (area.top < kHeaderLines * L) {
        dc->TextOut(x0 - scroll.x, 0 - scroll.y, table.ManufacturerLine());
        dc->TextOut(x0 - scroll.x, L - scroll.y, table.TypeLine());
        dc->TextOut(x0 - scroll.x, 2 * L - scroll.y, table.SizeLine());
        const int top = 4 * L;
        dc->DrawText(SettingsTable::kPositionCaption,
                     toClient({x0, top, x0 + m_cxPosColumn, top + L}),
                     fw::kDrawTextSingleLine | fw::kDrawTextLeft);
        dc->DrawText(SettingsTable::kKvCaption, toClient({xKv, top, xKv + m_cxKvColumn, top + L}),
                     fw::kDrawTextSingleLine | fw::kDrawTextLeft);
    }

    // A paint that comes before the view has taken a new row count never reads past the list.
    const int nRows = std::min(m_nRows, table.Rows());
    // An area starting at 160 with lines of 16 begins at row 10 - 5 = 5. One starting in the
    // header gives a negative number, raised to 0; with no rows the loop does not run.
    const int first = std::max(std::min(area.top / L - kHeaderLines, nRows - 1), 0);

    for (int row = first; row < nRows; ++row) {
        const int top = (row + kHeaderLines) * L;
        const int bottom = top + L;
        dc->SetTextColor(table.IsTablePoint(row) ? kTablePointText : kStepText);
        // Each row fills its own background, as ScrollRowIntoView invalidates without erasing. The
        // fill has to precede the texts or it would cover them.
        dc->FillSolidRect(toClient({0, top, m_cxTable, bottom}),
                          row == m_nSelRow ? kSelectedBack : kRowBack);
        dc->DrawText(table.PositionText(row), toClient({x0, top, x0 + m_cxPosColumn, bottom}),
                     fw::kDrawTextSingleLine | fw::kDrawTextRight);
        dc->DrawText(table.KvText(row), toClient({xKv, top, xKv + m_cxKvColumn, bottom}),
                     fw::kDrawTextSingleLine | fw::kDrawTextRight);
        // This row reaches the end of the area to paint, so later ones need no drawing.
        if (bottom >= area.bottom) {
            break;
        }
    }
}

void CValveTextView::OnLButtonDown(fw::Point client) {
    CQuentorixDoc* doc = GetDocument();
    if (doc == nullptr) {
        return;
    }
    // A click at 100 with a scroll of 40 and lines of 16 is row 140 / 16 - 5 = 3. A click on the
    // name lines gives a negative number, passed on as it is.
    doc->SelectRow((client.y + ScrollPosition().y) / m_cyLine - kHeaderLines);
}

void CValveTextView::OnKeyDown(fw::Key key) {
    CQuentorixDoc* doc = GetDocument();
    if (doc == nullptr) {
        return;
    }
    fw::ViewHost* host = GetHost();
    switch (key) {
        case fw::Key::PageUp:
        case fw::Key::PageDown:
            if (host != nullptr) {
                // Paging moves the view and leaves the selection where it is.
                host->ScrollPage(key == fw::Key::PageDown);
            }
            break;
        case fw::Key::Home:
            doc->SelectRow(0);
            break;
        case fw::Key::End:
            doc->SelectRow(m_nRows - 1);
            break;
        case fw::Key::Left:
        case fw::Key::Up:
            if (m_nSelRow > 0) {
                doc->SelectRow(m_nSelRow - 1);
            }
            break;
        case fw::Key::Right:
        case fw::Key::Down:
            // With no selection, -1, the same sum picks row 0; on the last row the key does
            // nothing.
            if (m_nSelRow < m_nRows - 1) {
                doc->SelectRow(m_nSelRow + 1);
            } else if (m_nSelRow == -1) {
                doc->SelectRow(0);
            }
            break;
        case fw::Key::Other:
            break;
    }
}

void CValveTextView::OnContextMenu(fw::Point screen) {
    fw::ViewHost* host = GetHost();
    if (host == nullptr) {
        return;
    }
    fw::Menu menu = res::ContextMenu(res::kTablePopup);
    for (const StepCommand& command : kStepCommands) {
        if (command.step == m_nStep) {
            menu.CheckItem(command.id, true);
        }
    }
    // The chosen command goes to this view and then its document, which handles Copy.
    const unsigned chosen = host->TrackPopupMenu(menu, screen);
    // Zero stands for no choice, so nothing is routed.
    if (chosen != 0) {
        RouteCommand(chosen);
    }
}

bool CValveTextView::OnCmdMsg(unsigned id, fw::CommandCode code, fw::CmdUI* ui) {
    for (const StepCommand& command : kStepCommands) {
        if (command.id == id) {
            if (code == fw::CommandCode::Execute) {
                // Any code other than Execute is taken as a request for the item's state.
                OnSettingsStep(command.step);
            } else if (ui != nullptr) {
                OnUpdateSettingsStep(ui, command.step);
            }
            return true;
        }
    }
    if (id == res::ID_RESIZE_PANE) {
        return fw::HandleCommand(code, ui, [this] { OnResizePane(); });
    }
    // Commands not handled here are reported as such, so that routing can go on to the document.
    return false;
}

void CValveTextView::OnSettingsStep(int nStep) {
    if (CQuentorixDoc* doc = GetDocument()) {
        doc->SetStep(nStep);
    }
}

void CValveTextView::OnUpdateSettingsStep(fw::CmdUI* ui, int nStep) {
    const CQuentorixDoc* doc = GetDocument();
    ui->Enable(doc != nullptr && doc->m_nManufacturers > 0);
    // Compares with the step taken at the last full update, the one the table on screen was set up
    // for.
    ui->SetCheck(m_nStep == nStep ? 1 : 0);
}

void CValveTextView::OnResizePane() {
    // Calling an empty std::function would throw.
    if (m_fnResizePane) {
        m_fnResizePane();
    }
}
