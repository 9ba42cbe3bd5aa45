/*
 * Walks JSON text with a single cursor and checks the syntax as it goes. The reading methods start
 * at the cursor and leave it just past what they consumed; on a fault they store a sentence
 * through Fail and return false, which the callers pass up. Peek comes before reading a value,
 * because it skips the blanks and tells which method fits. CheckDocument drives the walk over a
 * whole text through the recursive Skip, and the two share the value limit, the container counts
 * and the item counter as members.
 */
#include "document/json_scanner.h"

#include <utility>

#include "framework/cp1252.h"

namespace doc {
namespace {

// Bytes a string may hold as they are: not the quote, the backslash or a control character.
struct PlainBytes {
    bool plain[256] = {};
    constexpr PlainBytes() {
        // Starting at 0x20 leaves the control characters false. Bytes from 0x80 up are plain, so
        // UTF-8 sequences pass through without being checked.
        for (int c = 0x20; c < 256; ++c) {
            plain[c] = c != '"' && c != '\\';
        }
    }
};
constexpr PlainBytes kPlain;

}  // namespace

JsonScanner::JsonScanner(std::string_view text) : m_text(text) {
    // substr shortens itself to the text, so one of fewer than three bytes simply does not match.
    if (m_text.substr(0, 3) == "\xEF\xBB\xBF") {
        m_pos = 3;
    }
}

// Returns false so that a caller can report and leave in one statement. A later call replaces the
// earlier sentence.
bool JsonScanner::Fail(std::string what) {
    m_error = std::move(what);
    return false;
}

// Counting lines here is enough for the whole scan, because a raw newline inside a string is
// refused. CR LF counts once, as only the "\n" is counted.
void JsonScanner::Space() {
    while (m_pos < m_text.size()) {
        const char c = m_text[m_pos];
        if (c == '\n') {
            ++m_line;
        } else if (c != ' ' && c != '\t' && c != '\r') {
            return;
        }
        ++m_pos;
    }
}

JsonKind JsonScanner::Peek() {
    Space();
    if (m_pos >= m_text.size()) {
        // At the end of the text there is no digit to find, so reading the promised Number fails.
        return JsonKind::Number;
    }
    switch (m_text[m_pos]) {
        case '{':
            return JsonKind::Object;
        case '[':
            return JsonKind::Array;
        case '"':
            return JsonKind::String;
        // The first letter alone decides; Literal compares the whole word later.
        case 't':
        case 'f':
            return JsonKind::Bool;
        case 'n':
            return JsonKind::Null;
        default:
            return JsonKind::Number;
    }
}

bool JsonScanner::Enter() {
    // Does not look at the character: Peek must already have told an object or array here.
    ++m_pos;
    return true;
}

// After a comma *more is true without a look at what follows. In "[1,]" the fault therefore shows
// when the value is read: Peek tells Number at the "]", and Number finds no digit.
bool JsonScanner::NextItem(bool first, bool* more) {
    Space();
    if (first) {
        if (m_pos < m_text.size() && m_text[m_pos] == ']') {
            ++m_pos;
            *more = false;
            return true;
        }
        *more = true;
        return true;
    }
    if (m_pos < m_text.size() && m_text[m_pos] == ',') {
        ++m_pos;
        *more = true;
        return true;
    }
    if (m_pos < m_text.size() && m_text[m_pos] == ']') {
        ++m_pos;
        *more = false;
        return true;
    }
    return Fail("expected \",\" or \"]\" in an array");
}

bool JsonScanner::NextMember(bool first, bool* more, std::string* name) {
    Space();
    if (first) {
        if (m_pos < m_text.size() && m_text[m_pos] == '}') {
            ++m_pos;
            *more = false;
            return true;
        }
    } else if (m_pos < m_text.size() && m_text[m_pos] == ',') {
        ++m_pos;
        Space();
    } else if (m_pos < m_text.size() && m_text[m_pos] == '}') {
        ++m_pos;
        *more = false;
        return true;
    } else {
        return Fail("expected \",\" or \"}\" in an object");
    }
    *more = true;
    // This also refuses a comma before the closing brace, as in {"a":1,}.
    if (m_pos >= m_text.size() || m_text[m_pos] != '"') {
        return Fail("expected a member name in quotes");
    }
    // String appends, so the previous member's name has to go first.
    name->clear();
    if (!String(name)) {
        return false;
    }
    Space();
    if (m_pos >= m_text.size() || m_text[m_pos] != ':') {
        return Fail("expected \":\" after a member name");
    }
    ++m_pos;
    return true;
}

// Moves only on a match. What follows the word is not looked at: in "truex" the "x" is refused by
// the next separator check or by Finish.
bool JsonScanner::Literal(std::string_view word) {
    if (m_text.substr(m_pos, word.size()) != word) {
        return Fail("unexpected character in JSON");
    }
    m_pos += word.size();
    return true;
}

// The digits are a view into the scanned text and last only as long as it does. A leading "+" is
// not accepted.
bool JsonScanner::Number(std::string_view* digits) {
    const std::size_t start = m_pos;
    const auto run = [&] {
        const std::size_t from = m_pos;
        while (m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9') {
            ++m_pos;
        }
        return m_pos > from;
    };
    if (m_pos < m_text.size() && m_text[m_pos] == '-') {
        ++m_pos;
    }
    const std::size_t intStart = m_pos;
    if (!run()) {
        return Fail("unexpected character in JSON");
    }
    // intStart lies after the sign, so "0", "-0" and "0.5" pass, while "01" and "-01" do not.
    if (m_text[intStart] == '0' && m_pos - intStart > 1) {
        return Fail("a JSON number has a leading zero");
    }
    if (m_pos < m_text.size() && m_text[m_pos] == '.') {
        ++m_pos;
        if (!run()) {
            return Fail("a JSON number lacks digits after its point");
        }
    }
    if (m_pos < m_text.size() && (m_text[m_pos] == 'e' || m_text[m_pos] == 'E')) {
        ++m_pos;
        if (m_pos < m_text.size() && (m_text[m_pos] == '+' || m_text[m_pos] == '-')) {
            ++m_pos;
        }
        if (!run()) {
            return Fail("a JSON number lacks digits in its exponent");
        }
    }
    *digits = m_text.substr(start, m_pos - start);
    return true;
}

bool JsonScanner::Hex4(unsigned* value) {
    // Checked once for all four digits, so the loop can read without testing for the end.
    if (m_pos + 4 > m_text.size()) {
        return Fail("a \\u escape needs four hex digits");
    }
    unsigned v = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = m_text[m_pos++];
        // Each digit moves the earlier ones up four bits: "00e9" gives 0, 0, 0xE, 0xE9.
        v <<= 4;
        if (c >= '0' && c <= '9') {
            v |= static_cast<unsigned>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            v |= static_cast<unsigned>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            v |= static_cast<unsigned>(c - 'A' + 10);
        } else {
            return Fail("a \\u escape needs four hex digits");
        }
    }
    *value = v;
    return true;
}

// Starts on the opening quote and ends past the closing one. With out null the string is only
// checked; otherwise the decoded bytes are appended, and after a fault out may hold part of the
// string.
bool JsonScanner::String(std::string* out) {
    ++m_pos;
    for (;;) {
        // Plain bytes are taken as one run: most strings hold no escape at all.
        const std::size_t from = m_pos;
        const std::size_t size = m_text.size();
        const char* text = m_text.data();
        while (m_pos < size && kPlain.plain[static_cast<unsigned char>(text[m_pos])]) {
            ++m_pos;
        }
        if (out != nullptr) {
            out->append(m_text.data() + from, m_pos - from);
        }
        if (m_pos >= m_text.size()) {
            return Fail("a JSON string is not closed");
        }
        const auto c = static_cast<unsigned char>(m_text[m_pos]);
        if (c == '"') {
            ++m_pos;
            return true;
        }
        // A run stops at a quote, a control character or a backslash; past this test only the
        // backslash is left.
        if (c < 0x20) {
            return Fail("a JSON string holds a raw control character");
        }
        if (++m_pos >= m_text.size()) {
            return Fail("a JSON string is not closed");
        }
        const char e = m_text[m_pos++];
        char plain = 0;
        switch (e) {
            case '"':
            case '\\':
            case '/':
                plain = e;
                break;
            case 'b':
                plain = '\b';
                break;
            case 'f':
                plain = '\f';
                break;
            case 'n':
                plain = '\n';
                break;
            case 'r':
                plain = '\r';
                break;
            case 't':
                plain = '\t';
                break;
            case 'u': {
                unsigned v = 0;
                if (!Hex4(&v)) {
                    return false;
                }
                if (v >= 0xD800 && v <= 0xDBFF) {
                    unsigned low = 0;
                    if (m_text.substr(m_pos, 2) != "\\u" || (m_pos += 2, !Hex4(&low)) ||
                        low < 0xDC00 || low > 0xDFFF) {
                        return Fail("a \\u escape holds half a surrogate pair");
                    }
                    v = 0x10000 + ((v - 0xD800) << 10) + (low - 0xDC00);
                } else if (v >= 0xDC00 && v <= 0xDFFF) {
                    return Fail("a \\u escape holds half a surrogate pair");
                }
                if (out != nullptr) {
                    fw::AppendUtf8(*out, v);
                }
                // Goes straight to the next run; falling out of the switch would append the zero
                // still in plain.
                continue;
            }
            default:
                return Fail("a JSON string has an unknown escape");
        }
        if (out != nullptr) {
            out->push_back(plain);
        }
    }
}

bool JsonScanner::Counted() {
    // Exactly m_maxValues values pass and the next one is refused. Outside CheckDocument the limit
    // is the largest size_t, which no count exceeds.
    if (++m_values > m_maxValues) {
        return Fail("the JSON holds more than " + std::to_string(m_maxValues) +
                    " values, more than a file of this size may hold");
    }
    return true;
}

bool JsonScanner::Skip(int depth) {
    const JsonKind kind = Peek();
    // The outermost value has depth 0, so depth 16 is still accepted and 17 refused. Peek has run
    // by now, so the line reported is that of the value.
    if (depth > kMaxJsonDepth) {
        return Fail("JSON nested too deeply");
    }
    if (m_pos >= m_text.size()) {
        return Fail("the JSON ends where a value should follow");
    }
    if (!Counted()) {
        return false;
    }
    // CheckDocument skips a top member's value at depth 1, so its direct children arrive at depth
    // 2. For {"a":[1,[2,3]]} this counts 2; the inner 2 and 3 are at depth 3.
    if (depth == 2) {
        ++m_topItems;
    }
    bool more = false;
    // An index rather than a pointer, because nested containers append to the same vector and may
    // move its storage. The slot is added before the children are walked, which gives the opening
    // order.
    const std::size_t slot = m_counts != nullptr ? m_counts->size() : 0;
    if (m_counts != nullptr && (kind == JsonKind::Object || kind == JsonKind::Array)) {
        m_counts->push_back(0);
    }
    switch (kind) {
        case JsonKind::Object:
        case JsonKind::Array: {
            Enter();
            std::string name;
            for (bool first = true;; first = false) {
                const bool next = kind == JsonKind::Object ? NextMember(first, &more, &name)
                                                           : NextItem(first, &more);
                if (!next) {
                    return false;
                }
                if (!more) {
                    return true;
                }
                if (m_counts != nullptr) {
                    ++(*m_counts)[slot];
                }
                if (!Skip(depth + 1)) {
                    return false;
                }
            }
        }
        case JsonKind::String:
            return String(nullptr);
        case JsonKind::Bool:
            return Literal(m_text[m_pos] == 't' ? "true" : "false");
        case JsonKind::Null:
            return Literal("null");
        case JsonKind::Number: {
            std::string_view digits;
            return Number(&digits);
        }
    }
    return false;
}

bool JsonScanner::Finish() {
    Space();
    return m_pos == m_text.size() || Fail("text after the end of the JSON value");
}

// Expects a scanner still at the start of its text and an empty top, since members are appended
// and entries already there count towards maxTopMembers.
bool JsonScanner::CheckDocument(std::size_t maxValues, std::size_t maxTopMembers,
                                std::vector<JsonTopMember>* top, std::size_t* values,
                                std::vector<std::uint32_t>* counts) {
    m_values = 0;
    m_maxValues = maxValues;
    m_counts = counts;
    bool ok = true;
    if (top != nullptr && Peek() == JsonKind::Object && m_pos < m_text.size()) {
        // The outermost object does not pass through Skip on this path, so it is counted here.
        ok = Counted();
        Enter();
        bool more = false;
        std::string name;
        for (bool first = true; ok; first = false) {
            if (!NextMember(first, &more, &name)) {
                ok = false;
                break;
            }
            if (!more) {
                break;
            }
            if (top->size() >= maxTopMembers) {
                ok = Fail("the outermost object has more than " + std::to_string(maxTopMembers) +
                          " members");
                break;
            }
            // Moves past the blanks after the colon, so that the offset and line stored are the
            // value's own and can be given to Seek.
            Peek();
            top->push_back({name, m_pos, m_line});
            m_topItems = 0;
            ok = Skip(1);
            top->back().items = m_topItems;
        }
    } else {
        ok = Skip(0);
    }
    // Reset on success and failure alike, so that a later Skip is not held to this limit and does
    // not append to a vector the caller may have dropped.
    m_maxValues = static_cast<std::size_t>(-1);
    m_counts = nullptr;
    *values = m_values;
    if (!ok) {
        return false;
    }
    return Finish();
}

}  // namespace doc
