#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/catalogue.h"
#include "document/valve_data/owned_catalogue.h"

namespace doc {

// Strict UTF-8 (framework/text) without control characters other than tab and line ends: free text
// as a spreadsheet cell may hold it (a source, a shares entry).
bool IsFreeText(std::string_view text);

// Reads valve data from CSV text: RFC 4180 quoting, UTF-8 with an optional BOM, "#" comment
// lines, a header naming the columns manufacturer, type, size, position, kv and optionally
// short_name, kv_format, source, values and shares, then one line per table point. Lines are
// grouped into sizes by (manufacturer, type, size) in order of first appearance. Everything is
// checked before a record is built; on the first fault the result is null and error holds
// "NAME:LINE: what is wrong", NAME being the name given for the text (its file).
std::unique_ptr<OwnedCatalogue> ReadValveCsv(std::string_view text, const std::string& name,
                                             std::string* error);

// Writes a catalogue as valve-data CSV that ReadValveCsv reads back to the same names,
// positions, Kv values and kvFormats: always with kv_format, every Kv with exactly its size's
// decimals (kvFormat 0: the shortest decimal that reads back as the same 32-bit float), the
// arrow as "->", names in UTF-8, and every size's values (provenance: the built-in catalogue's
// own, or own for records nothing is known about). With notes (usually the catalogue's own
// owner) the sources and values read from a file are written again.
std::string WriteValveCsv(const core::Catalogue& catalogue, const OwnedCatalogue* notes = nullptr);

}  // namespace doc
