/*
 * Writes CSV fields: NeedsQuotes decides whether AppendCsvField copies the text unchanged or
 * quotes it, and CsvField returns that result.
 */
#include "document/csv_field.h"

namespace doc {
namespace {

bool NeedsQuotes(std::string_view field, CsvQuoting quoting) {
    if (field.find_first_of(",\"\r\n") != std::string_view::npos) {
        return true;
    }
    // The empty test comes first because front() and back() need a character.
    return quoting == CsvQuoting::kReadBack && !field.empty() &&
           (field.front() == '#' || field.front() == ' ' || field.back() == ' ');
}

}  // namespace

void AppendCsvField(std::string& out, std::string_view field, CsvQuoting quoting) {
    if (!NeedsQuotes(field, quoting)) {
        out += field;
        return;
    }
    out += '"';
    for (const char c : field) {
        // A doubled quote does not end the field.
        if (c == '"') {
            out += '"';
        }
        out += c;
    }
    out += '"';
}

std::string CsvField(std::string_view field, CsvQuoting quoting) {
    std::string out;
    AppendCsvField(out, field, quoting);
    return out;
}

}  // namespace doc
