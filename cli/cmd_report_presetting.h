#pragma once

#include <string>

namespace doc {
class Project;
}

namespace cli {

// The project's pre-setting sheet as PDF bytes, on the program's stored page set-up, drawn by
// the same code as the desktop's Export Pre-setting Sheet. Throws a failure when it cannot be
// drawn.
std::string ProjectPresettingPdf(const doc::Project& project);

}  // namespace cli
