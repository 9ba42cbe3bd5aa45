#pragma once

#include <string>

#include "core/catalogue.h"

namespace cli {

// The catalogue as an indented tree: manufacturer, type (arrow as "->"), "DN" size with its
// point count and kvFormat; names in UTF-8.
std::string CatalogueText(const core::Catalogue& catalogue);

// The catalogue as a JSON array of manufacturers {name, types: [{name, shortName, sizes:
// [{name, pointCount, kvFormat, positions, kv}]}]}: names in UTF-8 (the soft hyphen as U+00AD),
// positions in hundredths, kv as the stored integers, or for kvFormat 0 as the shortest decimal
// that reads back as the same 32-bit float.
std::string CatalogueJson(const core::Catalogue& catalogue);

// text as a JSON string literal, quotes included.
std::string JsonString(const std::string& text);

}  // namespace cli
