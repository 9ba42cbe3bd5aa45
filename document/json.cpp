/*
 * Turns JSON text into a JsonNode tree and writes a tree back as text. Parsing makes two passes
 * over the same text: CheckDocument validates it and notes each container's size in the order the
 * containers open, then Builder walks it again with its own scanner and takes the sizes in that
 * same order. Because the first pass has accepted the whole text, the second ignores most of the
 * scanner's results. Writing recurses through the tree and appends to one output string.
 */
#include "document/json.h"

#include <cmath>
#include <cstdint>

#include "core/number_format.h"

namespace doc {
namespace {

// Builds the tree of a text the scanner has checked, each container at the size counted.
class Builder {
  public:
    Builder(std::string_view text, const std::vector<std::uint32_t>& counts)
        : m_scan(text), m_counts(counts) {}

    // Fills a node that must still be empty, since strings and children are appended to it. The
    // recursion is bounded by the check, which refuses nesting beyond kMaxJsonDepth.
    void Value(JsonNode* node) {
        node->kind = m_scan.Peek();
        // Read after Peek, which skips blanks and newlines; before it, the line could be that of
        // the preceding separator.
        node->line = m_scan.Line();
        bool more = false;
        switch (node->kind) {
            case JsonNode::Kind::Object: {
                m_scan.Enter();
                // The check adds a container's slot before those of its children, so m_next has to
                // advance before the recursion: {"a":[1,2,3]} has the counts 1, 3. The exact
                // reserve also leaves no spare capacity that MaxJsonValues did not budget for.
                node->members.reserve(m_counts[m_next++]);
                std::string name;
                for (bool first = true; m_scan.NextMember(first, &more, &name) && more;
                     first = false) {
                    JsonMember& member = node->members.emplace_back();
                    // A repeated name becomes a member of its own; Find then returns the first
                    // one.
                    member.name = name;
                    Value(&member.value);
                }
                return;
            }
            case JsonNode::Kind::Array:
                m_scan.Enter();
                node->items.reserve(m_counts[m_next++]);
                for (bool first = true; m_scan.NextItem(first, &more) && more; first = false) {
                    Value(&node->items.emplace_back());
                }
                return;
            case JsonNode::Kind::String:
                m_scan.String(&node->text);
                return;
            case JsonNode::Kind::Bool:
                // A Literal that does not match leaves the position alone, so "false" can still be
                // read from the same place.
                if (m_scan.Literal("true")) {
                    node->text = "true";
                } else {
                    m_scan.Literal("false");
                    node->text = "false";
                }
                return;
            case JsonNode::Kind::Null:
                m_scan.Literal("null");
                return;
            case JsonNode::Kind::Number: {
                std::string_view digits;
                m_scan.Number(&digits);
                node->text = digits;
                return;
            }
        }
    }

  private:
    JsonScanner m_scan;
    // A reference only: the vector has to outlive the Builder, as ParseJson's local does.
    const std::vector<std::uint32_t>& m_counts;
    std::size_t m_next = 0;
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

std::size_t MaxJsonValues(std::size_t textBytes) {
    // A value costs its node, a member its name besides; the text itself, the counts and the
    // heap of long strings (at most about twice their bytes) take three bytes of each input
    // byte's allowance.
    constexpr std::size_t kValueCost = sizeof(JsonMember);
    // For 1,000 bytes of text the dividend is 13 * 1,000 + 20,971,520 = 20,984,520 bytes; the
    // division rounds down.
    return ((kJsonBytesPerInputByte - 3) * textBytes + kJsonFixedAllowance) / kValueCost;
}

// On failure root is left untouched. On success the tree is added to it, so it must come in empty.
bool ParseJson(std::string_view text, JsonNode* root, int* errorLine, std::string* error) {
    std::vector<std::uint32_t> counts;
    std::size_t values = 0;
    JsonScanner check(text);
    // With top null the outermost value goes through Skip like any other, so counts begins with
    // its size, as Builder expects.
    if (!check.CheckDocument(MaxJsonValues(text.size()), 0, nullptr, &values, &counts)) {
        *errorLine = check.Line();
        *error = check.Error();
        return false;
    }
    Builder(text, counts).Value(root);
    return true;
}

std::string JsonQuote(std::string_view utf8) {
    std::string out = "\"";
    for (const char c : utf8) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for control
        // characters.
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
    return std::isfinite(value) ? core::FormatShortest(value) : "null";
}

std::string JsonFloat(float value) {
    return std::isfinite(value) ? core::FormatShortest(value) : "null";
}

// The first line gets no indentation, because the caller has already placed the cursor; indent
// applies to the lines that follow.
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
            // One nested container is enough to break the whole array over lines: [1, 2] stays on
            // one line, [1, [2]] does not.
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
