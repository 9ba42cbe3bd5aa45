// Feeds arbitrary bytes to the project-file reader. A refusal must be one line; an accepted
// project written out again must read back to the same text. Inputs that name a catalogue file
// are passed over, so that the fuzzer never reads whatever file a path happens to reach. The
// report of an accepted project is written too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "document/json.h"
#include "document/project/project_csv.h"
#include "document/project/project_file.h"

namespace {

constexpr char kProjectPath[] = "/nonexistent/quentorix-fuzz/in.qxp";

bool NamesCatalogueFile(std::string_view text) {
    doc::JsonNode root;
    int line = 0;
    std::string error;
    if (!doc::ParseJson(text, &root, &line, &error)) {
        return false;
    }
    for (const doc::JsonMember& member : root.members) {
        if (member.name == "catalogue" && member.value.kind != doc::JsonNode::Kind::Null) {
            return true;
        }
    }
    return false;
}

bool OneLine(const doc::ProjectFault& fault) {
    const std::string message = doc::FormatProjectFault("in.qxp", fault);
    return !fault.reason.empty() && message.find('\n') == std::string::npos &&
           message.find('\r') == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (NamesCatalogueFile(text)) {
        return -1;
    }
    doc::ProjectFault fault;
    const auto project = doc::ReadProjectJson(text, kProjectPath, &fault);
    if (project == nullptr) {
        if (!OneLine(fault)) {
            std::abort();
        }
        return 0;
    }
    const std::string written = doc::ProjectJson(*project);
    const auto again = doc::ReadProjectJson(written, kProjectPath, &fault);
    if (again == nullptr || doc::ProjectJson(*again) != written) {
        std::abort();
    }
    // The report computes every correction and each circuit's steps from what was read.
    if (doc::ProjectReportCsv(*project).empty()) {
        std::abort();
    }
    return 0;
}
