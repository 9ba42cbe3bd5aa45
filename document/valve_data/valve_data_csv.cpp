/*
 * Reads valve data from CSV into an OwnedCatalogue and writes a catalogue back as CSV. CsvReader
 * first maps the header's columns, then adds one table point per line to a tree of manufacturers,
 * types and sizes, checking each line against those before it. Only when the last line is in does
 * Resolve settle how each size's Kv values are stored, since that can depend on all its points.
 * The first fault ends the read with one message giving name and line. The writer repeats names on
 * each line and keeps a size's lines together in ascending order, as the reader demands.
 */
#include "document/valve_data/valve_data_csv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/number_format.h"
#include "core/provenance.h"
#include "document/csv_field.h"
#include "document/csv_records.h"
#include "document/packed/packed_reader.h"
#include "document/valve_data/provenance.h"
#include "document/valve_data/valve_names.h"
#include "framework/text.h"

namespace doc {
namespace {

// Manufacturers, types of one manufacturer, sizes of one type and points of one size are each held
// to this, because Build wants every count to fit in one byte.
constexpr int kMaxCount = 255;
constexpr std::uint64_t kMaxU16 = 65535;

// The order carries meaning: the required columns come first, so ReadHeader can check them by
// counting, and kColumnNames lists its names in the same order.
enum Column {
    kManufacturer,
    kType,
    kSize,
    kPosition,
    kKv,
    kShortName,
    kKvFormat,
    kSource,
    kValues,
    kShares,
    kColumnCount
};
constexpr const char* kColumnNames[kColumnCount] = {
    "manufacturer", "type",      "size",   "position", "kv",
    "short_name",   "kv_format", "source", "values",   "shares"};
constexpr int kRequiredColumns = 5;
// No name comes near this, and a source text is a sentence or a reference: a longer field is
// refused as it is read, so that one line cannot take memory without bound.
constexpr std::size_t kMaxFieldBytes = 4096;

// Only spaces are removed; a tab at either end stays and makes a number or a column name invalid.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') {
        s.remove_prefix(1);
    }
    while (!s.empty() && s.back() == ' ') {
        s.remove_suffix(1);
    }
    return s;
}

std::string Quote(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// A Kv as written: its digits without the point, how many follow the point, and the 32-bit
// float the text reads as.
struct KvText {
    // "1.20" gives mantissa 120 with 2 decimals, so the zero that was typed is not lost.
    std::uint64_t mantissa = 0;
    int decimals = 0;
    bool huge = false;  // more significant digits than 64 bits hold
    float value = 0;
    // Matters only when the size ends up in kv_format 0; a value kept as an integer does not use
    // the float.
    bool fitsFloat = false;
    std::string text;
};

// The stored 16-bit value of kv with d decimals, when it is exactly that.
bool Scale(const KvText& kv, int d, std::uint16_t* stored) {
    // Zero fits with any number of decimals, however many zeros were typed after the point.
    if (kv.mantissa == 0 && !kv.huge) {
        *stored = 0;
        return true;
    }
    if (kv.huge) {
        return false;
    }
    std::uint64_t v = kv.mantissa;
    // More decimals were written than are kept, so only zeros may be dropped. With d = 2, "1.230"
    // is 1230 / 10 = 123, while "1.234" leaves a remainder of 4 and is refused rather than
    // rounded.
    if (kv.decimals > d) {
        const int drop = kv.decimals - d;
        // 10 to the 19th is the largest power of ten that 64 bits hold. Nothing is lost by
        // stopping here, as a nonzero mantissa of at most 19 digits could not be divided by a
        // greater power.
        if (drop > 19) {
            return false;
        }
        std::uint64_t divisor = 1;
        for (int i = 0; i < drop; ++i) {
            divisor *= 10;
        }
        if (v % divisor != 0) {
            return false;
        }
        v /= divisor;
    } else {
        // Fewer decimals were written than are kept: with d = 3, "1.5" goes from 15 to 150 to
        // 1500. Testing before each step keeps the product far from overflowing.
        for (int i = kv.decimals; i < d; ++i) {
            if (v > kMaxU16) {
                return false;
            }
            v *= 10;
        }
    }
    if (v > kMaxU16) {
        return false;
    }
    *stored = static_cast<std::uint16_t>(v);
    return true;
}

// Checks the spelling and takes the digits apart without rounding. Whether the value can be stored
// is left to Resolve, which knows the size's format.
bool ParseKv(std::string_view field, KvText* kv, std::string* why) {
    const std::string_view t = Trim(field);
    if (!t.empty() && t.front() == '-') {
        *why = "Kv " + Quote(t) + " is negative";
        return false;
    }
    std::size_t i = 0;
    int digits = 0;
    int significant = 0;
    bool point = false;
    *kv = KvText{0, 0, false, 0, false, std::string(t)};
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') {
            break;
        }
        ++digits;
        if (point) {
            ++kv->decimals;
        }
        // Zeros before the first other digit are not significant: "0.05" has mantissa 5, 2
        // decimals and one significant digit. Zeros after it do count.
        if (significant > 0 || c != '0') {
            // Any 19 digits fit into 64 bits, but 20 may not. From the twentieth on the mantissa
            // stays as it is, and the huge flag makes Scale refuse it.
            if (++significant > 19) {
                kv->huge = true;
            } else {
                kv->mantissa = kv->mantissa * 10 + static_cast<std::uint64_t>(c - '0');
            }
        }
    }
    // The scan stops at the first character that does not belong, so "1,5" and "1.2.3" leave i
    // short of the end; a lone "." passes the scan but has no digit.
    if (t.empty() || i != t.size() || digits == 0) {
        *why = "Kv " + Quote(t) + " is not a decimal number like 1.234";
        return false;
    }
    // from_chars ignores the locale, so the point is the decimal separator on every system. A
    // value out of range is only noted here, because it is no error unless the size is stored as
    // floats.
    const auto result = std::from_chars(t.data(), t.data() + t.size(), kv->value);
    kv->fitsFloat = result.ec == std::errc() && std::isfinite(kv->value);
    return true;
}

// Collects the whole part and the first two decimals apart: "2.5" gives 2 and 5, the 5 becomes 50,
// and the result is 250.
bool ParsePosition(std::string_view field, std::uint16_t* hundredths, std::string* why) {
    const std::string_view t = Trim(field);
    if (!t.empty() && t.front() == '-') {
        *why = "position " + Quote(t) + " is negative";
        return false;
    }
    std::uint64_t whole = 0;
    std::uint64_t fraction = 0;
    int digits = 0;
    int decimals = 0;
    bool point = false;
    bool tooBig = false;
    std::size_t i = 0;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') {
            break;
        }
        ++digits;
        if (!point) {
            whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
            // Once past 655 the whole part is pinned at 656, so a long run of digits cannot
            // overflow; tooBig remembers that the position is out of range.
            tooBig = tooBig || whole > 655;
            if (tooBig) {
                whole = 656;
            }
        } else if (++decimals <= 2) {
            // Digits from the third decimal on must be zero, so "2.500" is accepted and "2.505" is
            // not.
            fraction = fraction * 10 + static_cast<std::uint64_t>(c - '0');
        } else if (c != '0') {
            *why = "position " + Quote(t) + " has more than two decimals";
            return false;
        }
    }
    if (t.empty() || i != t.size() || digits == 0) {
        *why = "position " + Quote(t) + " is not a decimal number like 2.5";
        return false;
    }
    if (decimals == 1) {
        fraction *= 10;
    }
    const std::uint64_t value = whole * 100 + fraction;
    // 655.35 gives 65535, the largest value that fits. 655.36 passes the test on the whole part
    // and is caught here by its value.
    if (tooBig || value > kMaxU16) {
        *why = "position " + std::string(t) + " is above 655.35";
        return false;
    }
    *hundredths = static_cast<std::uint16_t>(value);
    return true;
}

// The line is kept with the point because some faults, such as a Kv that does not fit the format,
// show only after the whole text has been read.
struct PointIn {
    std::uint16_t position;
    KvText kv;
    int line;
};

struct SizeIn {
    std::string name;
    std::string shown;  // "TA STAD DN15", for messages
    int kvFormat = -1;  // as the column gives it; -1 to infer
    // The line of the size's first point, named when a later line disagrees about the format.
    int formatLine = 0;
    std::string values;
    int valuesLine = 0;
    std::vector<PointIn> points;
    // Empty until a point gives a source; from then on it holds one entry per point, with empty
    // ones for points without a source.
    std::vector<std::string> sources;
    bool anySource = false;
};

struct TypeIn {
    std::string name;
    int line = 0;  // where it first appears
    std::string shortName;
    // 0 until the type's first point has settled shortName, which is how ReadPoint knows whether
    // to set it or to compare with it.
    int shortNameLine = 0;
    std::vector<SizeIn> sizes;
    // Maps the encoded name to a position in sizes; an index stays right when the vector grows,
    // where a pointer would not.
    std::unordered_map<std::string, int> sizeIndex;
};

struct ManufacturerIn {
    std::string name;
    int line = 0;  // where it first appears
    std::vector<TypeIn> types;
    // Kept per manufacturer, so two manufacturers may each have a type of the same name.
    std::unordered_map<std::string, int> typeIndex;
    std::unordered_map<std::string, int> foldedTypeIndex;  // by FoldCase(name)
};

// A second name that differs from one before only in letter case: which of the two a project
// or a command line means could not be told.
std::string CaseClash(const char* what, const std::string& name, const std::string& earlier,
                      int line, NameKind kind) {
    // The names are stored in their encoded form and have to be decoded before they can appear in
    // a message.
    std::string text = what;
    text += " \"" + DecodeName(name.c_str(), kind);
    text += "\" differs from \"" + DecodeName(earlier.c_str(), kind);
    text += "\" on line " + std::to_string(line);
    text += " only in letter case, which makes them ambiguous";
    return text;
}

}  // namespace

bool IsFreeText(std::string_view text) {
    return fw::IsCleanText(text, fw::Controls::kLayout);
}

namespace {

// Good for one Run: it uses up the records and moves the collected values out. The header must be
// read before any point, as ReadPoint finds its fields through m_column.
class CsvReader {
  public:
    CsvReader(std::string_view text, const std::string& name)
        : m_records(text, kColumnCount, kMaxFieldBytes), m_name(name) {}

    std::unique_ptr<OwnedCatalogue> Run(std::string* error);

  private:
    // Returns false so that a check can report and leave in one statement. Callers stop at the
    // first false, so the message kept is that of the first fault.
    bool Fail(int line, const std::string& what) {
        m_error = m_name + ":" + std::to_string(line) + ": " + OneLine(what);
        return false;
    }
    bool ReadHeader();
    bool ReadPoint(int line);
    bool Resolve(SizeIn& size, SizeData* out);

    RecordReader m_records;
    std::string m_name;
    std::string m_error;
    std::vector<std::string> m_fields;
    // For each column its place among the fields of a line, or -1 when the header does not name
    // it.
    int m_column[kColumnCount];
    std::size_t m_nColumns = 0;
    int m_headerLine = 0;
    std::vector<ManufacturerIn> m_makers;
    std::unordered_map<std::string, int> m_makerIndex;
    std::unordered_map<std::string, int> m_foldedMakerIndex;  // by FoldCase(name)
    // The size of the line before, so that a size's lines are known to be together.
    int m_prev[3] = {-1, -1, -1};
    std::size_t m_nSizes = 0;
    // The size of the previous line, which the next line usually continues.
    std::string m_lastKey[3];
    int m_last[3] = {-1, -1, -1};
    std::size_t m_nPoints = 0;
};

// The header may name its columns in any order, and the optional ones may be absent; names must
// match in letter case.
bool CsvReader::ReadHeader() {
    std::string why;
    if (!m_records.Next(m_fields, &m_headerLine, &why)) {
        // Next returns false both at the end of the text and on a malformed record; an empty why
        // means the text simply ended.
        return Fail(m_headerLine, why.empty() ? "no header line" : why);
    }
    for (int& c : m_column) {
        c = -1;
    }
    m_nColumns = m_fields.size();
    // Until now up to ten fields were allowed, one for each known column; from here on the limit
    // is what this header has.
    m_records.SetMaxFields(m_nColumns, true);
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        const std::string_view name = Trim(m_fields[i]);
        int found = -1;
        for (int c = 0; c < kColumnCount; ++c) {
            if (name == kColumnNames[c]) {
                found = c;
            }
        }
        if (found < 0) {
            std::string known;
            for (const char* k : kColumnNames) {
                known += (known.empty() ? "" : ", ") + std::string(k);
            }
            return Fail(m_headerLine,
                        "unknown column " + Quote(name) + " (columns: " + known + ")");
        }
        // Each known column can be taken once, and unknown names are refused, so every field of a
        // line has exactly one meaning.
        if (m_column[found] >= 0) {
            return Fail(m_headerLine, "column " + Quote(name) + " appears twice");
        }
        m_column[found] = static_cast<int>(i);
    }
    for (int c = 0; c < kRequiredColumns; ++c) {
        if (m_column[c] < 0) {
            return Fail(m_headerLine,
                        "the header lacks the required column " + Quote(kColumnNames[c]));
        }
    }
    return true;
}

// Adds one line to the tree. It finds or creates the manufacturer, type and size, checks what the
// line says about the type and the size against earlier lines, and appends the point last, when
// nothing can fail any more.
bool CsvReader::ReadPoint(int line) {
    if (m_fields.size() != m_nColumns) {
        return Fail(line, std::to_string(m_fields.size()) + " fields, but the header has " +
                              std::to_string(m_nColumns));
    }
    const auto field = [&](int column) -> const std::string& {
        // The lambda returns a reference, so the empty text for an absent column has to outlive
        // the call.
        static const std::string kEmpty;
        return m_column[column] < 0 ? kEmpty : m_fields[static_cast<std::size_t>(m_column[column])];
    };
    std::string why;
    std::string name;

    // Manufacturer, type and size, looked up only where they differ from the line before.
    const std::string* keys[3] = {&field(kManufacturer), &field(kType), &field(kSize)};
    int level = 0;
    // Stops at the first name that differs, and the loop below redoes that level and all beneath
    // it: a size "15" under a new type is another size although its text is the same. The test for
    // -1 matters on the first line, where an empty field would equal the still empty key.
    while (level < 3 && m_last[level] >= 0 && *keys[level] == m_lastKey[level]) {
        ++level;
    }
    bool newSize = false;
    for (; level < 3; ++level) {
        m_lastKey[level] = *keys[level];
        if (level == 0) {
            if (!EncodeName(*keys[0], NameKind::Manufacturer, &name, &why)) {
                return Fail(line, why);
            }
            // The index offered is where a new manufacturer would go; if the name is already
            // known, emplace leaves the old entry and it points to that one.
            auto [it, added] = m_makerIndex.emplace(name, static_cast<int>(m_makers.size()));
            if (added) {
                // With 255 already stored, this one would be the 256th.
                if (m_makers.size() == kMaxCount) {
                    return Fail(line, "more than 255 manufacturers");
                }
                // An exact repeat never gets here, as the name was then found above. A folded name
                // that is already taken therefore means a different spelling of the same letters.
                const auto [folded, fresh] =
                    m_foldedMakerIndex.emplace(FoldCase(name), static_cast<int>(m_makers.size()));
                if (!fresh) {
                    const ManufacturerIn& earlier =
                        m_makers[static_cast<std::size_t>(folded->second)];
                    return Fail(line, CaseClash("manufacturer", name, earlier.name, earlier.line,
                                                NameKind::Manufacturer));
                }
                ManufacturerIn& maker = m_makers.emplace_back();
                maker.name = name;
                maker.line = line;
            }
            m_last[0] = it->second;
        } else if (level == 1) {
            if (!EncodeName(*keys[1], NameKind::Type, &name, &why)) {
                return Fail(line, why);
            }
            ManufacturerIn& maker = m_makers[static_cast<std::size_t>(m_last[0])];
            auto [it, added] = maker.typeIndex.emplace(name, static_cast<int>(maker.types.size()));
            if (added) {
                if (maker.types.size() == kMaxCount) {
                    return Fail(line, "more than 255 types of " + *keys[0]);
                }
                const auto [folded, fresh] = maker.foldedTypeIndex.emplace(
                    FoldCase(name), static_cast<int>(maker.types.size()));
                if (!fresh) {
                    const TypeIn& earlier = maker.types[static_cast<std::size_t>(folded->second)];
                    return Fail(
                        line, CaseClash("type", name, earlier.name, earlier.line, NameKind::Type));
                }
                TypeIn& type = maker.types.emplace_back();
                type.name = name;
                type.line = line;
            }
            m_last[1] = it->second;
        } else {
            // The text of shown supplies "DN" itself, so the size is added without it, while
            // EncodeName gets the field as written.
            const std::string_view sizeText = SizeNameWithoutDn(*keys[2]);
            if (!EncodeName(*keys[2], NameKind::Size, &name, &why)) {
                return Fail(line, why);
            }
            TypeIn& type = m_makers[static_cast<std::size_t>(m_last[0])]
                               .types[static_cast<std::size_t>(m_last[1])];
            auto [it, added] = type.sizeIndex.emplace(name, static_cast<int>(type.sizes.size()));
            if (added) {
                if (type.sizes.size() == kMaxCount) {
                    return Fail(line, "more than 255 sizes of " + *keys[0] + " " + *keys[1]);
                }
                // The packed file holds no more, so a larger catalogue is refused as it comes.
                if (m_nSizes == static_cast<std::size_t>(kMaxPackedSizes)) {
                    return Fail(line, "more than " + std::to_string(kMaxPackedSizes) +
                                          " sizes, which a packed catalogue file cannot hold");
                }
                ++m_nSizes;
                // Exempts the size's first line from the test below, which looks for a size that
                // is taken up again.
                newSize = true;
                SizeIn& size = type.sizes.emplace_back();
                size.name = name;
                size.shown = *keys[0] + " " + *keys[1] + " DN";
                size.shown += sizeText;
            }
            m_last[2] = it->second;
        }
    }
    // These references are taken after all three levels are settled, since adding an element can
    // move the others of its vector.
    TypeIn& type =
        m_makers[static_cast<std::size_t>(m_last[0])].types[static_cast<std::size_t>(m_last[1])];
    SizeIn& size = type.sizes[static_cast<std::size_t>(m_last[2])];
    const bool sameAsBefore =
        m_last[0] == m_prev[0] && m_last[1] == m_prev[1] && m_last[2] == m_prev[2];
    // For lines of DN15, DN20 and DN15 again, the third is neither new nor equal to the line
    // before, so it is refused. points.back() exists because a size whose first line failed would
    // have ended the read.
    if (!newSize && !sameAsBefore) {
        return Fail(line, size.shown + " continues here, but its lines before end on line " +
                              std::to_string(size.points.back().line) +
                              " and other sizes come between (a size's lines go together)");
    }
    std::copy(std::begin(m_last), std::end(m_last), std::begin(m_prev));

    // The short name belongs to the type: every line that gives one gives the same.
    const std::string& shortField = field(kShortName);
    // An empty cell stands for the type's long name and is compared as such: after a first line
    // with another short name, a line that leaves the cell empty is a mismatch.
    std::string shortName = type.name;
    if (!shortField.empty()) {
        if (!EncodeName(shortField, NameKind::ShortName, &shortName, &why)) {
            return Fail(line, why);
        }
    }
    if (type.shortNameLine == 0) {
        type.shortName = shortName;
        type.shortNameLine = line;
    } else if (shortName != type.shortName) {
        return Fail(
            line, "short name " + Quote(DecodeName(shortName.c_str(), NameKind::ShortName)) +
                      " differs from " +
                      Quote(DecodeName(type.shortName.c_str(), NameKind::ShortName)) + " on line " +
                      std::to_string(type.shortNameLine) + " of the same type");
    }

    PointIn point{};
    point.line = line;
    if (!ParsePosition(field(kPosition), &point.position, &why) ||
        !ParseKv(field(kKv), &point.kv, &why)) {
        return Fail(line, why);
    }

    // -1 stands for an empty cell, which leaves the choice of format to Resolve.
    int format = -1;
    const std::string_view formatText = Trim(field(kKvFormat));
    if (!formatText.empty()) {
        if (formatText.size() != 1 || formatText[0] < '0' || formatText[0] > '4') {
            return Fail(line, "kv_format " + Quote(formatText) + " is not 0, 1, 2, 3 or 4");
        }
        format = formatText[0] - '0';
    }
    const std::string_view values = Trim(field(kValues));
    core::ValuesKind kind{};
    // Only the verdict is used here; the size keeps the word itself, so that it can go into the
    // notes as written.
    if (!values.empty() && !core::ValuesFromName(std::string(values).c_str(), &kind)) {
        return Fail(line, "values " + Quote(values) +
                              " is not \"illustrative\", \"given\", \"published\" or \"own\"");
    }
    const std::string& source = field(kSource);
    if (!IsFreeText(source)) {
        return Fail(line, "source is not valid UTF-8 text");
    }
    // The shares text is checked but not stored with the point or the size.
    if (!IsFreeText(field(kShares))) {
        return Fail(line, "shares is not valid UTF-8 text");
    }

    // The first point settles format and values for the whole size. Later lines must repeat them,
    // and an empty cell counts as a value of its own: after kv_format 3, an empty one is a
    // mismatch.
    if (size.points.empty()) {
        size.kvFormat = format;
        size.formatLine = line;
        size.values = std::string(values);
        size.valuesLine = line;
    } else {
        const PointIn& last = size.points.back();
        if (format != size.kvFormat) {
            return Fail(
                line, "kv_format " + (format < 0 ? "is empty" : std::to_string(format)) + ", but " +
                          (size.kvFormat < 0 ? "empty" : std::to_string(size.kvFormat)) +
                          " on line " + std::to_string(size.formatLine) + " of " + size.shown);
        }
        if (values != size.values) {
            return Fail(line, "values " + Quote(values) + ", but " + Quote(size.values) +
                                  " on line " + std::to_string(size.valuesLine) + " of " +
                                  size.shown);
        }
        // Comparing with the last point is enough because the earlier ones already ascend. A
        // position equal to an older one, as in 1, 2, 1, is reported as out of order and not as a
        // repeat.
        if (point.position == last.position) {
            return Fail(line, "position " + core::FormatHundredths(point.position) + " of " +
                                  size.shown + " appears twice (first on line " +
                                  std::to_string(last.line) + ")");
        }
        if (point.position < last.position) {
            return Fail(line, "position " + core::FormatHundredths(point.position) + " of " +
                                  size.shown + " is below the one before it, " +
                                  core::FormatHundredths(last.position) + " on line " +
                                  std::to_string(last.line) + " (positions ascend within a size)");
        }
        if (size.points.size() == kMaxCount) {
            return Fail(line, "more than 255 points in " + size.shown);
        }
    }
    size.points.push_back(std::move(point));
    // When the third point is the first with a source, points already holds 3 entries, so two
    // empty sources are put in before this one is added. That keeps entry i of sources in step
    // with point i.
    if (!source.empty() && !size.anySource) {
        size.anySource = true;
        size.sources.resize(size.points.size() - 1);
    }
    if (size.anySource) {
        size.sources.push_back(source);
    }
    ++m_nPoints;
    return true;
}

// Chooses the format where none was given, converts the points and hands the result to out. It
// moves the name and the notes out of size, so it is called once per size.
bool CsvReader::Resolve(SizeIn& size, SizeData* out) {
    int format = size.kvFormat;
    if (format < 0) {
        // The decimals written decide, so "1.20" keeps two decimals in the table.
        int decimals = 0;
        // The longest fraction in the size counts for all its points: "1.2" and "1.25" give 2
        // decimals, hence format 3 with 120 and 125 stored.
        for (const PointIn& p : size.points) {
            decimals = std::max(decimals, p.kv.decimals);
        }
        format = 0;
        // Format 0, floats, remains when a point has more than 3 decimals or a stored value would
        // pass 65535. "70.000" is such a case: at 3 decimals it would need 70000.
        if (decimals <= 3) {
            std::uint16_t stored = 0;
            bool fits = true;
            for (const PointIn& p : size.points) {
                // stored is only scratch space here; this pass asks whether every point fits
                // before any is written to out.
                fits = fits && Scale(p.kv, decimals, &stored);
            }
            if (fits) {
                format = decimals + 1;
            }
        }
    }
    out->kvFormat = format;
    for (const PointIn& p : size.points) {
        out->positions.push_back(p.position);
        if (format == 0) {
            if (!p.kv.fitsFloat) {
                return Fail(p.line, "Kv " + p.kv.text + " of " + size.shown +
                                        " is too large for a 32-bit float");
            }
            out->kvFloat.push_back(p.kv.value);
            continue;
        }
        std::uint16_t stored = 0;
        // Cannot fail for an inferred format, which was tried on each point above. A format given
        // in the file can be too narrow: "1.25" in format 2 would need a second decimal.
        if (!Scale(p.kv, format - 1, &stored)) {
            // Indexed by format: 65535 with the point moved by format - 1 places. The first entry
            // is a filler, since format 0 has left the loop body before this.
            static const char* const kLargest[] = {"", "65535", "6553.5", "655.35", "65.535"};
            return Fail(p.line, "Kv " + p.kv.text + " of " + size.shown +
                                    " is not exactly representable in kv_format " +
                                    std::to_string(format) + " (" + std::to_string(format - 1) +
                                    " decimals, at most " + kLargest[format] + ")");
        }
        out->kvStored.push_back(stored);
    }
    out->name = std::move(size.name);
    out->notes.values = std::move(size.values);
    out->notes.sources = std::move(size.sources);
    return true;
}

std::unique_ptr<OwnedCatalogue> CsvReader::Run(std::string* error) {
    int line = 0;
    std::string why;
    bool ok = ReadHeader();
    while (ok && m_records.Next(m_fields, &line, &why)) {
        ok = ReadPoint(line);
    }
    // The loop also ends when a record is malformed, and then why says what is wrong. If ReadPoint
    // failed, ok is already false and its message stays.
    if (ok && !why.empty()) {
        ok = Fail(line, why);
    }
    // Manufacturers, types and sizes come into being only along with a point, so one point or more
    // means that no level of the tree is empty, as Build requires.
    if (ok && m_nPoints == 0) {
        ok = Fail(m_headerLine, "no table points follow the header");
    }
    CatalogueData data;
    data.reserve(m_makers.size());
    // Names are moved out of the tree before the sizes are resolved; messages from Resolve are not
    // affected, since they use the text kept in shown.
    for (std::size_t m = 0; ok && m < m_makers.size(); ++m) {
        ManufacturerData& md = data.emplace_back();
        md.name = std::move(m_makers[m].name);
        md.types.reserve(m_makers[m].types.size());
        for (std::size_t t = 0; ok && t < m_makers[m].types.size(); ++t) {
            TypeIn& type = m_makers[m].types[t];
            TypeData& td = md.types.emplace_back();
            td.name = std::move(type.name);
            td.shortName = std::move(type.shortName);
            td.sizes.reserve(type.sizes.size());
            for (std::size_t s = 0; ok && s < type.sizes.size(); ++s) {
                // On failure the entry just added is incomplete, but the whole of data is then
                // dropped.
                ok = Resolve(type.sizes[s], &td.sizes.emplace_back());
            }
        }
    }
    if (!ok) {
        *error = m_error;
        return nullptr;
    }
    return OwnedCatalogue::Build(std::move(data));
}

// Writes the integer with its point put back: 1205 with 2 decimals is 12 and a remainder of 5,
// which is padded to "05" and gives "12.05".
void AppendKv(std::string& out, const core::ValveSize& size, int i) {
    if (size.kvFormat == 0) {
        out += core::FormatShortest(core::KvFloat(&size)[i]);
        return;
    }
    const unsigned stored = core::KvU16(&size)[i];
    const int decimals = size.kvFormat - 1;
    const unsigned divisor = static_cast<unsigned>(core::KvDivisor[size.kvFormat]);
    out += std::to_string(stored / divisor);
    if (decimals > 0) {
        std::string fraction = std::to_string(stored % divisor);
        out += '.';
        // The remainder is smaller than the divisor and so has at most decimals digits; otherwise
        // this unsigned subtraction would wrap around.
        out.append(static_cast<std::size_t>(decimals) - fraction.size(), '0');
        out += fraction;
    }
}

}  // namespace

std::unique_ptr<OwnedCatalogue> ReadValveCsv(std::string_view text, const std::string& name,
                                             std::string* error) {
    return CsvReader(text, name).Run(error);
}

// notes may be null, which leaves the source cells empty. Rows follow the tree, manufacturer by
// manufacturer, so that the reader meets each size in one run of lines.
std::string WriteValveCsv(const core::Catalogue& catalogue, const OwnedCatalogue* notes) {
    std::string out = "manufacturer,type,short_name,size,position,kv,kv_format,values,source\n";
    for (int m = 0; m < catalogue.count; ++m) {
        const core::Manufacturer& maker = catalogue.manufacturers[m];
        // The name fields are quoted once per manufacturer, type and size and then reused as a
        // prefix, rather than encoded again for every point.
        std::string makerName;
        AppendCsvField(makerName, DecodeName(maker.name, NameKind::Manufacturer),
                       CsvQuoting::kReadBack);
        for (int t = 0; t < *maker.typeCount; ++t) {
            const core::ValveType& type = maker.types[t];
            std::string typePart = makerName + ",";
            AppendCsvField(typePart, DecodeName(type.name, NameKind::Type), CsvQuoting::kReadBack);
            typePart += ',';
            AppendCsvField(typePart, DecodeName(type.shortName, NameKind::ShortName),
                           CsvQuoting::kReadBack);
            typePart += ',';
            for (int s = 0; s < type.sizeCount; ++s) {
                const core::ValveSize& size = type.sizes[s];
                const SizeNotes* n = notes != nullptr ? notes->Notes(m, t, s) : nullptr;
                // The word comes from the provenance and not from the raw note, so a size read
                // with an empty values cell is written out as own data.
                const char* values =
                    core::ValuesName(ProvenanceOf(catalogue, notes, m, t, s).values);
                std::string sizePart = typePart;
                AppendCsvField(sizePart, DecodeName(size.name, NameKind::Size),
                               CsvQuoting::kReadBack);
                sizePart += ',';
                // The format is written out so that reading back does not have to infer it: a
                // float size with a Kv of 1.5 would otherwise return as format 2.
                std::string format(1, ',');
                format += std::to_string(size.kvFormat);
                format += ',';
                for (int i = 0; i < size.pointCount; ++i) {
                    out += sizePart;
                    out += core::FormatHundredths(size.positions[i]);
                    out += ',';
                    AppendKv(out, size, i);
                    out += format;
                    out += values;
                    out += ',';
                    // sources is empty for a size without any, and the cell then stays empty.
                    if (n != nullptr && static_cast<std::size_t>(i) < n->sources.size()) {
                        AppendCsvField(out, n->sources[static_cast<std::size_t>(i)],
                                       CsvQuoting::kReadBack);
                    }
                    out += '\n';
                }
            }
        }
    }
    return out;
}

}  // namespace doc
