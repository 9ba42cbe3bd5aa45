#pragma once

#include <string>
#include <utility>
#include <vector>

// A parsed JSON value, just enough to check the shape of the tool's output. Numbers keep their
// text, so a test sees exactly the digits that were written.
struct JsonMember;

struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    std::string text;  // a string's UTF-8 value, a number's digits, "true"/"false"
    std::vector<JsonValue> items;
    std::vector<JsonMember> members;

    // The member of that name; throws when there is none.
    const JsonValue& operator[](const std::string& name) const;
    const JsonValue& operator[](std::size_t index) const { return items.at(index); }
};

// A struct rather than a std::pair, whose traits would need JsonValue complete while it is
// still being defined (clang rejects that).
struct JsonMember {
    std::string name;
    JsonValue value;
};

// Parses a whole document strictly (RFC 8259); false with a reason when it is not valid JSON.
bool ParseJson(const std::string& document, JsonValue* value, std::string* error);
