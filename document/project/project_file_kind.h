#pragma once

#include <string_view>

namespace doc {

// Whether a file given to the desktop is a balancing project rather than a catalogue: a name
// ending in ".qxproj" (any case), or a ".json" whose text opens with an object, where a
// catalogue's JSON is an array. head is the file's first bytes (a few hundred are enough).
bool IsProjectFile(std::string_view path, std::string_view head);

}  // namespace doc
