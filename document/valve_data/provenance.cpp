#include "document/valve_data/provenance.h"

#include "document/valve_data/owned_catalogue.h"

namespace doc {

Provenance ProvenanceOf(const core::Catalogue& catalogue, const OwnedCatalogue* owner, int m, int t,
                        int s) {
    Provenance p;
    if (catalogue.manufacturers == core::BuiltInCatalogue.manufacturers) {
        p.values = core::BuiltInValues(m, t, s);
        p.builtIn = true;
        return p;
    }
    if (owner == nullptr || owner->View().manufacturers != catalogue.manufacturers) {
        return p;
    }
    const SizeNotes* notes = owner->Notes(m, t, s);
    if (notes == nullptr) {
        return p;
    }
    if (!notes->values.empty() && !core::ValuesFromName(notes->values.c_str(), &p.values)) {
        p.values = core::ValuesKind::Own;
    }
    for (const std::string& source : notes->sources) {
        if (!source.empty()) {
            p.source = source;
            break;
        }
    }
    return p;
}

std::string DescribeProvenance(const Provenance& p) {
    std::string text;
    const std::string where = p.builtIn ? "built-in catalogue (" : "";
    const std::string end = p.builtIn ? ")" : "";
    switch (p.values) {
        case core::ValuesKind::Illustrative:
            text = where + (p.builtIn ? "i" : "I") +
                   "llustrative values; check every value against the data sheet" + end;
            break;
        case core::ValuesKind::Given:
            text = where + (p.builtIn ? "g" : "G") +
                   "iven values, not checked against a data sheet; check every value against "
                   "the data sheet" +
                   end;
            break;
        case core::ValuesKind::Published:
            text = "published";
            break;
        case core::ValuesKind::Own:
            text = "own data";
            break;
    }
    if (!p.source.empty()) {
        text += ": " + p.source;
    }
    return text;
}

}  // namespace doc
