// Feeds arbitrary bytes to the design-values CSV reader, with a decimal point and with a decimal
// comma, against a project on the built-in catalogue whose fluid is water. A refusal must be one
// line naming the input and return no valve; every valve accepted must go into the project.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "document/project/project_design_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const char decimal : {'.', ','}) {
        doc::ProjectHeader header;
        header.fluid = core::Fluid{};
        doc::Project project(header, nullptr);
        std::vector<doc::ProjectValve> valves;
        std::string error;
        if (!doc::ReadDesignCsv(text, "in.csv", project, decimal, &valves, &error)) {
            if (!valves.empty() || error.rfind("in.csv:", 0) != 0 ||
                error.find('\n') != std::string::npos) {
                std::abort();
            }
            continue;
        }
        for (doc::ProjectValve& valve : valves) {
            doc::ProjectFault fault;
            if (!project.InsertValve(project.ValveCount(), std::move(valve), &fault)) {
                std::abort();
            }
        }
    }
    return 0;
}
