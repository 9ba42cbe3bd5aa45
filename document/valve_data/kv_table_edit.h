#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/catalogue.h"
#include "core/provenance.h"
#include "document/valve_data/owned_catalogue.h"

namespace doc {

// One size's Kv table as a person types it: the names and the source in UTF-8 (an arrow in the
// type as "->"), the size without "DN", and the rows as typed, position and Kv, with a point
// as the decimal separator.
struct KvTableDraft {
    std::string manufacturer;
    std::string type;
    std::string size;
    std::string source;
    std::vector<std::pair<std::string, std::string>> rows;
};

// The rows of text pasted from a spreadsheet: one per line, the cells split at tabs, or at
// semicolons where a line has no tab; decimalSeparator (the locale's, ',' or '.') is read as
// the decimal point, and a thousands separator is not accepted. Blank lines are skipped. False
// with error "line N: why" for a line without exactly two cells.
bool ParsePastedRows(std::string_view text, char decimalSeparator,
                     std::vector<std::pair<std::string, std::string>>* rows, std::string* error);

// The draft read as valve data, by the same rules as a CSV file: a catalogue of that one size,
// its values own and its source the draft's. Null with error naming the row ("row 3: position
// 2 of M T DN15 appears twice (first in row 2)") or the field at fault.
std::unique_ptr<OwnedCatalogue> ReadKvTableDraft(const KvTableDraft& draft, std::string* error);

// The draft that shows size s of type t of manufacturer m: its names, the first source its
// notes give, and its table points with the Kv decimals of its kvFormat.
KvTableDraft DraftOfSize(const core::Catalogue& catalogue, const OwnedCatalogue* owner, int m,
                         int t, int s);

// The catalogue with the draft's size put in: in the place of replacing when given and the
// names stay, otherwise after the sizes of its type (a new type or manufacturer goes last).
// The notes of every other size are kept. Null with error when the draft breaks a rule, names
// a size the catalogue already has, or a count would pass 255. placed receives the new size's
// indices.
std::unique_ptr<OwnedCatalogue> WithKvTable(const core::Catalogue& catalogue,
                                            const OwnedCatalogue* owner, const KvTableDraft& draft,
                                            const core::SizeIndex* replacing,
                                            core::SizeIndex* placed, std::string* error);

}  // namespace doc
