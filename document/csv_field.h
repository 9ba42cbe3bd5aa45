#pragma once

#include <string>
#include <string_view>

// The one writer of a CSV field (RFC 4180), for the exported valve data, the project's report
// and `select`:
//
//   doc::AppendCsvField(line, name);                       // quoted when it must be
//   doc::AppendCsvField(line, source, doc::CsvQuoting::kReadBack);

namespace doc {

// Which fields are put in quotes: those holding a comma, a quote, CR or LF, always; with
// kReadBack also those our own CSV reader would otherwise change (a leading '#', which starts a
// comment line, and a leading or trailing space, which it trims).
enum class CsvQuoting { kSpecial, kReadBack };

// The field appended to out, in quotes with its quotes doubled when it needs them.
void AppendCsvField(std::string& out, std::string_view field,
                    CsvQuoting quoting = CsvQuoting::kSpecial);

// The same as a string of its own.
std::string CsvField(std::string_view field, CsvQuoting quoting = CsvQuoting::kSpecial);

}  // namespace doc
