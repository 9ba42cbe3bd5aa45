#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A strict JSON (RFC 8259) reader that walks the text once, value by value, building nothing:
// readers of large files take what they need as they pass and skip the rest, so that their
// memory follows what they keep, not the size of a tree. Every fault is one sentence with the
// line the scan stopped on.

namespace doc {

// Nesting deeper than this is refused, so that hostile input cannot exhaust the stack.
inline constexpr int kMaxJsonDepth = 16;

enum class JsonKind { Null, Bool, Number, String, Array, Object };

// A member of the outermost object as the document check found it: its name, and where its
// value starts (offset into the text and line), to be read from there.
struct JsonTopMember {
    std::string name;
    std::size_t offset = 0;
    int line = 0;
    std::size_t items = 0;  // of an array or object value
};

class JsonScanner {
  public:
    // Scans text from its start; a UTF-8 byte order mark there is skipped.
    explicit JsonScanner(std::string_view text);

    // Checks that the text is exactly one JSON value, nested at most kMaxJsonDepth deep, and
    // counts its values (objects, arrays and scalars); more than maxValues is refused as met.
    // When the value is an object, its members are listed in top (at most maxTopMembers; more
    // is refused). Leaves the scan at the end.
    // When counts is given, the number of items or members of every array and object is
    // appended to it in the order the containers open.
    bool CheckDocument(std::size_t maxValues, std::size_t maxTopMembers,
                       std::vector<JsonTopMember>* top, std::size_t* values,
                       std::vector<std::uint32_t>* counts = nullptr);

    // Continues at an offset of the text, with the line there.
    void Seek(std::size_t offset, int line) {
        m_pos = offset;
        m_line = line;
    }

    int Line() const { return m_line; }
    std::size_t Offset() const { return m_pos; }
    std::size_t Remaining() const { return m_text.size() - m_pos; }
    const std::string& Error() const { return m_error; }
    bool Fail(std::string what);

    // Skips blanks and tells the kind of the value that starts there (Number for anything that
    // is no other: reading it then names the fault). The line is then the value's own.
    JsonKind Peek();
    bool AtEnd() const { return m_pos >= m_text.size(); }
    // After the document's value: nothing but blanks may follow.
    bool Finish();

    // An object or array, entered at its opening character; then, until *more is false, one
    // member name (or nothing, for an array) before each value, and the separator or the end.
    bool Enter();
    bool NextMember(bool first, bool* more, std::string* name);
    bool NextItem(bool first, bool* more);

    // A value of the kind Peek told, consumed. Number gives the digits as written.
    bool String(std::string* out);
    bool Number(std::string_view* digits);
    bool Literal(std::string_view word);

    // Skips one value of any kind at the given depth, checking it.
    bool Skip(int depth);

  private:
    void Space();
    bool Hex4(unsigned* value);
    bool Counted();

    std::string_view m_text;
    std::size_t m_pos = 0;
    int m_line = 1;
    std::string m_error;
    std::size_t m_values = 0;
    std::size_t m_maxValues = static_cast<std::size_t>(-1);
    std::vector<std::uint32_t>* m_counts = nullptr;
    std::size_t m_topItems = 0;
};

}  // namespace doc
