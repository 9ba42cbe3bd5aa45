/*
 * Turns JSON text into an owned catalogue, or into null and a message of the form NAME:LINE:
 * reason. The parser first builds a tree whose nodes remember their lines; a mapper then walks it
 * depth first, from manufacturer to type to size, and fills plain catalogue data. Each check
 * stores its message and returns false, and every caller passes that false straight up, so the
 * first fault ends the walk. Only data that passed the whole walk is handed on to be built into
 * the catalogue; a partly filled one is dropped.
 */
#include "document/valve_data/valve_data_json.h"

#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "core/provenance.h"
#include "document/json.h"
#include "document/packed/packed_reader.h"
#include "document/valve_data/valve_data_csv.h"
#include "document/valve_data/valve_names.h"
#include "framework/cp1252.h"

namespace doc {
namespace {

// Limits the entries of each checked array as well as pointCount. The message in Array spells out
// 255, so the two must change together.
constexpr int kMaxCount = 255;
using Node = JsonNode;

// "TA STAD", for messages.
std::string Named(const std::string& maker, const std::string& type) {
    std::string named = maker;
    named += ' ';
    named += type;
    return named;
}

// Maps the parsed value onto the catalogue, checking every rule on the way.
class Mapper {
  public:
    explicit Mapper(const std::string& name) : m_name(name) {}

    // On false, out is left partly filled and must not be used; Error() then says why.
    bool Catalogue(const Node& root, CatalogueData* out);
    const std::string& Error() const { return m_error; }

  private:
    // Returns false so that a check can report and leave in one statement. The line given is that
    // of the node passed in, so callers pass the narrowest node that shows the fault.
    bool Fail(const Node& at, const std::string& what) {
        m_error = m_name + ":" + std::to_string(at.line) + ": " + OneLine(what);
        return false;
    }
    // The members of an object, exactly the names given, in any order; the names from index
    // `required` on may be left out (their entries stay null).
    bool Members(const Node& object, const char* what, std::initializer_list<const char*> names,
                 std::vector<const Node*>* found, std::size_t required = ~std::size_t{0}) {
        if (object.kind != Node::Kind::Object) {
            return Fail(object, std::string(what) + " is not a JSON object");
        }
        // Null marks a name not met yet. The duplicate test and the test for missing members below
        // both rely on it.
        found->assign(names.size(), nullptr);
        for (const auto& [key, value] : object.members) {
            std::size_t i = 0;
            for (const char* n : names) {
                if (key == n) {
                    break;
                }
                ++i;
            }
            // The search ran through all names without a match, so the key is unknown.
            if (i == names.size()) {
                return Fail(value, std::string(what) + " has the unknown member \"" + key + "\"");
            }
            if ((*found)[i] != nullptr) {
                return Fail(value, std::string(what) + " has the member \"" + key + "\" twice");
            }
            (*found)[i] = &value;
        }
        // Only the first `required` names are enforced. The default is the largest size_t, which
        // no index reaches, so every name is then mandatory. A size passes 5 with seven names:
        // values and source may be absent, name to kv may not.
        std::size_t i = 0;
        for (const char* n : names) {
            if (i >= required) {
                break;
            }
            if ((*found)[i++] == nullptr) {
                return Fail(object, std::string(what) + " lacks the member \"" + n + "\"");
            }
        }
        return true;
    }
    bool Array(const Node& node, const std::string& what, std::size_t least) {
        if (node.kind != Node::Kind::Array) {
            return Fail(node, what + " is not a JSON array");
        }
        if (node.items.size() < least) {
            return Fail(node, what + " is empty");
        }
        if (node.items.size() > static_cast<std::size_t>(kMaxCount)) {
            return Fail(node, what + " has more than 255 entries");
        }
        return true;
    }
    bool Name(const Node& node, NameKind kind, std::string* out, std::string* shown) {
        if (node.kind != Node::Kind::String) {
            return Fail(node, "a name is not a JSON string");
        }
        std::string why;
        // The catalogue keeps the encoded form, while messages use that form decoded again, so
        // they show the name as it was stored.
        if (!EncodeName(node.text, kind, out, &why)) {
            return Fail(node, why);
        }
        *shown = DecodeName(out->c_str(), kind);
        return true;
    }
    // The whole text must be consumed: "12.5" stops at the point and is refused, as is "1e2". A
    // number too big for long comes back as an error code and gets the same message. *value is
    // written only on success.
    bool Integer(const Node& node, const std::string& what, long max, long* value) {
        long v = -1;
        const char* end = node.text.data() + node.text.size();
        const auto result = std::from_chars(node.text.data(), end, v);
        if (node.kind != Node::Kind::Number || result.ec != std::errc() || result.ptr != end ||
            v < 0 || v > max) {
            return Fail(node, what + " " + (node.kind == Node::Kind::Number ? node.text : "value") +
                                  " is not a whole number from 0 to " + std::to_string(max));
        }
        *value = v;
        return true;
    }
    bool Size(const Node& node, const std::string& owner, SizeData* out);
    // The optional values and source of a size, as list --json writes them (source may be null).
    bool Provenance(const Node* values, const Node* source, const std::string& what,
                    SizeNotes* out) {
        // A null pointer means the member was left out; a JSON null is accepted for source only.
        if (values != nullptr) {
            core::ValuesKind kind{};
            if (values->kind != Node::Kind::String ||
                !core::ValuesFromName(values->text.c_str(), &kind)) {
                return Fail(*values, "values of " + what +
                                         " is not \"illustrative\", \"given\", \"published\" "
                                         "or \"own\"");
            }
            out->values = values->text;
        }
        if (source != nullptr && source->kind != Node::Kind::Null) {
            if (source->kind != Node::Kind::String || !IsFreeText(source->text)) {
                return Fail(*source, "source of " + what + " is not a string of UTF-8 text");
            }
            // An empty source counts as none, so sources stays empty and Size has nothing to
            // repeat for the points.
            if (!source->text.empty()) {
                out->sources.push_back(source->text);
            }
        }
        return true;
    }
    // Records a manufacturer or type name among those of its level (by FoldCase, with the name
    // as shown): the same name twice, or two that differ only in letter case, are refused.
    bool Unique(std::map<std::string, std::string>* seen, const std::string& name,
                const std::string& shown, const Node& at, const char* what,
                const std::string& owner) {
        // emplace leaves an existing entry alone, so `it` then points to the first name seen. With
        // "TA" recorded, a second "TA" appears twice, while "Ta" folds to the same key but is
        // shown differently and is called ambiguous.
        const auto [it, added] = seen->emplace(FoldCase(name), shown);
        if (added) {
            return true;
        }
        if (it->second == shown) {
            return Fail(at, what + owner + shown + " appears twice");
        }
        return Fail(at, what + owner + "\"" + shown + "\" differs from \"" + it->second +
                            "\" only in letter case, which makes them ambiguous");
    }

    std::string m_name;
    std::string m_error;
    // Runs on across all manufacturers and types and is never reset, so one mapper serves one
    // catalogue.
    int m_nSizes = 0;
};

// Reads one size into out. The counts are compared before any position or Kv is stored, so on
// success positions, the Kv vector in use and any sources have one entry per point.
bool Mapper::Size(const Node& node, const std::string& owner, SizeData* out) {
    std::vector<const Node*> m;
    std::string shown;
    // The order of these names fixes the indices used below, m[0] for name up to m[6] for source.
    // Members must succeed before m[0] is followed, because it may be null otherwise.
    if (!Members(node, "a size",
                 {"name", "pointCount", "kvFormat", "positions", "kv", "values", "source"}, &m,
                 5) ||
        !Name(*m[0], NameKind::Size, &out->name, &shown)) {
        return false;
    }
    const std::string what = owner + " DN" + shown;
    if (!Provenance(m[5], m[6], what, &out->notes)) {
        return false;
    }
    long points = 0;
    long format = 0;
    if (!Integer(*m[1], "pointCount of " + what, kMaxCount, &points) ||
        !Integer(*m[2], "kvFormat of " + what, 4, &format) ||
        !Array(*m[3], "positions of " + what, 1) || !Array(*m[4], "kv of " + what, 1)) {
        return false;
    }
    if (points < 1) {
        return Fail(*m[1], what + " has no points");
    }
    // pointCount repeats what the arrays already tell, and all three must agree: 3 with three
    // positions and two kv values is refused.
    if (m[3]->items.size() != static_cast<std::size_t>(points) ||
        m[4]->items.size() != static_cast<std::size_t>(points)) {
        return Fail(node, what + ": pointCount " + std::to_string(points) + ", but " +
                              std::to_string(m[3]->items.size()) + " positions and " +
                              std::to_string(m[4]->items.size()) + " kv values");
    }
    out->kvFormat = static_cast<int>(format);
    // JSON gives one source per size but the notes hold one per point, so with 3 points the single
    // entry becomes three equal ones. This has to wait until points is checked.
    if (!out->notes.sources.empty()) {
        // A copy: the vector's growth would move the element it is given.
        const std::string source = out->notes.sources.front();
        out->notes.sources.assign(static_cast<std::size_t>(points), source);
    }
    for (const Node& p : m[3]->items) {
        long v = 0;
        if (!Integer(p, "position of " + what, 65535, &v)) {
            return false;
        }
        // Equal neighbours are refused too: 1000 then 1000 does not ascend. The first position has
        // no predecessor, hence the test for empty before back().
        if (!out->positions.empty() && v <= out->positions.back()) {
            return Fail(p, "positions of " + what +
                               " do not ascend: " + std::to_string(out->positions.back()) +
                               " then " + std::to_string(v) + " hundredths");
        }
        out->positions.push_back(static_cast<std::uint16_t>(v));
    }
    for (const Node& k : m[4]->items) {
        // kvFormat decides which vector is filled: 1 to 4 take whole numbers unchanged into
        // kvStored, 0 takes floats into kvFloat.
        if (format != 0) {
            long v = 0;
            if (!Integer(k, "stored kv of " + what, 65535, &v)) {
                return false;
            }
            out->kvStored.push_back(static_cast<std::uint16_t>(v));
            continue;
        }
        float v = 0;
        const char* end = k.text.data() + k.text.size();
        const auto result = std::from_chars(k.text.data(), end, v);
        // The sign is tested on the text because "-0" parses to a zero that v < 0 lets through.
        // Reading k.text[0] relies on the earlier tests, as a successful parse means the text is
        // not empty.
        if (k.kind != Node::Kind::Number || result.ec != std::errc() || result.ptr != end ||
            !std::isfinite(v) || v < 0 || k.text[0] == '-') {
            return Fail(k, "kv of " + what + " " +
                               (k.kind == Node::Kind::Number ? k.text : std::string("value")) +
                               " is not a finite number from 0 that a 32-bit float holds");
        }
        out->kvFloat.push_back(v);
    }
    return true;
}

bool Mapper::Catalogue(const Node& root, CatalogueData* out) {
    if (!Array(root, "the catalogue", 1)) {
        return false;
    }
    std::map<std::string, std::string> makers;
    for (const Node& mn : root.items) {
        std::vector<const Node*> m;
        // md refers into the vector, so no further manufacturer may be added while it is in use;
        // td and sd below depend on the same rule.
        ManufacturerData& md = out->emplace_back();
        std::string maker;
        // The order matters: Members fills m, Name then sets maker, and only after that is maker
        // used in the text for Array.
        if (!Members(mn, "a manufacturer", {"name", "types"}, &m) ||
            !Name(*m[0], NameKind::Manufacturer, &md.name, &maker) ||
            !Array(*m[1], "types of " + maker, 1)) {
            return false;
        }
        if (!Unique(&makers, md.name, maker, *m[0], "manufacturer ", "")) {
            return false;
        }
        // Starts afresh for each manufacturer, so two manufacturers may have a type of the same
        // name.
        std::map<std::string, std::string> types;
        for (const Node& tn : m[1]->items) {
            std::vector<const Node*> t;
            TypeData& td = md.types.emplace_back();
            std::string type;
            std::string shortShown;
            if (!Members(tn, "a type", {"name", "shortName", "sizes"}, &t) ||
                !Name(*t[0], NameKind::Type, &td.name, &type) ||
                !Name(*t[1], NameKind::ShortName, &td.shortName, &shortShown) ||
                !Array(*t[2], "sizes of " + Named(maker, type), 1)) {
                return false;
            }
            if (!Unique(&types, td.name, type, *t[0], "type ", maker + " ")) {
                return false;
            }
            std::set<std::string> sizes;
            for (const Node& sn : t[2]->items) {
                SizeData& sd = td.sizes.emplace_back();
                if (!Size(sn, Named(maker, type), &sd)) {
                    return false;
                }
                // The packed file holds no more, so a larger catalogue is refused as it comes.
                if (++m_nSizes > kMaxPackedSizes) {
                    return Fail(sn, "more than " + std::to_string(kMaxPackedSizes) +
                                        " sizes, which a packed catalogue file cannot hold");
                }
                // Sizes are compared by their encoded names, exactly and without folding case, and
                // only within one type. Size must have run first, since it fills sd.name.
                if (!sizes.insert(sd.name).second) {
                    std::string what = "size " + Named(maker, type);
                    what += " DN";
                    what += DecodeName(sd.name.c_str(), NameKind::Size);
                    what += " appears twice";
                    return Fail(sn, what);
                }
            }
        }
    }
    return true;
}

}  // namespace

// error must point to a string; it is written only when the result is null.
std::unique_ptr<OwnedCatalogue> ReadValveJson(std::string_view text, const std::string& name,
                                              std::string* error) {
    Node root;
    int line = 0;
    std::string why;
    if (!ParseJson(text, &root, &line, &why)) {
        *error = name + ":" + std::to_string(line) + ": " + why;
        return nullptr;
    }
    Mapper mapper(name);
    CatalogueData data;
    if (!mapper.Catalogue(root, &data)) {
        *error = mapper.Error();
        return nullptr;
    }
    return OwnedCatalogue::Build(std::move(data));
}

}  // namespace doc
