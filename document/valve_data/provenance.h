#pragma once

#include <string>

#include "core/catalogue.h"
#include "core/provenance.h"
#include "framework/translate.h"

namespace doc {

class OwnedCatalogue;

// What a size's values are and where they come from.
struct Provenance {
    core::ValuesKind values = core::ValuesKind::Own;
    std::string source;    // UTF-8, the document the values were taken from; empty when unknown
    bool builtIn = false;  // a size of the built-in catalogue
};

// The provenance of size s of type t of manufacturer m. The built-in catalogue's comes from its
// generated table; a catalogue read from valve data from owner's notes (a size without values
// is own, its source the first one its points give); anything else, such as the image of a
// packed file, which cannot hold provenance, is own.
Provenance ProvenanceOf(const core::Catalogue& catalogue, const OwnedCatalogue* owner, int m, int t,
                        int s);

// The provenance for people, in one line: "built-in catalogue (illustrative values; check every
// value against the data sheet)", "published: SOURCE", "own data".
std::string DescribeProvenance(const Provenance& provenance);

// The line at the top of a report whose valves' values include illustrative or given ones.
inline constexpr char kCheckValveDataWarning[] = QX_TRANSLATE_NOOP(
    "document",
    "Valve data: built-in catalogue (illustrative values; check every value against the data "
    "sheet)");

}  // namespace doc
