/*
 * Decides by the name first and looks at the content only for a ".json" name, where the first
 * non-blank character settles it.
 */
#include "document/project/project_file_kind.h"

#include <algorithm>
#include <cctype>

namespace doc {

namespace {

bool EndsWithNoCase(std::string_view text, std::string_view ending) {
    // The length test comes first, so the subtraction cannot step before the start of a shorter
    // text.
    return text.size() >= ending.size() &&
           std::equal(ending.begin(), ending.end(), text.end() - static_cast<long>(ending.size()),
                      [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

}  // namespace

bool IsProjectFile(std::string_view path, std::string_view head) {
    if (EndsWithNoCase(path, ".qxproj")) {
        return true;
    }
    if (!EndsWithNoCase(path, ".json")) {
        return false;
    }
    // A UTF-8 byte order mark left in place would count as the first non-blank character and hide
    // the brace.
    if (head.substr(0, 3) == "\xEF\xBB\xBF") {
        head.remove_prefix(3);
    }
    const std::size_t first = head.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && head[first] == '{';
}

}  // namespace doc
