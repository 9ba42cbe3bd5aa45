#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The one reader of CSV records for the program's spreadsheet inputs (valve data, design values):
// RFC 4180 quoting, an optional UTF-8 BOM, "#" comment lines and blank lines skipped, lines
// counted as it goes, and every record and field held to a length as it is read.

namespace doc {

// Splits the text into records of fields and counts lines as it goes.
class RecordReader {
  public:
    RecordReader(std::string_view text, std::size_t maxFields, std::size_t maxFieldBytes,
                 char separator = ',')
        : m_text(text),
          m_maxFields(maxFields),
          m_maxFieldBytes(maxFieldBytes),
          m_separator(separator) {
        if (m_text.substr(0, 3) == "\xEF\xBB\xBF") {
            m_pos = 3;
        }
    }

    // Reads the next record that is neither a comment nor blank: true with its fields and
    // first line, false at the end or on a fault (then why is set).
    bool Next(std::vector<std::string>& fields, int* line, std::string* why) {
        while (m_pos < m_text.size()) {
            *line = m_line;
            const char c = m_text[m_pos];
            if (c == '#') {
                SkipLine();
                continue;
            }
            if (c == '\n' || c == '\r') {
                EndLine();
                continue;
            }
            if (!ReadFields(fields, why)) {
                return false;
            }
            bool blank = true;
            for (const std::string& f : fields) {
                blank = blank && f.find_first_not_of(' ') == std::string::npos;
            }
            if (!blank) {
                return true;
            }
        }
        *line = m_line;
        return false;
    }

    int Line() const { return m_line; }
    // Fields a record may have; one more is refused as it begins. The header says how many.
    void SetMaxFields(std::size_t n, bool header) {
        m_maxFields = n;
        m_headerCount = header;
    }

  private:
    void EndLine() {
        if (m_text[m_pos] == '\r' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '\n') {
            ++m_pos;
        }
        ++m_pos;
        ++m_line;
    }
    void SkipLine() {
        while (m_pos < m_text.size() && m_text[m_pos] != '\n' && m_text[m_pos] != '\r') {
            ++m_pos;
        }
        if (m_pos < m_text.size()) {
            EndLine();
        }
    }

    bool ReadFields(std::vector<std::string>& fields, std::string* why) {
        std::size_t n = 0;
        for (;;) {
            if (n == m_maxFields) {
                *why = "more than " + std::to_string(n) + " fields, but " +
                       (m_headerCount ? "the header has " : "a line has at most ") +
                       std::to_string(n);
                return false;
            }
            if (fields.size() <= n) {
                fields.emplace_back();
            }
            std::string& field = fields[n++];
            field.clear();
            if (m_pos < m_text.size() && m_text[m_pos] == '"') {
                ++m_pos;
                for (;;) {
                    if (m_pos >= m_text.size()) {
                        *why = "field " + std::to_string(n) + " opens a quote that is never closed";
                        return false;
                    }
                    const char c = m_text[m_pos];
                    if (c == '"') {
                        if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '"') {
                            field += '"';
                            m_pos += 2;
                            continue;
                        }
                        ++m_pos;
                        break;
                    }
                    if (c == '\n' ||
                        (c == '\r' && (m_pos + 1 >= m_text.size() || m_text[m_pos + 1] != '\n'))) {
                        ++m_line;
                    }
                    if (field.size() == m_maxFieldBytes) {
                        return TooLong(n, why);
                    }
                    field += c;
                    ++m_pos;
                }
                if (m_pos < m_text.size() && m_text[m_pos] != m_separator &&
                    m_text[m_pos] != '\n' && m_text[m_pos] != '\r') {
                    *why = "field " + std::to_string(n) + " has text after its closing quote";
                    return false;
                }
            } else {
                const std::size_t start = m_pos;
                while (m_pos < m_text.size() && m_text[m_pos] != m_separator &&
                       m_text[m_pos] != '\n' && m_text[m_pos] != '\r') {
                    if (m_text[m_pos] == '"') {
                        *why = "field " + std::to_string(n) +
                               " holds a quote but is not quoted (quote it and double the quote)";
                        return false;
                    }
                    ++m_pos;
                    if (m_pos - start > m_maxFieldBytes) {
                        return TooLong(n, why);
                    }
                }
                field.assign(m_text.data() + start, m_pos - start);
            }
            if (m_pos < m_text.size() && m_text[m_pos] == m_separator) {
                ++m_pos;
                continue;
            }
            if (m_pos < m_text.size()) {
                EndLine();
            }
            fields.resize(n);
            return true;
        }
    }

    bool TooLong(std::size_t n, std::string* why) {
        *why = "field " + std::to_string(n) + " is longer than " + std::to_string(m_maxFieldBytes) +
               " bytes";
        return false;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    int m_line = 1;
    std::size_t m_maxFields;
    std::size_t m_maxFieldBytes;
    char m_separator;
    bool m_headerCount = false;
};

}  // namespace doc
