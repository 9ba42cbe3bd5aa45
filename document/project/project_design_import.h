#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "document/project/project.h"

namespace doc {

// Reads design values to add to a project from spreadsheet CSV: a header naming the columns tag,
// manufacturer, type, size, either design_flow_lh or both design_heat_w and design_dt_k, and
// optionally location and design_dp_kpa, in any order; then one valve a line. A cell may carry
// its unit ("0.3 m3/h", "25 mbar", "2.5 kW", "36 F"); a bare number is in the column's unit. The
// numbers use decimalSeparator; the fields are separated by ';' when it is ',' (as spreadsheets
// write them there) and by ',' otherwise. Names are matched against the project's catalogue as
// the project file matches them; a heat load needs the project's fluid. A tag that the project
// or an earlier line already has is refused: an import adds valves and never overwrites one.
// All or nothing: on the first fault the result is false, valves is left empty and error holds
// "NAME:LINE: what is wrong". The valves returned are checked as Project::InsertValve checks.
bool ReadDesignCsv(std::string_view text, const std::string& name, const Project& project,
                   char decimalSeparator, std::vector<ProjectValve>* valves, std::string* error);

}  // namespace doc
