/*
 * Gathers the title lines, rows and decimals of one size at one step, so that its readers get the
 * same numbers and texts. One constructor borrows the rows a document has already built, the other
 * builds rows into the table's own vectors, and both leave the decimals to SetSize. The accessors
 * then read through the same two row pointers, and Kv values are computed on request rather than
 * stored.
 */
#include "document/settings_table.h"

#include "core/kv_eval.h"
#include "core/number_format.h"
#include "document/quentorix_doc.h"

namespace doc {

namespace {

// Constructing a std::string from a null pointer is undefined, so a missing name becomes an empty
// line.
std::string NameOrEmpty(const char* name) {
    return name != nullptr ? std::string(name) : std::string();
}

std::string TypeLineOf(const core::ValveType* type) {
    return type != nullptr && type->name != nullptr ? core::TypeNameWithArrow(type->name, '-')
                                                    : std::string();
}

std::string SizeLineOf(const core::ValveSize* size) {
    return size != nullptr && size->name != nullptr ? "DN" + std::string(size->name)
                                                    : std::string();
}

}  // namespace

// The match is exact: "0.1" gives 10, while "0.10" gives -1. Zero cannot signal failure because it
// is the step for table points.
int FindTableStep(std::string_view name) {
    for (const TableStep& entry : kTableSteps) {
        if (name == entry.name) {
            return entry.step;
        }
    }
    return -1;
}

SettingsTable::SettingsTable(const CQuentorixDoc& doc) {
    if (doc.m_nManufacturers == 0 || doc.m_pManufacturers == nullptr) {
        return;
    }
    m_strManufacturer = NameOrEmpty(doc.m_pManufacturers[doc.m_nManufacturer].name);
    m_strType = TypeLineOf(doc.GetSelectedType());
    m_strSize = SizeLineOf(doc.m_pSize);
    SetSize(doc.m_pSize, doc.m_nStep, doc.m_nHalfWindow);
    // Without a size the table keeps zero rows and null row pointers. With one it points into the
    // document's vectors, so rebuilding the document's rows can invalidate it.
    if (m_pSize != nullptr) {
        m_nRows = doc.m_nRows;
        m_pPositions = doc.m_aRowPos.data();
        m_pIsPoint = doc.m_aRowIsPoint.data();
    }
}

SettingsTable::SettingsTable(const core::Manufacturer& manufacturer, const core::ValveType& type,
                             const core::ValveSize& size, int step)
    : m_strManufacturer(NameOrEmpty(manufacturer.name)),
      m_strType(TypeLineOf(&type)),
      m_strSize(SizeLineOf(&size)) {
    SetSize(&size, step, core::kHalfWindow);
    m_nRows = core::BuildRows(&size, step, m_aOwnPositions, m_aOwnIsPoint);
    // Taken after BuildRows, because filling the vectors can move their storage.
    m_pPositions = m_aOwnPositions.data();
    m_pIsPoint = m_aOwnIsPoint.data();
}

void SettingsTable::SetSize(const core::ValveSize* size, int step, int halfWindow) {
    m_pSize = size;
    m_nStep = step;
    m_nHalfWindow = halfWindow;
    if (size == nullptr) {
        return;
    }
    // Position decimals depend on the step as well as the size. The size's own Kv decimals are
    // kept apart from the shown ones, which are derived from them, the step and the last Kv.
    m_nPositionDecimals = core::GetRowPositionDecimals(core::GetPositionDecimals(size), step);
    m_nSizeKvDecimals = core::GetKvDecimals(size);
    m_nKvDecimals = core::GetTableKvDecimals(m_nSizeKvDecimals, step, core::GetLastKv(size));
}

double SettingsTable::KvExact(int row) const {
    return core::GetKv(m_pSize, Position(row), m_nHalfWindow);
}

std::string SettingsTable::PositionText(int row) const {
    return core::FormatFixed(Position(row), m_nPositionDecimals);
}

std::string SettingsTable::KvText(int row) const {
    return core::FormatFixed(Kv(row), m_nKvDecimals);
}

std::string SettingsTable::TabText() const {
    std::string out = m_strManufacturer + "\n" + m_strType + "\n" + m_strSize + "\n\n" +
                      kPositionCaption + "\t" + kKvCaption + "\n";
    // Appended in place into a reserved string: Copy makes this text for up to thousands of
    // rows, beside the SYLK text.
    out.reserve(out.size() + static_cast<std::size_t>(m_nRows) * 24);
    // Uses the same decimals as PositionText and KvText, without a temporary string per cell. The
    // 24 bytes reserved per row are an estimate; longer rows just make the string grow.
    for (int row = 0; row < m_nRows; ++row) {
        core::AppendFixed(out, Position(row), m_nPositionDecimals);
        out += '\t';
        core::AppendFixed(out, Kv(row), m_nKvDecimals);
        out += '\n';
    }
    return out;
}

}  // namespace doc
