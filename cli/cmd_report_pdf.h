#pragma once

#include <string>

namespace doc {
class Project;
}

namespace cli {

// The project's commissioning report as PDF bytes, on the program's stored page set-up, drawn
// by the same code as the desktop's Export Report. Throws a failure when it cannot be drawn.
std::string ProjectReportPdf(const doc::Project& project);

}  // namespace cli
