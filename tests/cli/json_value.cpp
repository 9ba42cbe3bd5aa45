/*
 * Turns a JSON text into a tree of JsonValue nodes for tests to look into. ParseJson hands the
 * text to a Parser that works by recursive descent: Value looks at one character, picks the rule
 * for it and calls itself for members and items. The rules share one read position, which only
 * moves forward, and one error text. A rule that fails returns false and its callers pass that on
 * at once, so the first error is the one reported.
 */
#include "json_value.h"

#include "framework/cp1252.h"

#include <cstdint>
#include <stdexcept>

// Searches in document order, so when a name occurs twice the first member is returned. The parser
// keeps duplicates and does not reject them.
const JsonValue& JsonValue::operator[](const std::string& name) const {
    for (const auto& member : members) {
        if (member.name == name) {
            return member.value;
        }
    }
    throw std::out_of_range("no member " + name);
}

namespace {

// Good for one document: the position starts at 0 and is never reset.
class Parser {
  public:
    explicit Parser(const std::string& text) : m_text(text) {}

    // Space is allowed on both sides of the value, but anything else after it is an error, so "1
    // 2" fails at offset 2.
    bool Document(JsonValue* value) {
        SkipSpace();
        if (!Value(value)) {
            return false;
        }
        SkipSpace();
        return m_pos == m_text.size() || Fail("text after the value");
    }
    const std::string& Error() const { return m_error; }

  private:
    // Returns false so that a rule can end with "return Fail(...)". The offset is the current read
    // position, which may already lie past the character at fault, as it does for a control
    // character in a string.
    bool Fail(const std::string& what) {
        m_error = what + " at offset " + std::to_string(m_pos);
        return false;
    }
    // The end of the text reads as '\0', which no rule accepts, so callers need no bounds check of
    // their own. A real NUL byte outside a string is refused the same way.
    char Peek() const { return m_pos < m_text.size() ? m_text[m_pos] : '\0'; }
    void SkipSpace() {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\n' ||
                                         m_text[m_pos] == '\r' || m_text[m_pos] == '\t')) {
            ++m_pos;
        }
    }
    // A text that ends early, such as "tru", simply compares unequal. What follows the word is
    // left to the caller: in "truex" the x is refused as text after the value.
    bool Literal(const char* word) {
        const std::string w(word);
        if (m_text.compare(m_pos, w.size(), w) != 0) {
            return Fail("bad literal");
        }
        m_pos += w.size();
        return true;
    }
    // Needs at least one digit, which is what rejects "-", "1." and "1e".
    bool Digits() {
        const std::size_t start = m_pos;
        while (Peek() >= '0' && Peek() <= '9') {
            ++m_pos;
        }
        return m_pos > start || Fail("digit expected");
    }
    bool Number(JsonValue* value) {
        const std::size_t start = m_pos;
        if (Peek() == '-') {
            ++m_pos;
        }
        // A leading 0 stands alone. In "012" the number ends after the 0, and the caller then
        // finds "12" where the value should be over.
        if (Peek() == '0') {
            ++m_pos;
        } else if (!Digits()) {
            return false;
        }
        if (Peek() == '.') {
            ++m_pos;
            if (!Digits()) {
                return false;
            }
        }
        if (Peek() == 'e' || Peek() == 'E') {
            ++m_pos;
            if (Peek() == '+' || Peek() == '-') {
                ++m_pos;
            }
            if (!Digits()) {
                return false;
            }
        }
        value->kind = JsonValue::Kind::Number;
        // The digits are copied as written and not converted, so 1.50 stays different from 1.5.
        value->text = m_text.substr(start, m_pos - start);
        return true;
    }
    // The caller has already seen the opening quote. Characters are appended to out, so it has to
    // be empty at the start.
    bool String(std::string* out) {
        ++m_pos;  // the opening quote
        while (true) {
            if (m_pos >= m_text.size()) {
                return Fail("unterminated string");
            }
            const char ch = m_text[m_pos++];
            if (ch == '"') {
                return true;
            }
            // Without the cast, bytes of UTF-8 text from 0x80 up would be negative where char is
            // signed, and would be refused as control characters.
            if (static_cast<unsigned char>(ch) < 0x20) {
                return Fail("raw control character in string");
            }
            if (ch != '\\') {
                *out += ch;
                continue;
            }
            const char escape = Peek();
            // If the text ends right after the backslash, this moves one past the end. The '\0'
            // from Peek then lands in the default case, which returns before the text is read
            // again.
            ++m_pos;
            switch (escape) {
                case '"':
                    *out += '"';
                    break;
                case '\\':
                    *out += '\\';
                    break;
                case '/':
                    *out += '/';
                    break;
                case 'b':
                    *out += '\b';
                    break;
                case 'f':
                    *out += '\f';
                    break;
                case 'n':
                    *out += '\n';
                    break;
                case 'r':
                    *out += '\r';
                    break;
                case 't':
                    *out += '\t';
                    break;
                case 'u': {
                    // The length is tested first, because substr would quietly return fewer digits
                    // near the end. The digit test is needed as well, since stoul accepts leading
                    // space, a sign or 0x and stops at the first bad character.
                    if (m_pos + 4 > m_text.size() ||
                        m_text.substr(m_pos, 4).find_first_not_of("0123456789abcdefABCDEF") !=
                            std::string::npos) {
                        return Fail("bad \\u escape");
                    }
                    // Four hex digits give at most 0xFFFF, so stoul cannot overflow here; "00e9"
                    // becomes 0xE9.
                    const std::uint32_t code = std::stoul(m_text.substr(m_pos, 4), nullptr, 16);
                    m_pos += 4;
                    fw::AppendUtf8(*out, static_cast<char32_t>(code));
                    break;
                }
                default:
                    return Fail("bad escape");
            }
        }
    }
    // Expects the position on the first character of the value, so callers skip space first. On
    // failure the value may be partly filled.
    bool Value(JsonValue* value) {
        const char ch = Peek();
        if (ch == '{') {
            value->kind = JsonValue::Kind::Object;
            ++m_pos;
            SkipSpace();
            if (Peek() == '}') {
                ++m_pos;
                return true;
            }
            while (true) {
                SkipSpace();
                if (Peek() != '"') {
                    return Fail("member name expected");
                }
                std::string name;
                if (!String(&name)) {
                    return false;
                }
                SkipSpace();
                if (Peek() != ':') {
                    return Fail("':' expected");
                }
                ++m_pos;
                SkipSpace();
                JsonValue member;
                if (!Value(&member)) {
                    return false;
                }
                // A member is added only once its value has been parsed completely.
                value->members.push_back({name, std::move(member)});
                SkipSpace();
                if (Peek() == ',') {
                    // The next round insists on a quote, so a comma before the closing brace, as
                    // in {"a":1,}, fails with "member name expected".
                    ++m_pos;
                } else if (Peek() == '}') {
                    ++m_pos;
                    return true;
                } else {
                    return Fail("',' or '}' expected");
                }
            }
        }
        if (ch == '[') {
            value->kind = JsonValue::Kind::Array;
            ++m_pos;
            SkipSpace();
            if (Peek() == ']') {
                ++m_pos;
                return true;
            }
            while (true) {
                SkipSpace();
                JsonValue item;
                if (!Value(&item)) {
                    return false;
                }
                value->items.push_back(std::move(item));
                SkipSpace();
                if (Peek() == ',') {
                    // Another item must follow. In [1,] the bracket is taken for the start of a
                    // number and fails with "digit expected".
                    ++m_pos;
                } else if (Peek() == ']') {
                    ++m_pos;
                    return true;
                } else {
                    return Fail("',' or ']' expected");
                }
            }
        }
        if (ch == '"') {
            value->kind = JsonValue::Kind::String;
            return String(&value->text);
        }
        if (ch == 't' || ch == 'f') {
            value->kind = JsonValue::Kind::Bool;
            value->text = ch == 't' ? "true" : "false";
            return Literal(ch == 't' ? "true" : "false");
        }
        if (ch == 'n') {
            value->kind = JsonValue::Kind::Null;
            return Literal("null");
        }
        // Whatever fits no other rule is tried as a number, so an empty document or a stray letter
        // is also reported as "digit expected".
        return Number(value);
    }

    // Only a reference, so the text must outlive the parser. ParseJson keeps both within one call.
    const std::string& m_text;
    std::size_t m_pos = 0;
    std::string m_error;
};

}  // namespace

// The old content of value is dropped before parsing starts. The error text is written only on
// failure and otherwise keeps what it held.
bool ParseJson(const std::string& document, JsonValue* value, std::string* error) {
    Parser parser(document);
    *value = JsonValue();
    if (parser.Document(value)) {
        return true;
    }
    *error = parser.Error();
    return false;
}
