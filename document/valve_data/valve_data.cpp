/*
 * Loads a catalogue from a file whose kind is told by its extension or its content. Both readers
 * take the whole file into memory under one size limit, guess the kind, and pass text on to the
 * CSV or JSON reader. They part at packed files: ReadValveData refuses them, while
 * ReadCatalogueFile decodes them and wraps the result without copying its records.
 */
#include "document/valve_data/valve_data.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "document/packed/packed_format.h"
#include "document/packed/packed_reader.h"
#include "document/valve_data/valve_data_csv.h"
#include "document/valve_data/valve_data_json.h"
#include "framework/file_kind.h"

namespace doc {
namespace {

// A dot before the last slash belongs to a directory, so "a.b/file" has no extension.
std::string LowerExtension(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return "";
    }
    std::string ext = path.substr(dot + 1);
    // The character goes through unsigned char because tolower is undefined for negative values,
    // which bytes above 127 can be where char is signed.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

std::unique_ptr<OwnedCatalogue> ReadText(const std::string& path, const std::string& bytes,
                                         CatalogueFileKind kind, std::string* error) {
    return kind == CatalogueFileKind::Json ? ReadValveJson(bytes, path, error)
                                           : ReadValveCsv(bytes, path, error);
}

}  // namespace

CatalogueFileKind GuessCatalogueFileKind(const std::string& path, std::string_view head) {
    const std::string ext = LowerExtension(path);
    if (ext == "tsk") {
        return CatalogueFileKind::Packed;
    }
    if (ext == "csv") {
        return CatalogueFileKind::Csv;
    }
    if (ext == "json") {
        return CatalogueFileKind::Json;
    }
    // The magic's high byte comes first in the file; the length test keeps a file of one byte or
    // none from being read past its end.
    if (head.size() >= 2 && static_cast<unsigned char>(head[0]) == (packed::kMagic >> 8) &&
        static_cast<unsigned char>(head[1]) == (packed::kMagic & 0xFF)) {
        return CatalogueFileKind::Packed;
    }
    // A UTF-8 byte order mark would otherwise hide the bracket that tells JSON from CSV.
    if (head.substr(0, 3) == "\xEF\xBB\xBF") {
        head.remove_prefix(3);
    }
    // Blank or empty content counts as CSV, whose reader then reports what is lacking.
    const std::size_t first = head.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && head[first] == '[' ? CatalogueFileKind::Json
                                                                 : CatalogueFileKind::Csv;
}

std::unique_ptr<OwnedCatalogue> ReadValveData(const std::string& path, std::string* error) {
    std::string bytes;
    if (!fw::ReadRegularFile(path, kMaxValveDataBytes, &bytes, error)) {
        return nullptr;
    }
    CatalogueFileKind kind = GuessCatalogueFileKind(path, bytes);
    if (kind == CatalogueFileKind::Packed) {
        // A packed file named on purpose is still not valve data; read it by content.
        kind = GuessCatalogueFileKind("", bytes);
        if (kind == CatalogueFileKind::Packed) {
            *error = path + ": this is a packed catalogue file, not CSV or JSON valve data";
            return nullptr;
        }
    }
    return ReadText(path, bytes, kind, error);
}

std::unique_ptr<OwnedCatalogue> ReadCatalogueFile(const std::string& path, std::string* error) {
    std::string bytes;
    if (!fw::ReadRegularFile(path, kMaxValveDataBytes, &bytes, error)) {
        return nullptr;
    }
    const CatalogueFileKind kind = GuessCatalogueFileKind(path, bytes);
    if (kind != CatalogueFileKind::Packed) {
        return ReadText(path, bytes, kind, error);
    }
    if (bytes.size() > static_cast<std::size_t>(packed::kMaxFileLength)) {
        *error = path + ": file is too long: " + std::to_string(bytes.size()) +
                 " bytes, a packed catalogue has at most " + std::to_string(packed::kMaxFileLength);
        return nullptr;
    }
    PackedReadResult read = ReadPackedImage(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                            bytes.size(), PackedSource::Untrusted);
    if (!read.catalogue) {
        *error = path + ": " + read.error;
        return nullptr;
    }
    // Lets go of the file's bytes once they are decoded; clear() would usually keep the buffer.
    bytes = std::string();
    return OwnedCatalogue::Adopt(std::move(read.catalogue));
}

}  // namespace doc
