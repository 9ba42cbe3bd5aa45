/*
 * Turns pasted text or a stored size into a draft of text cells, and a draft back into catalogue
 * records. A draft is checked by writing it as valve CSV and running the CSV reader on it, so
 * edited tables obey the same rules as files. The checked size then goes into a copy of the whole
 * catalogue, either in place of an old size or by its names. The catalogue passed in is never
 * modified: the result is a new owned one, or null with a reason in *error.
 */
#include "document/valve_data/kv_table_edit.h"

#include <cstdlib>

#include "core/number_format.h"
#include "document/csv_field.h"
#include "document/valve_data/valve_data_csv.h"
#include "document/valve_data/valve_names.h"

namespace doc {
namespace {

// Limits the manufacturers, the types of one manufacturer and the sizes of one type; it is checked
// before an entry is appended.
constexpr std::size_t kMaxCount = 255;

// Strips spaces and the CR of a CR LF ending. Tabs stay, since they separate cells.
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\r')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

// "on line N" and "(first on line N" of the reader's messages, where line N is row N - 1.
std::string LinesAsRows(std::string text) {
    for (const char* word : {"on line ", "first on line "}) {
        const std::string from = word;
        const std::string to = from.substr(0, from.size() - 8) + "in row ";
        for (std::size_t at = text.find(from); at != std::string::npos;
             at = text.find(from, at + to.size())) {
            const std::size_t digits = at + from.size();
            std::size_t end = digits;
            while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
                ++end;
            }
            if (end == digits) {
                continue;
            }
            const long line = std::strtol(text.c_str() + digits, nullptr, 10);
            text.replace(at, end - at, to + std::to_string(line - 1));
        }
    }
    return text;
}

bool SameName(const char* a, const std::string& b) {
    return b == a;
}

}  // namespace

// *rows is replaced only when the whole text was read, so a failure leaves the caller's rows as
// they were. Blank lines are skipped but still counted, which keeps the line number in *error true
// to the pasted text. The cells are not checked as numbers here.
bool ParsePastedRows(std::string_view text, char decimalSeparator,
                     std::vector<std::pair<std::string, std::string>>* rows, std::string* error) {
    std::vector<std::pair<std::string, std::string>> read;
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++number;
        if (Trimmed(line).empty()) {
            continue;
        }
        // A tab anywhere in the line takes precedence, and a semicolon then stays part of its
        // cell.
        const char split = line.find('\t') != std::string_view::npos ? '\t' : ';';
        std::vector<std::string> cells;
        for (;;) {
            const std::size_t at = line.find(split);
            std::string cell(Trimmed(line.substr(0, at)));
            // With ',' as the separator, "2,5;10" gives the cells "2.5" and "10". A point already
            // in the cell is kept.
            if (decimalSeparator != '.') {
                for (char& c : cell) {
                    c = c == decimalSeparator ? '.' : c;
                }
            }
            cells.push_back(std::move(cell));
            if (at == std::string_view::npos) {
                break;
            }
            line.remove_prefix(at + 1);
        }
        // A spreadsheet's copy may end each row with its separator.
        while (cells.size() > 2 && cells.back().empty()) {
            cells.pop_back();
        }
        if (cells.size() != 2) {
            *error = "line " + std::to_string(number) + ": " + std::to_string(cells.size()) +
                     (cells.size() == 1 ? " cell" : " cells") +
                     " where a position and its Kv are needed";
            return false;
        }
        read.emplace_back(std::move(cells[0]), std::move(cells[1]));
    }
    *rows = std::move(read);
    return true;
}

std::unique_ptr<OwnedCatalogue> ReadKvTableDraft(const KvTableDraft& draft, std::string* error) {
    if (draft.rows.empty()) {
        *error = "the table has no rows";
        return nullptr;
    }
    std::string csv = "manufacturer,type,size,position,kv,values,source\n";
    // Each draft row becomes one CSV line with the names repeated, so row n stands on line n + 1
    // below the header. The error translation further down relies on this.
    for (const auto& [position, kv] : draft.rows) {
        for (const std::string* field : {&draft.manufacturer, &draft.type, &draft.size}) {
            AppendCsvField(csv, *field, CsvQuoting::kReadBack);
            csv += ',';
        }
        AppendCsvField(csv, position, CsvQuoting::kReadBack);
        csv += ',';
        AppendCsvField(csv, kv, CsvQuoting::kReadBack);
        csv += ",own,";
        AppendCsvField(csv, draft.source, CsvQuoting::kReadBack);
        csv += '\n';
    }
    std::string why;
    std::unique_ptr<OwnedCatalogue> read = ReadValveCsv(csv, "", &why);
    if (read == nullptr) {
        // ":LINE: reason", line 1 being the header.
        const std::size_t colon = why.find(':', 1);
        // For ":4: reason" the number is read after the first colon and the text starts two
        // characters past the second, which gives "row 3: reason". An error on the header line, or
        // one without a number, gets no row prefix.
        const long line = std::strtol(why.c_str() + 1, nullptr, 10);
        const std::string reason =
            LinesAsRows(colon == std::string::npos ? why : why.substr(colon + 2));
        *error = line >= 2 ? "row " + std::to_string(line - 1) + ": " + reason : reason;
    }
    return read;
}

// The three indexes are used unchecked and must name an existing size.
KvTableDraft DraftOfSize(const core::Catalogue& catalogue, const OwnedCatalogue* owner, int m,
                         int t, int s) {
    KvTableDraft draft;
    const core::Manufacturer& maker = catalogue.manufacturers[m];
    const core::ValveType& type = maker.types[t];
    const core::ValveSize& size = type.sizes[s];
    draft.manufacturer = DecodeName(maker.name, NameKind::Manufacturer);
    draft.type = DecodeName(type.name, NameKind::Type);
    draft.size = DecodeName(size.name, NameKind::Size);
    // Notes are looked up by index, so they count only if the owner holds this very catalogue;
    // with another one the same indexes would name a different size.
    const SizeNotes* notes =
        owner != nullptr && owner->View().manufacturers == catalogue.manufacturers
            ? owner->Notes(m, t, s)
            : nullptr;
    // A draft has room for one source, so the first non-empty one stands for the whole size.
    for (std::size_t i = 0; notes != nullptr && i < notes->sources.size(); ++i) {
        if (!notes->sources[i].empty()) {
            draft.source = notes->sources[i];
            break;
        }
    }
    for (int i = 0; i < size.pointCount; ++i) {
        // A kvFormat of 0 means the value is taken from the float array and written in its
        // shortest form. Otherwise the number of decimals is kvFormat - 1, so 3 gives two
        // decimals.
        const double kv = core::GetPointKv(&size, i);
        draft.rows.emplace_back(core::FormatHundredths(size.positions[i]),
                                size.kvFormat == 0 ? core::FormatShortest(core::KvFloat(&size)[i])
                                                   : core::FormatFixed(kv, size.kvFormat - 1));
    }
    return draft;
}

// With replacing set, its indexes must be valid in the catalogue. *placed receives the position of
// the new size and is not written when null is returned for a draft, limit or duplicate error.
std::unique_ptr<OwnedCatalogue> WithKvTable(const core::Catalogue& catalogue,
                                            const OwnedCatalogue* owner, const KvTableDraft& draft,
                                            const core::SizeIndex* replacing,
                                            core::SizeIndex* placed, std::string* error) {
    const std::unique_ptr<OwnedCatalogue> one = ReadKvTableDraft(draft, error);
    if (one == nullptr) {
        return nullptr;
    }
    const core::Catalogue& added = one->View();
    // The draft has one set of names, so the catalogue read from it holds a single manufacturer,
    // type and size, and front() reaches each of them.
    ManufacturerData newMaker = CatalogueDataOf(added).front();
    newMaker.types.front().sizes.front().notes = *one->Notes(0, 0, 0);
    // Refers into newMaker, so it must not be used once newMaker or its type has been moved into
    // data.
    SizeData& newSize = newMaker.types.front().sizes.front();

    CatalogueData data = CatalogueDataOf(catalogue);
    // The converted data is built from the bare catalogue, so the notes are copied over
    // separately, and only from the owner of these same records.
    const bool owned = owner != nullptr && owner->View().manufacturers == catalogue.manufacturers;
    for (std::size_t m = 0; owned && m < data.size(); ++m) {
        for (std::size_t t = 0; t < data[m].types.size(); ++t) {
            for (std::size_t s = 0; s < data[m].types[t].sizes.size(); ++s) {
                if (const SizeNotes* n = owner->Notes(static_cast<int>(m), static_cast<int>(t),
                                                      static_cast<int>(s))) {
                    data[m].types[t].sizes[s].notes = *n;
                }
            }
        }
    }
    const auto at = [&data](const core::SizeIndex& i) -> SizeData& {
        return data[static_cast<std::size_t>(i.manufacturer)]
            .types[static_cast<std::size_t>(i.type)]
            .sizes[static_cast<std::size_t>(i.size)];
    };
    if (replacing != nullptr) {
        const ManufacturerData& maker = data[static_cast<std::size_t>(replacing->manufacturer)];
        const TypeData& type = maker.types[static_cast<std::size_t>(replacing->type)];
        // With all three names unchanged the size keeps its place, and the other indexes stay
        // valid.
        if (maker.name == newMaker.name && type.name == newMaker.types.front().name &&
            at(*replacing).name == newSize.name) {
            at(*replacing) = std::move(newSize);
            *placed = *replacing;
            return OwnedCatalogue::Build(std::move(data));
        }
        // Renamed: the old size goes, and the new one is put in by its names.
        auto& types = data[static_cast<std::size_t>(replacing->manufacturer)].types;
        auto& sizes = types[static_cast<std::size_t>(replacing->type)].sizes;
        sizes.erase(sizes.begin() + replacing->size);
        // A type or manufacturer left empty goes too. Each test precedes the erase that would
        // invalidate its reference. Later indexes may shift, so the search by name below has to
        // follow this step.
        if (sizes.empty()) {
            types.erase(types.begin() + replacing->type);
            if (types.empty()) {
                data.erase(data.begin() + replacing->manufacturer);
            }
        }
    }
    const std::string shown = draft.manufacturer + " " + draft.type + " DN" + draft.size;
    std::size_t m = 0;
    while (m < data.size() && !SameName(data[m].name.c_str(), newMaker.name)) {
        ++m;
    }
    if (m == data.size()) {
        // Tested after the removal above, so a rename that emptied a manufacturer has already made
        // room for the new one.
        if (data.size() >= kMaxCount) {
            *error = "the catalogue has 255 manufacturers, as many as it can hold";
            return nullptr;
        }
        data.push_back(std::move(newMaker));
        *placed = {static_cast<int>(m), 0, 0};
        return OwnedCatalogue::Build(std::move(data));
    }
    auto& types = data[m].types;
    std::size_t t = 0;
    while (t < types.size() && types[t].name != newMaker.types.front().name) {
        ++t;
    }
    // The manufacturer exists but not the type: it is appended with its single size, so its index
    // is the old count t and the size index is 0.
    if (t == types.size()) {
        if (types.size() >= kMaxCount) {
            *error = "the manufacturer has 255 types, as many as it can hold";
            return nullptr;
        }
        types.push_back(std::move(newMaker.types.front()));
        *placed = {static_cast<int>(m), static_cast<int>(t), 0};
        return OwnedCatalogue::Build(std::move(data));
    }
    auto& sizes = types[t].sizes;
    // A renamed size has already been taken out, so a match here is a different size, which is
    // refused rather than overwritten.
    for (const SizeData& size : sizes) {
        if (size.name == newSize.name) {
            *error = shown + " is in the catalogue already; edit its Kv table instead";
            return nullptr;
        }
    }
    if (sizes.size() >= kMaxCount) {
        *error = "the type has 255 sizes, as many as it can hold";
        return nullptr;
    }
    // The index in *placed is taken after the append, hence the size minus one.
    sizes.push_back(std::move(newSize));
    *placed = {static_cast<int>(m), static_cast<int>(t), static_cast<int>(sizes.size() - 1)};
    return OwnedCatalogue::Build(std::move(data));
}

}  // namespace doc
