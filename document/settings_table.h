#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/catalogue.h"

namespace doc {

class CQuentorixDoc;

// A row step of the settings table with the name the menus and the command line give it.
struct TableStep {
    int step;  // rows per setting unit; 0 for the table points only
    const char* name;
};

// The steps in the order the table offers them.
inline constexpr std::array<TableStep, 5> kTableSteps{{
    {0, "table"},
    {10, "0.1"},
    {20, "0.05"},
    {50, "0.02"},
    {100, "0.01"},
}};

// The step called name, or -1 for a name that is none of kTableSteps.
int FindTableStep(std::string_view name);

// The settings table of one size at one row step, as every place that shows or hands it on
// reads it: the desktop table, the clipboard's text, the command line's text and CSV, and the
// SYLK export. Strings are Windows-1252 bytes, numbers are core::FormatFixed's fixed decimals (the
// program never sets a locale, so the separator is a point).
class SettingsTable {
  public:
    static constexpr char kPositionCaption[] = "Pos";
    static constexpr char kKvCaption[] = "Kv";

    // The document's selected size at its step, reading the document's own rows; valid while
    // the document keeps its selection and rows. A document without a catalogue gives an empty
    // table without title lines.
    explicit SettingsTable(const CQuentorixDoc& doc);
    // One size of a catalogue at a valid step (see core::IsValidRowStep), with rows of its own.
    SettingsTable(const core::Manufacturer& manufacturer, const core::ValveType& type,
                  const core::ValveSize& size, int step);
    // The rows may point into the table itself.
    SettingsTable(const SettingsTable&) = delete;
    SettingsTable& operator=(const SettingsTable&) = delete;

    int Step() const { return m_nStep; }
    int Rows() const { return m_nRows; }
    // For 0 <= row < Rows().
    float Position(int row) const { return m_pPositions[row]; }
    bool IsTablePoint(int row) const { return m_pIsPoint[row] != 0; }
    // The Kv the table shows, a 32-bit float, and the unrounded value the SYLK cell holds.
    float Kv(int row) const { return static_cast<float>(KvExact(row)); }
    double KvExact(int row) const;

    // Decimals of the shown positions and Kv values; the size's own Kv decimals, which the
    // SYLK number format uses whatever the step.
    int PositionDecimals() const { return m_nPositionDecimals; }
    int KvDecimals() const { return m_nKvDecimals; }
    int SizeKvDecimals() const { return m_nSizeKvDecimals; }

    std::string PositionText(int row) const;
    std::string KvText(int row) const;

    // The three lines above the captions: manufacturer, type (its arrow as "->"), "DN" and size.
    const std::string& ManufacturerLine() const { return m_strManufacturer; }
    const std::string& TypeLine() const { return m_strType; }
    const std::string& SizeLine() const { return m_strSize; }

    // The table as tab-separated lines for programs that cannot read SYLK: the three title
    // lines, an empty line, the captions, then one line per row with the shown strings.
    std::string TabText() const;

  private:
    void SetSize(const core::ValveSize* size, int step, int halfWindow);

    const core::ValveSize* m_pSize = nullptr;
    int m_nStep = 0;
    int m_nHalfWindow = 3;
    int m_nRows = 0;
    const float* m_pPositions = nullptr;
    const unsigned* m_pIsPoint = nullptr;
    int m_nPositionDecimals = 0;
    int m_nKvDecimals = 0;
    int m_nSizeKvDecimals = 0;
    std::string m_strManufacturer;
    std::string m_strType;
    std::string m_strSize;
    // The rows of a table made for one size; empty for a document's table.
    std::vector<float> m_aOwnPositions;
    std::vector<unsigned> m_aOwnIsPoint;
};

}  // namespace doc
