#include "document/json.h"

#include <charconv>
#include <cmath>

#include "framework/cp1252.h"

namespace doc {
namespace {

class Parser {
  public:
    explicit Parser(std::string_view text) : m_text(text) {
        if (m_text.substr(0, 3) == "\xEF\xBB\xBF") {
            m_pos = 3;
        }
    }

    bool Document(JsonNode* root) {
        if (!Value(root, 0)) {
            return false;
        }
        Space();
        return m_pos == m_text.size() || Fail("text after the end of the JSON value");
    }

    int Line() const { return m_line; }
    const std::string& Error() const { return m_error; }

  private:
    bool Fail(const std::string& what) {
        m_error = what;
        return false;
    }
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
    bool Literal(const char* word) {
        const std::string_view w(word);
        if (m_text.substr(m_pos, w.size()) != w) {
            return Fail("unexpected character in JSON");
        }
        m_pos += w.size();
        return true;
    }
    bool Value(JsonNode* node, int depth) {
        Space();
        node->line = m_line;
        if (depth > kMaxJsonDepth) {
            return Fail("JSON nested too deeply");
        }
        if (m_pos >= m_text.size()) {
            return Fail("the JSON ends where a value should follow");
        }
        const char c = m_text[m_pos];
        if (c == '[') {
            node->kind = JsonNode::Kind::Array;
            ++m_pos;
            Space();
            if (m_pos < m_text.size() && m_text[m_pos] == ']') {
                ++m_pos;
                return true;
            }
            for (;;) {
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
            node->kind = JsonNode::Kind::Object;
            ++m_pos;
            Space();
            if (m_pos < m_text.size() && m_text[m_pos] == '}') {
                ++m_pos;
                return true;
            }
            for (;;) {
                Space();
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
            node->kind = JsonNode::Kind::String;
            return String(&node->text);
        }
        if (c == 't' || c == 'f') {
            node->kind = JsonNode::Kind::Bool;
            node->text = c == 't' ? "true" : "false";
            return Literal(node->text.c_str());
        }
        if (c == 'n') {
            return Literal("null");
        }
        node->kind = JsonNode::Kind::Number;
        return Number(&node->text);
    }
    bool Number(std::string* out) {
        const std::size_t start = m_pos;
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

void Indent(int indent, std::string* out) {
    out->append(static_cast<std::size_t>(indent), ' ');
}

bool IsPlain(const JsonNode& node) {
    return node.kind != JsonNode::Kind::Array && node.kind != JsonNode::Kind::Object;
}

}  // namespace

const JsonNode* JsonNode::Find(std::string_view name) const {
    for (const auto& [key, value] : members) {
        if (key == name) {
            return &value;
        }
    }
    return nullptr;
}

bool ParseJson(std::string_view text, JsonNode* root, int* errorLine, std::string* error) {
    Parser parser(text);
    if (!parser.Document(root)) {
        *errorLine = parser.Line();
        *error = parser.Error();
        return false;
    }
    return true;
}

std::string JsonQuote(std::string_view utf8) {
    std::string out = "\"";
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (u < 0x20 || u == 0x7F) {
                    static const char kHex[] = "0123456789abcdef";
                    out += "\\u00";
                    out += kHex[u >> 4];
                    out += kHex[u & 15];
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

std::string JsonDouble(double value) {
    if (!std::isfinite(value)) {
        return "null";
    }
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string JsonFloat(float value) {
    if (!std::isfinite(value)) {
        return "null";
    }
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

void WriteJson(const JsonNode& node, int indent, std::string* out) {
    switch (node.kind) {
        case JsonNode::Kind::Null:
            *out += "null";
            return;
        case JsonNode::Kind::Bool:
        case JsonNode::Kind::Number:
            *out += node.text;
            return;
        case JsonNode::Kind::String:
            *out += JsonQuote(node.text);
            return;
        case JsonNode::Kind::Array: {
            bool plain = true;
            for (const JsonNode& item : node.items) {
                plain = plain && IsPlain(item);
            }
            if (node.items.empty() || plain) {
                *out += "[";
                for (std::size_t i = 0; i < node.items.size(); ++i) {
                    *out += i ? ", " : "";
                    WriteJson(node.items[i], indent, out);
                }
                *out += "]";
                return;
            }
            *out += "[\n";
            for (std::size_t i = 0; i < node.items.size(); ++i) {
                Indent(indent + 2, out);
                WriteJson(node.items[i], indent + 2, out);
                *out += i + 1 < node.items.size() ? ",\n" : "\n";
            }
            Indent(indent, out);
            *out += "]";
            return;
        }
        case JsonNode::Kind::Object:
            if (node.members.empty()) {
                *out += "{}";
                return;
            }
            *out += "{\n";
            for (std::size_t i = 0; i < node.members.size(); ++i) {
                Indent(indent + 2, out);
                *out += JsonQuote(node.members[i].name) + ": ";
                WriteJson(node.members[i].value, indent + 2, out);
                *out += i + 1 < node.members.size() ? ",\n" : "\n";
            }
            Indent(indent, out);
            *out += "}";
            return;
    }
}

}  // namespace doc
