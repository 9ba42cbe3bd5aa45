#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "document/json_scanner.h"

// A strict JSON (RFC 8259) reader for the files the program reads from outside, and a writer
// for the files it keeps. The value keeps its members in the order written and the line each
// value starts on, so that a reader can name the line of a fault and a rewrite can keep what
// it did not understand where it stood.

namespace doc {

struct JsonMember;

struct JsonNode {
    using Kind = JsonKind;
    Kind kind = Kind::Null;
    int line = 0;      // 1-based line of the value's first character
    std::string text;  // a string's UTF-8 value, a number's digits as written, "true"/"false"
    std::vector<JsonNode> items;
    std::vector<JsonMember> members;

    // The first member of that name; null when there is none (or this is not an object).
    const JsonNode* Find(std::string_view name) const;
};

// An object's member. A struct rather than a std::pair, whose traits would need JsonNode
// complete while JsonNode is still being defined.
struct JsonMember {
    std::string name;
    JsonNode value;
};

// What a tree may cost: every input byte may take this many bytes of memory, and a fixed
// allowance on top, so that a file of many tiny values ("[0,0,0,...]") is refused before the
// tree is built instead of taking gigabytes.
inline constexpr std::size_t kJsonBytesPerInputByte = 16;
inline constexpr std::size_t kJsonFixedAllowance = 20u << 20;

// The most values a tree of text of that size is built for, within the allowance above.
std::size_t MaxJsonValues(std::size_t textBytes);

// Parses a whole document (a UTF-8 BOM is skipped): the syntax is checked and the values
// counted first, then the tree is built with each array and object at its exact size. On
// failure: false, with the line of the fault and one sentence ("a JSON string is not
// closed"). Strings are taken as bytes: the reader checks what they must hold.
bool ParseJson(std::string_view text, JsonNode* root, int* errorLine, std::string* error);

// A JSON string literal of UTF-8 text: quotes, backslashes and control characters escaped.
std::string JsonQuote(std::string_view utf8);

// The shortest text that reads back as the same double, or the same float, never in exponent
// form ("2.35", "300", "0.0000001": core::FormatShortest); "null" for a value that is not
// finite, which JSON cannot hold.
std::string JsonDouble(double value);
std::string JsonFloat(float value);

// The value as JSON text, objects and arrays one member or item per line, indented by two
// spaces a level from `indent`; numbers are written with the digits they were read with.
// Empty arrays and objects, and arrays of plain values, stay on one line.
void WriteJson(const JsonNode& node, int indent, std::string* out);

}  // namespace doc
