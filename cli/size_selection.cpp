/*
 * Finds one size in a catalogue, by names or by three indices, and returns it as a SizeRef.
 * TakeSize chooses the way and hands back the arguments it did not use. Names go through PickOne,
 * which insists on exactly one match; indices are parsed and checked against the counts. Both ways
 * end in MakeRef, whose pointers lead into the catalogue's arrays, so those must outlive the
 * SizeRef.
 */
#include "cli/size_selection.h"

#include <charconv>
#include <functional>

#include "cli/cli_error.h"
#include "cli/cp1252.h"

using core::BuiltInCatalogue;
using core::Catalogue;
using core::Manufacturer;
using core::ValveType;

namespace cli {
namespace {

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Index of the one candidate that matches, or a usage error naming the candidates: all of
// them when none matches, the matching ones when several do.
int PickOne(int count, const std::function<bool(int)>& matches,
            const std::function<std::string(int)>& shown, const std::string& what,
            const std::string& given, bool indexHint = true) {
    // Collects all matches instead of stopping at the first, because a second one makes the name
    // ambiguous.
    std::vector<int> hits;
    for (int i = 0; i < count; ++i) {
        if (matches(i)) {
            hits.push_back(i);
        }
    }
    if (hits.size() == 1) {
        return hits.front();
    }
    std::string list;
    if (hits.empty()) {
        for (int i = 0; i < count; ++i) {
            list += (i ? ", " : "") + shown(i);
        }
        if (count == 0) {
            list = "none";
        }
        throw UsageError("unknown " + what + " " + Quoted(given) + "; candidates: " + list);
    }
    // Matches at positions 1 and 4 read "A (index 1), B (index 4)". The number is the position
    // among all candidates, which is what --index expects, and it tells apart entries that are
    // shown alike.
    for (std::size_t k = 0; k < hits.size(); ++k) {
        list += (k ? ", " : "") + shown(hits[k]);
        if (indexHint) {
            list += " (index " + std::to_string(hits[k]) + ")";
        }
    }
    throw UsageError("ambiguous " + what + " " + Quoted(given) + "; candidates: " + list +
                     (indexHint ? "; use --index" : ""));
}

// Does no range check: the indices must come from PickOne or have passed the checks in
// FindSizeByIndex. The owner is left for the TakeSize that works on Args to set.
SizeRef MakeRef(const Catalogue& catalogue, int m, int t, int s) {
    SizeRef ref;
    ref.manufacturer = m;
    ref.type = t;
    ref.size = s;
    ref.catalogue = catalogue;
    ref.pManufacturer = &catalogue.manufacturers[m];
    ref.pType = &ref.pManufacturer->types[t];
    ref.pSize = &ref.pType->sizes[s];
    return ref;
}

// The whole text must be one number from 0 up. "1x" fails because parsing stops before the end, a
// value too large for int sets an error code, and "-1" parses but fails the last test. After a
// failure *value may have changed, so it must not be used.
bool ParseIndex(std::string_view text, int* value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, *value);
    return !text.empty() && result.ec == std::errc() && result.ptr == end && *value >= 0;
}

}  // namespace

// Names are compared as UTF-8, the form in which they are also listed, and must match exactly,
// including case.
int FindManufacturerByName(const Catalogue& catalogue, const std::string& name, bool indexHint) {
    const Manufacturer* makers = catalogue.manufacturers;
    return PickOne(
        catalogue.count, [&](int i) { return Cp1252ToUtf8(makers[i].name) == name; },
        [&](int i) { return Cp1252ToUtf8(makers[i].name); }, "manufacturer", name, indexHint);
}

int FindTypeByName(const Manufacturer& maker, const std::string& type, bool indexHint) {
    return PickOne(
        *maker.typeCount,
        [&](int i) {
            const char* name = maker.types[i].name;
            // Accepts the stored name as well as the form with the arrow, so a type copied from
            // the candidates list is found again.
            return Cp1252ToUtf8(name) == type || Cp1252ToUtf8(TypeDisplayName(name)) == type;
        },
        [&](int i) { return Cp1252ToUtf8(TypeDisplayName(maker.types[i].name)); },
        "type of " + Cp1252ToUtf8(maker.name), type, indexHint);
}

SizeRef FindSizeByNames(const Catalogue& catalogue, const std::string& manufacturer,
                        const std::string& type, const std::string& size) {
    // Each step searches only within the result of the one before, so the same type name under two
    // manufacturers is not ambiguous.
    const int m = FindManufacturerByName(catalogue, manufacturer, true);
    const Manufacturer& maker = catalogue.manufacturers[m];
    const std::string makerName = Cp1252ToUtf8(maker.name);
    const int t = FindTypeByName(maker, type, true);

    const ValveType& valveType = maker.types[t];
    const int s = PickOne(
        valveType.sizeCount,
        [&](int i) {
            const std::string name = Cp1252ToUtf8(valveType.sizes[i].name);
            // A size stored as "15" is found by "15" and by "DN15", but not by "dn15".
            return name == size || "DN" + name == size;
        },
        [&](int i) { return "DN" + Cp1252ToUtf8(valveType.sizes[i].name); },
        "size of " + makerName + " " + Cp1252ToUtf8(TypeDisplayName(valveType.name)), size);

    return MakeRef(catalogue, m, t, s);
}

SizeRef FindSizeByIndex(const Catalogue& catalogue, const std::string& indices) {
    const std::size_t comma1 = indices.find(',');
    const std::size_t comma2 =
        comma1 == std::string::npos ? std::string::npos : indices.find(',', comma1 + 1);
    int m = 0;
    int t = 0;
    int s = 0;
    const std::string_view text(indices);
    // For "0,12,3" the commas are at 1 and 4, so the middle part starts at 2 and has 4 - 1 - 1 = 2
    // characters, "12". A third comma stays in the last part, where ParseIndex refuses it.
    if (comma2 == std::string::npos || !ParseIndex(text.substr(0, comma1), &m) ||
        !ParseIndex(text.substr(comma1 + 1, comma2 - comma1 - 1), &t) ||
        !ParseIndex(text.substr(comma2 + 1), &s)) {
        throw UsageError("--index " + Quoted(indices) + " is not M,T,S (three indices from 0)");
    }
    // With a count of 12 the message gives the range 0..11; an empty list has no range to show.
    const auto outOfRange = [&](const std::string& what, int count) {
        return UsageError("--index " + indices + ": " + what + " index out of range" +
                          (count > 0 ? " 0.." + std::to_string(count - 1) : " (there is none)"));
    };
    // The order matters: each index is checked before it is used to reach the next count.
    // ParseIndex has already ruled out negative values.
    if (m >= catalogue.count) {
        throw outOfRange("manufacturer", catalogue.count);
    }
    const Manufacturer& maker = catalogue.manufacturers[m];
    if (t >= *maker.typeCount) {
        throw outOfRange("type", *maker.typeCount);
    }
    if (s >= maker.types[t].sizeCount) {
        throw outOfRange("size", maker.types[t].sizeCount);
    }
    return MakeRef(catalogue, m, t, s);
}

SizeRef TakeSize(const Catalogue& catalogue, const std::vector<std::string>& positional,
                 const std::string* indexSpec, std::vector<std::string>* rest) {
    if (indexSpec != nullptr) {
        *rest = positional;
        // With indices no positional argument belongs to the size, so all of them go to rest; the
        // form with names uses up the first three.
        return FindSizeByIndex(catalogue, *indexSpec);
    }
    if (positional.size() < 3) {
        throw UsageError("a size is needed: MANUFACTURER TYPE SIZE or --index M,T,S");
    }
    rest->assign(positional.begin() + 3, positional.end());
    return FindSizeByNames(catalogue, positional[0], positional[1], positional[2]);
}

SizeRef TakeSize(const Args& args, std::vector<std::string>* rest) {
    const std::string index = args.Value("--index", "");
    // The pointer is null only when --index is absent. An empty value therefore still counts as
    // given and is refused as not being M,T,S, instead of falling back to names.
    SizeRef ref =
        TakeSize(args.catalogue, args.positional, args.Has("--index") ? &index : nullptr, rest);
    // A plain pointer that does not keep the owner alive, so args must outlive the use of it.
    ref.owner = args.catalogueOwner.get();
    return ref;
}

SizeRef TakeOnlySize(const Args& args) {
    std::vector<std::string> rest;
    const SizeRef ref = TakeSize(args, &rest);
    // For commands that take nothing besides the size, a leftover argument is an error and is not
    // silently dropped.
    if (!rest.empty()) {
        throw UsageError("unexpected argument \"" + rest.front() + "\"");
    }
    return ref;
}

doc::Provenance ProvenanceOf(const SizeRef& ref) {
    return doc::ProvenanceOf(ref.catalogue, ref.owner, ref.manufacturer, ref.type, ref.size);
}

// Uses the arrow and the DN prefix, both of which the lookup by names accepts.
std::string DescribeSize(const SizeRef& ref) {
    return Cp1252ToUtf8(ref.pManufacturer->name) + " " +
           Cp1252ToUtf8(TypeDisplayName(ref.pType->name)) + " DN" + Cp1252ToUtf8(ref.pSize->name);
}

}  // namespace cli
