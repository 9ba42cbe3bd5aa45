/*
 * Turns catalogue JSON into an OwnedCatalogue in two passes. Parser reads the text by recursive
 * descent into a tree of Nodes that remember their line and keep numbers as text. Mapper then
 * walks the tree from manufacturers through types to sizes, checks it and fills a CatalogueData.
 * Both stop at the first fault, store one message and hand false up the calls. Mapper works with
 * pointers into the tree, so the root must stay alive and unchanged until it is done.
 */
#include "document/valve_data_json.h"

#include <charconv>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "document/valve_names.h"
#include "framework/cp1252.h"

namespace doc {
namespace {

// Bounds both the length of an array and pointCount. The message in Mapper::Array spells the
// number out and has to change with it.
constexpr int kMaxCount = 255;
// The catalogue's shape is four levels deep; anything much deeper is not one, and a bound
// keeps hostile input from exhausting the stack.
constexpr int kMaxDepth = 16;

// Node and Member contain each other. A std::vector may be declared with an incomplete element
// type as long as that type is complete before the vector's members are used.
struct Member;

// The kind decides which field counts: text for strings and numbers, items for arrays, members for
// objects. A Bool keeps only its kind, not whether it was true or false.
struct Node {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    // The line on which the value begins, counted from 1, for Mapper's messages.
    int line = 0;
    std::string text;  // a string's UTF-8 value, a number's digits
    std::vector<Node> items;
    std::vector<Member> members;
};

// An object's member. A struct rather than a std::pair, whose traits would need Node complete
// while Node is still being defined (clang rejects that).
struct Member {
    std::string name;
    Node value;
};

// Good for one call of Document, since position, line and error carry on from where they stand. It
// keeps only a view, so the text must outlive it.
class Parser {
  public:
    explicit Parser(std::string_view text) : m_text(text) {
        // Skips a UTF-8 byte order mark, which is not part of the JSON. On a shorter text substr
        // gives what there is and the comparison fails.
        if (m_text.substr(0, 3) == "\xEF\xBB\xBF") {
            m_pos = 3;
        }
    }

    // Reads exactly one value; only white space may follow it.
    bool Document(Node* root) {
        if (!Value(root, 0)) {
            return false;
        }
        Space();
        return m_pos == m_text.size() || Fail("text after the end of the JSON value");
    }

    // Where reading stopped, which after a failed Document is the line of the fault.
    int Line() const { return m_line; }
    const std::string& Error() const { return m_error; }

  private:
    bool Fail(const std::string& what) {
        m_error = what;
        return false;
    }
    // Lines are counted nowhere else. That is enough because String refuses raw newlines, so each
    // one the parser passes lies between tokens. "\r\n" counts once, through its "\n".
    void Space() {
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
    // Compares only the word's own length: in "trueish" the rest "ish" is left for the caller,
    // which then misses its comma or bracket.
    bool Literal(const char* word) {
        const std::string_view w(word);
        if (m_text.substr(m_pos, w.size()) != w) {
            return Fail("unexpected character in JSON");
        }
        m_pos += w.size();
        return true;
    }
    // Reads one value at m_pos and leaves m_pos just behind it. After false the node may be half
    // filled.
    bool Value(Node* node, int depth) {
        Space();
        node->line = m_line;
        // The root has depth 0, so depths 0 to 16 pass. A number in positions sits at depth 7,
        // inside seven nested arrays and objects.
        if (depth > kMaxDepth) {
            return Fail("JSON nested too deeply");
        }
        if (m_pos >= m_text.size()) {
            return Fail("the JSON ends where a value should follow");
        }
        const char c = m_text[m_pos];
        if (c == '[') {
            node->kind = Node::Kind::Array;
            ++m_pos;
            Space();
            // The empty array needs its own test, as the loop expects a value after "[" and after
            // each comma. That also refuses "[1,]": Value meets "]" and finds no digit.
            if (m_pos < m_text.size() && m_text[m_pos] == ']') {
                ++m_pos;
                return true;
            }
            for (;;) {
                // The new element is filled in place. Its address holds during the call, because
                // items grows again only after Value has returned.
                if (!Value(&node->items.emplace_back(), depth + 1)) {
                    return false;
                }
                Space();
                if (m_pos < m_text.size() && m_text[m_pos] == ',') {
                    ++m_pos;
                    continue;
                }
                if (m_pos < m_text.size() && m_text[m_pos] == ']') {
                    ++m_pos;
                    return true;
                }
                return Fail("expected \",\" or \"]\" in an array");
            }
        }
        if (c == '{') {
            node->kind = Node::Kind::Object;
            ++m_pos;
            Space();
            if (m_pos < m_text.size() && m_text[m_pos] == '}') {
                ++m_pos;
                return true;
            }
            for (;;) {
                Space();
                // Repeated names are all kept here; Mapper::Members refuses them later, when it
                // knows which object it is reading.
                auto& member = node->members.emplace_back();
                if (m_pos >= m_text.size() || m_text[m_pos] != '"') {
                    return Fail("expected a member name in quotes");
                }
                if (!String(&member.name)) {
                    return false;
                }
                Space();
                if (m_pos >= m_text.size() || m_text[m_pos] != ':') {
                    return Fail("expected \":\" after a member name");
                }
                ++m_pos;
                if (!Value(&member.value, depth + 1)) {
                    return false;
                }
                Space();
                if (m_pos < m_text.size() && m_text[m_pos] == ',') {
                    ++m_pos;
                    continue;
                }
                if (m_pos < m_text.size() && m_text[m_pos] == '}') {
                    ++m_pos;
                    return true;
                }
                return Fail("expected \",\" or \"}\" in an object");
            }
        }
        if (c == '"') {
            node->kind = Node::Kind::String;
            return String(&node->text);
        }
        if (c == 't' || c == 'f') {
            node->kind = Node::Kind::Bool;
            return Literal(c == 't' ? "true" : "false");
        }
        if (c == 'n') {
            // The kind needs no setting, Null being the default.
            return Literal("null");
        }
        // Whatever is left is tried as a number, so a stray character fails in Number as
        // unexpected.
        node->kind = Node::Kind::Number;
        return Number(&node->text);
    }
    // Checks the grammar and copies the characters without converting them. Only Mapper knows
    // whether a whole number or a float is wanted, so ranges are judged there.
    bool Number(std::string* out) {
        const std::size_t start = m_pos;
        // Steps over a run of digits and tells whether there was at least one.
        const auto digits = [&] {
            const std::size_t from = m_pos;
            while (m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9') {
                ++m_pos;
            }
            return m_pos > from;
        };
        if (m_pos < m_text.size() && m_text[m_pos] == '-') {
            ++m_pos;
        }
        // Taken behind the minus sign, so that "-01" is caught as well as "01", while "0" and
        // "0.5" have a single digit before the point and pass.
        const std::size_t intStart = m_pos;
        if (!digits()) {
            return Fail("unexpected character in JSON");
        }
        if (m_text[intStart] == '0' && m_pos - intStart > 1) {
            return Fail("a JSON number has a leading zero");
        }
        if (m_pos < m_text.size() && m_text[m_pos] == '.') {
            ++m_pos;
            if (!digits()) {
                return Fail("a JSON number lacks digits after its point");
            }
        }
        if (m_pos < m_text.size() && (m_text[m_pos] == 'e' || m_text[m_pos] == 'E')) {
            ++m_pos;
            if (m_pos < m_text.size() && (m_text[m_pos] == '+' || m_text[m_pos] == '-')) {
                ++m_pos;
            }
            if (!digits()) {
                return Fail("a JSON number lacks digits in its exponent");
            }
        }
        out->assign(m_text.data() + start, m_pos - start);
        return true;
    }
    bool Hex4(unsigned* value) {
        if (m_pos + 4 > m_text.size()) {
            return Fail("a \\u escape needs four hex digits");
        }
        unsigned v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = m_text[m_pos++];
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
    // Expects m_pos on the opening quote, which the callers have checked, and appends to *out,
    // which must start empty. Bytes from 0x80 up are copied as they are; for names EncodeName
    // checks that they are valid UTF-8.
    bool String(std::string* out) {
        ++m_pos;
        for (;;) {
            if (m_pos >= m_text.size()) {
                return Fail("a JSON string is not closed");
            }
            const auto c = static_cast<unsigned char>(m_text[m_pos]);
            if (c == '"') {
                ++m_pos;
                return true;
            }
            if (c < 0x20) {
                return Fail("a JSON string holds a raw control character");
            }
            if (c != '\\') {
                out->push_back(static_cast<char>(c));
                ++m_pos;
                continue;
            }
            if (++m_pos >= m_text.size()) {
                return Fail("a JSON string is not closed");
            }
            // Moves past the escape letter at once, so that Hex4 starts on the first digit.
            const char e = m_text[m_pos++];
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    out->push_back(e);
                    break;
                case 'b':
                    out->push_back('\b');
                    break;
                case 'f':
                    out->push_back('\f');
                    break;
                case 'n':
                    out->push_back('\n');
                    break;
                case 'r':
                    out->push_back('\r');
                    break;
                case 't':
                    out->push_back('\t');
                    break;
                case 'u': {
                    unsigned v = 0;
                    if (!Hex4(&v)) {
                        return false;
                    }
                    // Code points above U+FFFF are written as two escapes, a high half followed
                    // directly by a low one. Either half alone is refused, as it is no character.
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
                    fw::AppendUtf8(*out, v);
                    break;
                }
                default:
                    return Fail("a JSON string has an unknown escape");
            }
        }
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    int m_line = 1;
    std::string m_error;
};

// Maps the parsed value onto the catalogue, checking every rule on the way.
class Mapper {
  public:
    explicit Mapper(const std::string& name) : m_name(name) {}

    bool Catalogue(const Node& root, CatalogueData* out);
    const std::string& Error() const { return m_error; }

  private:
    // Takes the line from the node, as the parser is long past it. OneLine is needed because
    // messages quote the file: a member name with an escaped newline would otherwise split the
    // message.
    bool Fail(const Node& at, const std::string& what) {
        m_error = m_name + ":" + std::to_string(at.line) + ": " + OneLine(what);
        return false;
    }
    // The members of an object, exactly the names given, in any order.
    bool Members(const Node& object, const char* what, std::initializer_list<const char*> names,
                 std::vector<const Node*>* found) {
        if (object.kind != Node::Kind::Object) {
            return Fail(object, std::string(what) + " is not a JSON object");
        }
        // The slots follow the order of names, not of the file, and callers index them by that
        // order: whoever reorders a list of names must change the indexes too.
        found->assign(names.size(), nullptr);
        for (const auto& [key, value] : object.members) {
            std::size_t i = 0;
            for (const char* n : names) {
                if (key == n) {
                    break;
                }
                ++i;
            }
            if (i == names.size()) {
                return Fail(value, std::string(what) + " has the unknown member \"" + key + "\"");
            }
            // A filled slot means that the name came before. Without this the later value would
            // silently win.
            if ((*found)[i] != nullptr) {
                return Fail(value, std::string(what) + " has the member \"" + key + "\" twice");
            }
            (*found)[i] = &value;
        }
        // A slot still null was never met. A member given as JSON null does fill its slot and
        // fails later, when its kind is checked.
        std::size_t i = 0;
        for (const char* n : names) {
            if ((*found)[i++] == nullptr) {
                return Fail(object, std::string(what) + " lacks the member \"" + n + "\"");
            }
        }
        return true;
    }
    // Each call passes 1 for least, so an empty array is refused at every level of the catalogue.
    bool Array(const Node& node, const std::string& what, std::size_t least) {
        if (node.kind != Node::Kind::Array) {
            return Fail(node, what + " is not a JSON array");
        }
        if (node.items.size() < least) {
            return Fail(node, what + " is empty");
        }
        if (node.items.size() > static_cast<std::size_t>(kMaxCount)) {
            return Fail(node, what + " has more than 255 entries");
        }
        return true;
    }
    // *out gets the encoded bytes, *shown the same name turned back to UTF-8 for messages. A size
    // given as "DN15" is shown as "15", and Size puts the "DN" in front again.
    bool Name(const Node& node, NameKind kind, std::string* out, std::string* shown) {
        if (node.kind != Node::Kind::String) {
            return Fail(node, "a name is not a JSON string");
        }
        std::string why;
        if (!EncodeName(node.text, kind, out, &why)) {
            return Fail(node, why);
        }
        *shown = DecodeName(out->c_str(), kind);
        return true;
    }
    // from_chars stops at the first character that doesn't fit, so requiring ptr at the end
    // refuses "1.0" and "1e2" although they are whole in value. The kind is tested too, since the
    // JSON string "12" has the same text as the number.
    bool Integer(const Node& node, const std::string& what, long max, long* value) {
        long v = -1;
        const char* end = node.text.data() + node.text.size();
        const auto result = std::from_chars(node.text.data(), end, v);
        if (node.kind != Node::Kind::Number || result.ec != std::errc() || result.ptr != end ||
            v < 0 || v > max) {
            return Fail(node, what + " " + (node.kind == Node::Kind::Number ? node.text : "value") +
                                  " is not a whole number from 0 to " + std::to_string(max));
        }
        *value = v;
        return true;
    }
    bool Size(const Node& node, const std::string& owner, SizeData* out);

    std::string m_name;
    std::string m_error;
};

bool Mapper::Size(const Node& node, const std::string& owner, SizeData* out) {
    std::vector<const Node*> m;
    std::string shown;
    // The order matters: Members fills m before m[0] is read, and || stops at the first fault, so
    // no null pointer is followed.
    if (!Members(node, "a size", {"name", "pointCount", "kvFormat", "positions", "kv"}, &m) ||
        !Name(*m[0], NameKind::Size, &out->name, &shown)) {
        return false;
    }
    const std::string what = owner + " DN" + shown;
    long points = 0;
    long format = 0;
    if (!Integer(*m[1], "pointCount of " + what, kMaxCount, &points) ||
        !Integer(*m[2], "kvFormat of " + what, 4, &format) ||
        !Array(*m[3], "positions of " + what, 1) || !Array(*m[4], "kv of " + what, 1)) {
        return false;
    }
    // Integer lets 0 pass, so it is refused here with a message of its own.
    if (points < 1) {
        return Fail(*m[1], what + " has no points");
    }
    // Position i and kv i describe the same point, so both arrays must have the length that
    // pointCount gives.
    if (m[3]->items.size() != static_cast<std::size_t>(points) ||
        m[4]->items.size() != static_cast<std::size_t>(points)) {
        return Fail(node, what + ": pointCount " + std::to_string(points) + ", but " +
                              std::to_string(m[3]->items.size()) + " positions and " +
                              std::to_string(m[4]->items.size()) + " kv values");
    }
    out->kvFormat = static_cast<int>(format);
    for (const Node& p : m[3]->items) {
        long v = 0;
        if (!Integer(p, "position of " + what, 65535, &v)) {
            return false;
        }
        // Strict: 100 followed by 100 is refused like 100 followed by 90. The first position has
        // nothing to compare with, and back() must not be called on an empty vector.
        if (!out->positions.empty() && v <= out->positions.back()) {
            return Fail(p, "positions of " + what +
                               " do not ascend: " + std::to_string(out->positions.back()) +
                               " then " + std::to_string(v) + " hundredths");
        }
        // The cast loses nothing, as Integer has held v to 0..65535.
        out->positions.push_back(static_cast<std::uint16_t>(v));
    }
    for (const Node& k : m[4]->items) {
        // Formats 1 to 4 fill kvStored and format 0 fills kvFloat; the other vector stays empty.
        if (format != 0) {
            long v = 0;
            if (!Integer(k, "stored kv of " + what, 65535, &v)) {
                return false;
            }
            out->kvStored.push_back(static_cast<std::uint16_t>(v));
            continue;
        }
        float v = 0;
        const char* end = k.text.data() + k.text.size();
        // Parsed straight into a float, so a value beyond its range, such as 1e39, comes back as
        // an error instead of infinity.
        const auto result = std::from_chars(k.text.data(), end, v);
        // The look at the first character catches "-0", which v < 0 misses because negative zero
        // is not below zero. It comes last, when the text is known to be a number and so not
        // empty.
        if (k.kind != Node::Kind::Number || result.ec != std::errc() || result.ptr != end ||
            !std::isfinite(v) || v < 0 || k.text[0] == '-') {
            return Fail(k, "kv of " + what + " " +
                               (k.kind == Node::Kind::Number ? k.text : std::string("value")) +
                               " is not a finite number from 0 that a 32-bit float holds");
        }
        out->kvFloat.push_back(v);
    }
    return true;
}

// Entries are appended first and filled in place, so after a fault *out holds a partial catalogue
// that the caller must drop.
bool Mapper::Catalogue(const Node& root, CatalogueData* out) {
    if (!Array(root, "the catalogue", 1)) {
        return false;
    }
    // Holds encoded names, so spellings that encode alike count as one, while names that differ in
    // letter case remain distinct.
    std::set<std::string> makers;
    for (const Node& mn : root.items) {
        std::vector<const Node*> m;
        // The reference stays valid for this round, as *out grows only at the start of the next.
        ManufacturerData& md = out->emplace_back();
        std::string maker;
        // Name has set maker by the time the last operand builds its text, because || works from
        // left to right.
        if (!Members(mn, "a manufacturer", {"name", "types"}, &m) ||
            !Name(*m[0], NameKind::Manufacturer, &md.name, &maker) ||
            !Array(*m[1], "types of " + maker, 1)) {
            return false;
        }
        if (!makers.insert(md.name).second) {
            return Fail(*m[0], "manufacturer " + maker + " appears twice");
        }
        // Begins empty for each manufacturer, so two of them may have a type of the same name. The
        // set of sizes likewise begins anew with each type.
        std::set<std::string> types;
        for (const Node& tn : m[1]->items) {
            std::vector<const Node*> t;
            TypeData& td = md.types.emplace_back();
            std::string type;
            std::string shortShown;
            if (!Members(tn, "a type", {"name", "shortName", "sizes"}, &t) ||
                !Name(*t[0], NameKind::Type, &td.name, &type) ||
                !Name(*t[1], NameKind::ShortName, &td.shortName, &shortShown) ||
                !Array(*t[2], "sizes of " + maker + " " + type, 1)) {
                return false;
            }
            if (!types.insert(td.name).second) {
                return Fail(*t[0], "type " + maker + " " + type + " appears twice");
            }
            std::set<std::string> sizes;
            for (const Node& sn : t[2]->items) {
                SizeData& sd = td.sizes.emplace_back();
                if (!Size(sn, maker + " " + type, &sd)) {
                    return false;
                }
                // sd.name is already without its "DN", so "DN15" and "15" under one type are
                // caught as the same size.
                if (!sizes.insert(sd.name).second) {
                    return Fail(sn, "size " + maker + " " + type + " DN" +
                                        DecodeName(sd.name.c_str(), NameKind::Size) +
                                        " appears twice");
                }
            }
        }
    }
    return true;
}

}  // namespace

std::unique_ptr<OwnedCatalogue> ReadValveJson(std::string_view text, const std::string& name,
                                              std::string* error) {
    Parser parser(text);
    Node root;
    // The parser doesn't know the name of its input, so name and line are put before its message
    // here; Mapper's messages already carry both.
    if (!parser.Document(&root)) {
        *error = name + ":" + std::to_string(parser.Line()) + ": " + parser.Error();
        return nullptr;
    }
    Mapper mapper(name);
    CatalogueData data;
    if (!mapper.Catalogue(root, &data)) {
        *error = mapper.Error();
        return nullptr;
    }
    // Everything has been checked by now, and data is moved since nothing reads it afterwards. On
    // this path *error is left as it was.
    return OwnedCatalogue::Build(std::move(data));
}

}  // namespace doc
