#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "document/valve_data/owned_catalogue.h"

namespace doc {

// Reads the catalogue JSON that "quentorix-cli list --json" writes: an array of manufacturers
// {name, types: [{name, shortName, sizes: [{name, pointCount, kvFormat, positions, kv}]}]},
// names in UTF-8, positions in hundredths, kv as stored (integers for kvFormat 1..4, numbers
// read as 32-bit floats for 0). The rules of valve data hold as for CSV, and members other than
// these are refused. On the first fault the result is null and error holds "NAME:LINE: what".
std::unique_ptr<OwnedCatalogue> ReadValveJson(std::string_view text, const std::string& name,
                                              std::string* error);

}  // namespace doc
