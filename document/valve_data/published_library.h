#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "document/valve_data/owned_catalogue.h"

namespace doc {

// The reserved catalogue name of the published library, shipped with the program: Kv tables
// transcribed from makers' public documents, each size naming its source. A file of that name
// is reached as "./published".
inline constexpr char kPublishedLibraryName[] = "published";

// The library's valve-data CSV, exactly the bytes of data/library/published.csv, built into the
// program so that it never depends on where the program was installed.
std::string_view PublishedLibraryText();

// The library read as valve data; null only if the built-in text broke a rule (error says so).
std::unique_ptr<OwnedCatalogue> ReadPublishedLibrary(std::string* error);

}  // namespace doc
