#pragma once

#include <string>
#include <vector>

#include "core/catalogue.h"
#include "core/size_finder.h"

namespace cli {

// The part of a catalogue that up to two positional arguments name: nothing (every size), a
// manufacturer, or a manufacturer and one of its types, matched exactly as FindSizeByNames
// matches them. An unknown or ambiguous name, or a third argument, is a usage error naming the
// candidates.
core::SizeFilter TakeSizeFilter(const core::Catalogue& catalogue,
                                const std::vector<std::string>& positional);

}  // namespace cli
