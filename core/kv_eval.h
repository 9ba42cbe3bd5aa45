#pragma once

#include <vector>

#include "core/catalogue.h"

namespace core {

// Evaluation of a size's Kv characteristic: the local Newton polynomial, the row lists of the
// settings table, the nearest-row search and the printing decimals.

// The interpolation half-window the document always uses.
constexpr int kHalfWindow = 3;

// The row lists grow by this many elements at a time and never shrink.
constexpr int kRowGrowth = 1024;

// A setting position in setting units from hundredths: h times the float 0.01, formed in double
// and rounded to float, so that rows and interpolation nodes agree exactly.
float PositionFromHundredths(unsigned hundredths);

// A setting as people type, store and read it: a decimal. With at most two decimals it is a
// number of hundredths and stands for that table node's float, PositionFromHundredths, exactly as
// the settings table evaluates it (a typed 6.4 is the node 6.3999996, not the float 6.4000001);
// with more (a solver's crossing pasted back) it stands for its own float.
//
//   const core::Setting s = core::SettingFromDecimal(6.4);  // s.hundredths == 640
//   core::IsWithinTable(size, s);                           // compared as decimals
//   core::GetKv(size, s.node, core::kHalfWindow);
//   core::FormatSetting(s) == "6.4"                         // core/number_format.h
struct Setting {
    double decimal = 0.0;  // the decimal as read (the nearest double)
    int hundredths = -1;   // its hundredths, or -1 when it has more than two decimals
    float node = 0.0f;     // the position GetKv is given
    bool IsHundredths() const { return hundredths >= 0; }
};

// The setting of a finite decimal that is not negative and below kMaxKvPosition. "At most two
// decimals" is exact: decimal == hundredths / 100.0 holds for the double of any such text.
Setting SettingFromDecimal(double decimal);

// The setting of a float position: a table node's float gives its hundredths back, any other
// float stands for itself (decimal is the float's value).
Setting SettingFromPosition(float position);

// Whether the setting lies between the size's first and last table position, compared as
// decimals (hundredths / 100), so that every table position, the last included, is inside.
bool IsWithinTable(const ValveSize* size, const Setting& setting);

// Positions GetKv accepts: finite and 0 <= position < kMaxKvPosition. Outside that range the
// 16.16 conversion would be undefined, so callers must keep to it.
constexpr float kMaxKvPosition = 65536.0f;
bool IsValidKvPosition(double position);

// Kv at a setting position. Exact at table points; otherwise the Newton polynomial through up to
// 2*halfWindow neighbouring points (extrapolating with the parabola through the three end points
// outside the table). Uses and refills a one-entry coefficient cache; allocates nothing.
// Requires size != nullptr, IsValidKvPosition(position) and 1 <= halfWindow <= 4.
// As a last guard, a position outside that range yields NaN and halfWindow is clamped to 1..4.
double GetKv(const ValveSize* size, float position, int halfWindow);

// GetKv without the cache: the coefficients are computed into a local buffer on every call.
// The baseline the cache is measured against; it leaves the cache untouched.
double GetKvUncached(const ValveSize* size, float position, int halfWindow);

// Empties the coefficient cache, so that a freed record and another allocated in its place
// never match.
void ClearKvCache();

// Kv of the size's last table point.
double GetLastKv(const ValveSize* size);

// The row steps BuildRows takes: 0 (table points only), 10, 20, 50, 100 rows per unit.
bool IsValidRowStep(int step);

// Builds the row list of a size for a valid step into the two vectors from index 0, growing
// both by kRowGrowth elements whenever they are full (never shrinking), and returns the number
// of rows written. isPoint[i] is 1 for a table point, 0 for an intermediate step. Any other
// step asserts in a debug build and otherwise gives the table points only.
int BuildRows(const ValveSize* size, int step, std::vector<float>& positions,
              std::vector<unsigned>& isPoint);

// Index of the row nearest to position among count ascending rows; the lower row on a tie;
// -1 for an empty list or a position more than 0.0001 outside the rows.
int FindNearestRow(const float* positions, int count, float position);

// Decimals needed to print every table position of the size exactly: 0, 1 or 2.
int GetPositionDecimals(const ValveSize* size);

// Decimals of the size's Kv values: kvFormat - 1, or from the last Kv for float storage (0..5).
int GetKvDecimals(const ValveSize* size);

// Position decimals for rows at a step: raised to 2 for steps finer than 0.1 and to at least 1
// for step 0.1; unchanged for the table points (step 0).
int GetRowPositionDecimals(int positionDecimals, int step);

// Kv decimals of the settings table: in a step mode at least 2 when the last Kv is below 1000
// and at least 3 when it is below 100; unchanged for the table points.
int GetTableKvDecimals(int kvDecimals, int step, double lastKv);

}  // namespace core
