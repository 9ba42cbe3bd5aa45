/*
 * Renders a whole catalogue as one string, either an indented tree for reading or a JSON array for
 * programs. Both walk the same nested loops over manufacturers, types and sizes and pass the loop
 * indices with the owner to the provenance lookup, so the counters must stay the catalogue's own
 * positions. Names go from code page 1252 to UTF-8 first and are escaped only then, with control
 * escapes in the tree and JSON quoting in the array.
 */
#include "cli/catalogue_listing.h"

#include <cmath>

#include "cli/cp1252.h"
#include "cli/text_escape.h"
#include "core/number_format.h"
#include "document/json.h"
#include "document/valve_data/provenance.h"

using core::Catalogue;
using core::KvFloat;
using core::KvU16;
using core::Manufacturer;
using core::ValveSize;
using core::ValveType;

namespace cli {
namespace {

void AppendFloat(std::string& out, float value) {
    // JSON has no NaN or infinity; a file from outside may hold them.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    out += core::FormatShortest(value);
}

// Both arrays take their length from pointCount, so positions[i] and kv[i] belong to the same
// point, and a size without points gives two empty arrays.
void AppendSizeJson(std::string& out, const ValveSize& size, const doc::Provenance& provenance) {
    out += "{\"name\": " + JsonString(Cp1252ToUtf8(size.name)) +
           ", \"pointCount\": " + std::to_string(size.pointCount) +
           ", \"kvFormat\": " + std::to_string(size.kvFormat) + ", \"positions\": [";
    for (int i = 0; i < size.pointCount; ++i) {
        out += (i ? ", " : "") + std::to_string(size.positions[i]);
    }
    out += "], \"kv\": [";
    for (int i = 0; i < size.pointCount; ++i) {
        if (i != 0) {
            out += ", ";
        }
        // kvFormat decides how the record's Kv storage is read: 0 as floats, any other value as
        // integers, which are printed unscaled.
        if (size.kvFormat == 0) {
            AppendFloat(out, KvFloat(&size)[i]);
        } else {
            out += std::to_string(KvU16(&size)[i]);
        }
    }
    out += "], \"values\": " + JsonString(core::ValuesName(provenance.values)) +
           ", \"source\": " + (provenance.source.empty() ? "null" : JsonString(provenance.source)) +
           "}";
}

}  // namespace

std::string JsonString(const std::string& text) {
    return doc::JsonQuote(text);
}

std::string CatalogueText(const Catalogue& catalogue, const doc::OwnedCatalogue* owner) {
    std::string out;
    for (int m = 0; m < catalogue.count; ++m) {
        const Manufacturer& maker = catalogue.manufacturers[m];
        // Names from a file are shown, never obeyed: controls become escapes.
        out += EscapeControls(Cp1252ToUtf8(maker.name)) + "\n";
        // typeCount points to the count, unlike sizeCount, so it must not be null even for a maker
        // without types.
        for (int t = 0; t < *maker.typeCount; ++t) {
            const ValveType& type = maker.types[t];
            // The display form is made from the 1252 name, before conversion. The JSON listing
            // skips this step and writes type.name itself.
            out += "  " + EscapeControls(Cp1252ToUtf8(TypeDisplayName(type.name))) + "\n";
            for (int s = 0; s < type.sizeCount; ++s) {
                const ValveSize& size = type.sizes[s];
                const doc::Provenance provenance = doc::ProvenanceOf(catalogue, owner, m, t, s);
                out +=
                    "    DN" + EscapeControls(Cp1252ToUtf8(size.name)) + " (" +
                    std::to_string(size.pointCount) +
                    (size.pointCount == 1 ? " point" : " points") + ", kvFormat " +
                    std::to_string(size.kvFormat) + ", " + core::ValuesName(provenance.values) +
                    (provenance.source.empty() ? std::string()
                                               : ", source: " + EscapeControls(provenance.source)) +
                    ")\n";
            }
        }
    }
    return out;
}

std::string CatalogueJson(const Catalogue& catalogue, const doc::OwnedCatalogue* owner) {
    std::string out = "[";
    for (int m = 0; m < catalogue.count; ++m) {
        const Manufacturer& maker = catalogue.manufacturers[m];
        // The separator goes before each item except the first, so no comma trails the last one,
        // which JSON would not allow.
        out += m ? ",\n" : "\n";
        out += "  {\n    \"name\": " + JsonString(Cp1252ToUtf8(maker.name)) + ",\n    \"types\": [";
        for (int t = 0; t < *maker.typeCount; ++t) {
            const ValveType& type = maker.types[t];
            out += t ? ",\n" : "\n";
            out += "      {\n        \"name\": " + JsonString(Cp1252ToUtf8(type.name)) +
                   ",\n        \"shortName\": " + JsonString(Cp1252ToUtf8(type.shortName)) +
                   ",\n        \"sizes\": [";
            for (int s = 0; s < type.sizeCount; ++s) {
                out += s ? ",\n          " : "\n          ";
                AppendSizeJson(out, type.sizes[s], doc::ProvenanceOf(catalogue, owner, m, t, s));
            }
            out += type.sizeCount ? "\n        ]\n      }" : "]\n      }";
        }
        out += *maker.typeCount ? "\n    ]\n  }" : "]\n  }";
    }
    // An empty catalogue closes on the opening line and gives "[]"; the types and sizes arrays
    // above do the same when empty.
    out += catalogue.count ? "\n]\n" : "]\n";
    return out;
}

}  // namespace cli
