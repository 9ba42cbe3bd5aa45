#pragma once

#include <memory>
#include <string>

#include "document/valve_data/owned_catalogue.h"

namespace doc {

enum class CatalogueFileKind { Packed, Csv, Json };

// Largest valve-data file read: far above any real catalogue (the whole built-in one is about
// 400 kB of CSV), low enough that a wrong file cannot make the reader take unbounded memory.
inline constexpr std::size_t kMaxValveDataBytes = 64u << 20;

// What a file holds: by its extension (.tsk, .csv, .json, in any case), otherwise by its
// first bytes (the packed file's magic, a JSON array, else CSV).
CatalogueFileKind GuessCatalogueFileKind(const std::string& path, std::string_view head);

// Reads valve data, CSV or JSON, from a file. Null on failure, with error one line:
// "PATH:LINE: what is wrong", or "PATH: what is wrong" when no line is at fault.
std::unique_ptr<OwnedCatalogue> ReadValveData(const std::string& path, std::string* error);

// Reads any catalogue file: a packed file through the validating packed reader, or valve data.
// The same errors, a packed file's naming the offset instead of a line.
std::unique_ptr<OwnedCatalogue> ReadCatalogueFile(const std::string& path, std::string* error);

}  // namespace doc
