#include "platform/qt/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringList>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/qt/cp1252.h"

namespace qtp {

namespace {

std::optional<int> FieldNumber(std::string_view digits) {
    if (digits.empty() || digits.size() > 6) {
        return std::nullopt;
    }
    int n = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        n = n * 10 + (c - '0');
    }
    return n;
}

// The decimals of an "F" format field such as "FF2G": fixed with 2 decimals.
std::optional<int> FixedDecimals(std::string_view field) {
    if (field.size() < 3 || field[0] != 'F' || field[1] != 'F') {
        return std::nullopt;
    }
    const std::size_t end = field.find_first_not_of("0123456789", 2);
    return FieldNumber(field.substr(2, end == std::string_view::npos ? end : end - 2));
}

QString FormatValue(std::string_view value, std::optional<int> decimals) {
    if (!value.empty() && value.front() == '"') {
        value.remove_prefix(1);
        if (!value.empty() && value.back() == '"') {
            value.remove_suffix(1);
        }
        return FromCp1252(value);
    }
    const QString text = QString::fromLatin1(value.data(), static_cast<qsizetype>(value.size()));
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok || !decimals) {
        return text;
    }
    return QString::number(number, 'f', *decimals);
}

// Splits a record at ';' outside quotes; the K field's quoted text may hold any byte.
std::vector<std::string_view> Fields(std::string_view record) {
    std::vector<std::string_view> fields;
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < record.size(); ++i) {
        if (record[i] == '"') {
            quoted = !quoted;
        } else if (record[i] == ';' && !quoted) {
            fields.push_back(record.substr(start, i - start));
            start = i + 1;
        }
    }
    fields.push_back(record.substr(start));
    return fields;
}

}  // namespace

QString SylkToTabText(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::map<int, std::map<int, QString>> cells;
    std::map<int, int> columnDecimals;
    std::optional<int> cellDecimals;
    int y = 1;
    int x = 1;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view record = text.substr(pos, end - pos);
        pos = end + 1;
        if (!record.empty() && record.back() == '\r') {
            record.remove_suffix(1);
        }
        const std::vector<std::string_view> fields = Fields(record);
        if (fields[0] != "C" && fields[0] != "F") {
            continue;
        }
        std::optional<int> column;
        std::optional<int> decimals;
        std::optional<std::string_view> value;
        for (std::size_t i = 1; i < fields.size(); ++i) {
            const std::string_view f = fields[i];
            if (f.empty()) {
                continue;
            }
            const std::optional<int> n = FieldNumber(f.substr(1));
            if (f[0] == 'Y' && n) {
                y = *n;
            } else if (f[0] == 'X' && n) {
                x = *n;
            } else if (f[0] == 'C' && n) {
                column = n;
            } else if (f[0] == 'K') {
                value = f.substr(1);
            } else if (f[0] == 'F') {
                decimals = FixedDecimals(f);
            }
        }
        if (fields[0] == "F") {
            if (column && decimals) {
                columnDecimals[*column] = *decimals;
            } else if (decimals) {
                cellDecimals = decimals;  // the format of the next cell
            }
            continue;
        }
        if (!value) {
            continue;
        }
        std::optional<int> places = cellDecimals;
        if (!places) {
            const auto it = columnDecimals.find(x);
            if (it != columnDecimals.end()) {
                places = it->second;
            }
        }
        cellDecimals.reset();
        cells[y][x] = FormatValue(*value, places);
    }
    QString out;
    const int lastRow = cells.empty() ? 0 : cells.rbegin()->first;
    for (int row = 1; row <= lastRow; ++row) {
        const auto it = cells.find(row);
        if (it != cells.end()) {
            QStringList line;
            const int lastColumn = it->second.rbegin()->first;
            for (int col = 1; col <= lastColumn; ++col) {
                const auto cell = it->second.find(col);
                line.append(cell == it->second.end() ? QString() : cell->second);
            }
            out += line.join('\t');
        }
        out += '\n';
    }
    return out;
}

bool QtClipboard::SetData(fw::ClipboardFormat format, const std::uint8_t* data, std::size_t size) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr || format != fw::ClipboardFormat::Sylk) {
        return false;
    }
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(kSylkMimeType),
                  QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    mime->setText(SylkToTabText(data, size));
    clipboard->setMimeData(mime);
    return true;
}

}  // namespace qtp
