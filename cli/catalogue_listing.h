#pragma once

#include <string>

#include "core/catalogue.h"

namespace doc {
class OwnedCatalogue;
}

namespace cli {

// The catalogue as an indented tree: manufacturer, type (arrow as "->"), "DN" size with its
// point count, kvFormat, what its values are and their source when known; names in UTF-8.
// owner: the records' owner when they were read from valve data, which knows their provenance.
std::string CatalogueText(const core::Catalogue& catalogue,
                          const doc::OwnedCatalogue* owner = nullptr);

// The catalogue as a JSON array of manufacturers {name, types: [{name, shortName, sizes:
// [{name, pointCount, kvFormat, positions, kv, values, source}]}]}: names in UTF-8 (the soft
// hyphen as U+00AD), positions in hundredths, kv as the stored integers, or for kvFormat 0 as
// the shortest decimal that reads back as the same 32-bit float; values "illustrative",
// "given", "published" or "own", source a string or null.
std::string CatalogueJson(const core::Catalogue& catalogue,
                          const doc::OwnedCatalogue* owner = nullptr);

// text as a JSON string literal, quotes included.
std::string JsonString(const std::string& text);

}  // namespace cli
