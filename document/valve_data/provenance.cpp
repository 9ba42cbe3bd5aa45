/*
 * Works out what kind of values a size holds and from which document they come, and puts that into
 * one line of text. The built-in catalogue is asked first, then the notes of the owning catalogue,
 * and whatever has neither keeps the defaults of Provenance.
 */
#include "document/valve_data/provenance.h"

#include "document/valve_data/owned_catalogue.h"
#include "framework/translate.h"

namespace doc {

Provenance ProvenanceOf(const core::Catalogue& catalogue, const OwnedCatalogue* owner, int m, int t,
                        int s) {
    Provenance p;
    // The built-in catalogue is known by the address of its records, so a copy with equal values
    // does not count as built in.
    if (catalogue.manufacturers == core::BuiltInCatalogue.manufacturers) {
        p.values = core::BuiltInValues(m, t, s);
        p.builtIn = true;
        return p;
    }
    // Indices only mean something within their own catalogue: with another owner, the same m, t
    // and s would fetch the notes of an unrelated size.
    if (owner == nullptr || owner->View().manufacturers != catalogue.manufacturers) {
        return p;
    }
    const SizeNotes* notes = owner->Notes(m, t, s);
    if (notes == nullptr) {
        return p;
    }
    // An empty text keeps the default, and a word that is not recognised is set back to own
    // explicitly, whatever the failed lookup left in p.values.
    if (!notes->values.empty() && !core::ValuesFromName(notes->values.c_str(), &p.values)) {
        p.values = core::ValuesKind::Own;
    }
    // Leading entries can be empty, as the CSV reader fills them in for points that come before
    // the first source.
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
    switch (p.values) {
        case core::ValuesKind::Illustrative:
            text = p.builtIn ? QX_TR("document",
                                     "built-in catalogue (illustrative values; check every value "
                                     "against the data sheet)")
                             : QX_TR("document",
                                     "Illustrative values; check every value against the data "
                                     "sheet");
            break;
        case core::ValuesKind::Given:
            text = p.builtIn ? QX_TR("document",
                                     "built-in catalogue (given values, not checked against a "
                                     "data sheet; check every value against the data sheet)")
                             : QX_TR("document",
                                     "Given values, not checked against a data sheet; check "
                                     "every value against the data sheet");
            break;
        case core::ValuesKind::Published:
            text = QX_TR("document", "published");
            break;
        case core::ValuesKind::Own:
            text = QX_TR("document", "own data");
            break;
    }
    if (!p.source.empty()) {
        text += ": " + p.source;
    }
    return text;
}

}  // namespace doc
