#include "cli/cp1252.h"

namespace cli {

std::string TypeDisplayName(const char* name) {
    std::string shown(name);
    const std::size_t hyphen = shown.find('\xAD');
    if (hyphen != std::string::npos) {
        shown.replace(hyphen, 1, "->");
    }
    return shown;
}

}  // namespace cli
