/*
 * Keeps the selected size, row step and row list of a valve catalogue, and tells the views when
 * one of them changes. A change passes an index or step check, updates the members, rebuilds the
 * rows if they depend on it, and then notifies the views. The manufacturer and size pointers
 * borrow records from the built-in catalogue or from an owned one, so code that drops records also
 * repoints or clears them and empties the Kv cache. A manufacturer count of zero marks the state
 * without a catalogue, which the selection methods test before doing anything.
 */
#include "document/quentorix_doc.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/kv_eval.h"
#include "framework/view.h"
#include "res/command_ids.h"

using core::BuildRows;
using core::BuiltInCatalogue;
using core::ClearKvCache;
using core::IsValidRowStep;
using core::kRowGrowth;
using core::Manufacturer;
using core::ValveSize;
using core::ValveType;

namespace doc {

namespace {

// Null is the single answer for a bad index at either level. The type count is itself read through
// a pointer, so that pointer is tested before the comparison with nType.
const ValveType* TypeAt(const Manufacturer* manufacturers, int nManufacturers, int nManufacturer,
                        int nType) {
    if (manufacturers == nullptr || nManufacturer < 0 || nManufacturer >= nManufacturers) {
        return nullptr;
    }
    const Manufacturer& m = manufacturers[nManufacturer];
    if (m.types == nullptr || m.typeCount == nullptr || nType < 0 || nType >= *m.typeCount) {
        return nullptr;
    }
    return &m.types[nType];
}

// Goes through TypeAt, so a bad manufacturer, type or size index, or an absent size array, ends in
// the same null that callers test once.
const ValveSize* SizeAt(const Manufacturer* manufacturers, int nManufacturers, int nManufacturer,
                        int nType, int nSize) {
    const ValveType* type = TypeAt(manufacturers, nManufacturers, nManufacturer, nType);
    if (type == nullptr || type->sizes == nullptr || nSize < 0 || nSize >= type->sizeCount) {
        return nullptr;
    }
    return &type->sizes[nSize];
}

}  // namespace

CQuentorixDoc::CQuentorixDoc() = default;

CQuentorixDoc::~CQuentorixDoc() {
    FreeLoadedCatalogue();
    delete[] m_pszTypeName;
    delete[] m_pszSizeTitle;
}

bool CQuentorixDoc::OnNewDocument() {
    if (!fw::Document::OnNewDocument()) {
        return false;
    }
    // The selection moves to the built-in records first, so m_pSize and m_pManufacturers no longer
    // point into the opened catalogue when it is released below.
    UseBuiltInCatalogue();
    // The file's catalogue is no longer shown; its records go, and with them any Kv cached
    // for their addresses.
    if (m_pOpenedCatalogue != nullptr) {
        m_pOpenedCatalogue.reset();
        ClearKvCache();
    }
    m_source = CatalogueSource::BuiltIn;
    return true;
}

void CQuentorixDoc::OnUpdateFileSave(fw::CmdUI* ui) {
    ui->Enable(CanSaveToOwnFile());
}

bool CQuentorixDoc::OnCmdMsg(unsigned id, fw::CommandCode code, fw::CmdUI* ui) {
    switch (id) {
        case res::ID_FILE_SAVE:
            // An update request only asks for the enabled state and counts as handled even without
            // a ui object. The save itself checks CanSaveToOwnFile again, because it may arrive
            // without a preceding update.
            if (code == fw::CommandCode::Update) {
                if (ui != nullptr) {
                    OnUpdateFileSave(ui);
                }
                return true;
            }
            if (!CanSaveToOwnFile()) {
                return false;
            }
            OnFileSave();
            return true;
        case res::ID_EDIT_COPY:
            return fw::HandleCommand(code, ui, [this] { OnEditCopy(); });
        default:
            break;
    }
    return fw::Document::OnCmdMsg(id, code, ui);
}

void CQuentorixDoc::UseBuiltInCatalogue() {
    m_pManufacturers = BuiltInCatalogue.manufacturers;
    m_nManufacturers = BuiltInCatalogue.count;
    m_nManufacturer = 0;
    m_nType = 0;
    m_nSize = 0;
    // Null if the built-in catalogue has no first size; BuildRows then returns at once and the row
    // count stays zero.
    m_pSize = SizeAt(m_pManufacturers, m_nManufacturers, 0, 0, 0);
    // The row arrays are only enlarged here, never shrunk. m_nRows, not the vector size, tells how
    // many entries are valid.
    if (m_aRowPos.size() < static_cast<std::size_t>(kRowGrowth)) {
        m_aRowPos.resize(kRowGrowth);
    }
    if (m_aRowIsPoint.size() < static_cast<std::size_t>(kRowGrowth)) {
        m_aRowIsPoint.resize(kRowGrowth);
    }
    // Cleared before BuildRows, which would otherwise carry the old catalogue's selected position
    // over to the new rows.
    m_nStep = 0;
    m_nSelRow = -1;
    m_nRows = 0;
    BuildRows();
}

void CQuentorixDoc::FreeLoadedCatalogue() {
    m_pLoadedCatalogue.reset();
    m_pOpenedCatalogue.reset();
    m_pManufacturers = nullptr;
    m_nManufacturers = 0;
    m_nManufacturer = 0;
    m_nType = 0;
    m_nSize = 0;
    m_pSize = nullptr;
    m_nRows = 0;
    m_nStep = 0;
    m_nSelRow = -1;
    // A later record may be allocated at an address that was just freed, and a cached Kv would
    // then be taken for the new record's.
    ClearKvCache();
}

void CQuentorixDoc::SelectSize(int nManufacturer, int nType, int nSize, fw::View* sender) {
    if (m_nManufacturers == 0) {
        return;
    }
    // A selection outside the catalogue is ignored rather than leaving m_pSize dangling.
    const ValveSize* size = SizeAt(m_pManufacturers, m_nManufacturers, nManufacturer, nType, nSize);
    if (size == nullptr) {
        return;
    }
    m_nManufacturer = nManufacturer;
    m_nType = nType;
    m_nSize = nSize;
    m_pSize = size;
    if (!m_bKeepStepOnNewSize) {
        m_nStep = 0;
    }
    // Must come before BuildRows: with a row still selected, it would pick the nearest row of the
    // new size instead of starting without a selection.
    m_nSelRow = -1;
    BuildRows();
    UpdateAllViews(sender, HINT_NEWSIZE);
}

void CQuentorixDoc::SetStep(int nStep) {
    // Any other step would make the row walk stand still.
    if (m_nManufacturers == 0 || !IsValidRowStep(nStep)) {
        return;
    }
    // The selected row is left alone here, so BuildRows can move it to the matching position among
    // the new rows.
    m_nStep = nStep;
    BuildRows();
    UpdateAllViews(nullptr, HINT_NEWSTEP);
}

void CQuentorixDoc::SelectRow(int nRow) {
    if (m_nManufacturers == 0) {
        return;
    }
    // A row outside the list clears the selection; the views are notified in either case.
    m_nSelRow = nRow >= 0 && nRow < m_nRows ? nRow : -1;
    UpdateAllViews(nullptr, HINT_NEWROW);
}

void CQuentorixDoc::BuildRows() {
    if (m_nManufacturers == 0 || m_pSize == nullptr) {
        return;
    }
    // The position is read before the rows are overwritten, since a row index means nothing in the
    // new list. With 2.3 selected and a change to table points at 2.0 and 2.5, the selection lands
    // on 2.5, the nearer one.
    const bool selected = m_nSelRow >= 0 && m_nSelRow < m_nRows;
    const float selectedPosition = selected ? m_aRowPos[static_cast<std::size_t>(m_nSelRow)] : 0;
    m_nRows = core::BuildRows(m_pSize, m_nStep, m_aRowPos, m_aRowIsPoint);
    m_nSelRow = selected ? core::FindNearestRow(m_aRowPos.data(), m_nRows, selectedPosition) : -1;
}

// An invalid row gives 0 for both the position and the flag, so a result of 0 does not prove that
// the row exists.
float CQuentorixDoc::GetRowPosition(int nRow, int* pIsPoint) const {
    const bool valid = nRow >= 0 && nRow < m_nRows;
    if (pIsPoint != nullptr) {
        *pIsPoint = valid ? static_cast<int>(m_aRowIsPoint[static_cast<std::size_t>(nRow)]) : 0;
    }
    return valid ? m_aRowPos[static_cast<std::size_t>(nRow)] : 0.0f;
}

int CQuentorixDoc::FindNearestRow(float position) const {
    return core::FindNearestRow(m_aRowPos.data(), m_nRows, position);
}

int CQuentorixDoc::FindStepShowing(float position) const {
    if (m_nManufacturers == 0 || m_pSize == nullptr) {
        return -1;
    }
    // Builds trial rows in local vectors, leaving the document's rows and selection untouched.
    // Both positions are compared as whole hundredths because floats are inexact: 2.3f times 100.0
    // is slightly below 230 and rounds to 230. A position of 2.35 fails at step 10, whose
    // neighbours are 230 and 240, but holds at step 20.
    const auto holds = [&](int step) {
        std::vector<float> positions;
        std::vector<unsigned> isPoint;
        const int rows = core::BuildRows(m_pSize, step, positions, isPoint);
        const int row = core::FindNearestRow(positions.data(), rows, position);
        return row >= 0 && std::lround(positions[static_cast<std::size_t>(row)] * 100.0) ==
                               std::lround(position * 100.0);
    };
    if (holds(m_nStep)) {
        return m_nStep;
    }
    // The order decides the result, since the first step that holds wins; the current step was
    // tested above.
    for (const int step : {0, 10, 20, 50, 100}) {
        if (step != m_nStep && holds(step)) {
            return step;
        }
    }
    return -1;
}

float CQuentorixDoc::GetKv(float position) const {
    return static_cast<float>(GetKvExact(position));
}

double CQuentorixDoc::GetKvExact(float position) const {
    return m_pSize != nullptr ? core::GetKv(m_pSize, position, m_nHalfWindow) : 0.0;
}

double CQuentorixDoc::GetLastKv() const {
    return m_pSize != nullptr ? core::GetLastKv(m_pSize) : 0.0;
}

int CQuentorixDoc::GetKvDecimals() const {
    return m_pSize != nullptr ? core::GetKvDecimals(m_pSize) : 0;
}

int CQuentorixDoc::GetPositionDecimals() const {
    return m_pSize != nullptr ? core::GetPositionDecimals(m_pSize) : 0;
}

const char* CQuentorixDoc::GetTypeName(int nManufacturer, int nType, char chArrow) {
    if (m_nManufacturers == 0) {
        return "Untitled";
    }
    const ValveType* type = TypeAt(m_pManufacturers, m_nManufacturers, nManufacturer, nType);
    if (type == nullptr || type->name == nullptr) {
        return "";
    }
    const char* name = type->name;
    // A name without the 0xAD byte is returned straight from the catalogue. Otherwise the text is
    // composed in m_pszTypeName, and the returned pointer lasts until the next such call or the
    // end of the document.
    if (std::strchr(name, '\xAD') == nullptr) {
        return name;
    }
    const std::string shown = core::TypeNameWithArrow(name, chArrow);
    delete[] m_pszTypeName;
    // Nulled before the allocation, so that if new throws, the destructor does not delete the old
    // array a second time.
    m_pszTypeName = nullptr;
    m_pszTypeName = new char[shown.size() + 1];
    std::memcpy(m_pszTypeName, shown.c_str(), shown.size() + 1);
    return m_pszTypeName;
}

const char* CQuentorixDoc::GetSizeTitle(int nManufacturer, int nType, int nSize) {
    const ValveSize* size = SizeAt(m_pManufacturers, m_nManufacturers, nManufacturer, nType, nSize);
    if (size == nullptr || size->name == nullptr) {
        return "";
    }
    const std::size_t length = std::strlen(size->name);
    // Three extra bytes hold "DN" and the terminator: the name "50" needs 5.
    const int needed = static_cast<int>(length + 3);
    // The buffer is reused while it is large enough, so each title overwrites the one returned
    // before. Pointer and size are reset before new, which keeps them consistent if it throws.
    if (m_nSizeTitleAlloc < needed) {
        delete[] m_pszSizeTitle;
        m_pszSizeTitle = nullptr;
        m_nSizeTitleAlloc = 0;
        m_pszSizeTitle = new char[static_cast<std::size_t>(needed)];
        m_nSizeTitleAlloc = needed;
    }
    m_pszSizeTitle[0] = 'D';
    m_pszSizeTitle[1] = 'N';
    std::memcpy(m_pszSizeTitle + 2, size->name, length + 1);
    return m_pszSizeTitle;
}

const ValveType* CQuentorixDoc::GetSelectedType() const {
    return TypeAt(m_pManufacturers, m_nManufacturers, m_nManufacturer, m_nType);
}

bool CQuentorixDoc::RouteCmdToViews(fw::View* skip, unsigned id, fw::CommandCode code,
                                    fw::CmdUI* ui) {
    // By index, so that a handler that closes a view never leaves the walk on a dangling entry.
    for (std::size_t i = 0; i < Views().size(); ++i) {
        fw::View* view = Views()[i];
        // The first view that handles the command ends the walk.
        if (view != skip && view->OnCmdMsg(id, code, ui)) {
            return true;
        }
    }
    return false;
}

}  // namespace doc
