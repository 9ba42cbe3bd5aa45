#pragma once

#include <string>
#include <vector>

#include "document/project/project.h"

// What a fitter carries to set the valves before the flows are measured: one line per valve with
// the setting to make on the handwheel and the pressure drop it gives at the design flow.

namespace doc {

struct PresettingLine {
    int row = 0;  // of the valve in the project
    std::string tag;
    std::string location;
    std::string valve;    // "TA STAD DN15"
    std::string setting;  // the proposal as the handwheel reads it, "-" without one
    std::string dpKpa;    // at the design flow and that setting, four digits, "-" without one
};

// The project's valves sorted by location (valves at one location in the project's order).
std::vector<PresettingLine> PresettingLines(const Project& project);

}  // namespace doc
