#pragma once

#include <string>
#include <vector>

#include "cli/args.h"
#include "core/catalogue.h"
#include "document/valve_data/provenance.h"

namespace doc {
class OwnedCatalogue;
}

namespace cli {

// One size of a catalogue with its indices.
struct SizeRef {
    int manufacturer = 0;
    int type = 0;
    int size = 0;
    const core::Manufacturer* pManufacturer = nullptr;
    const core::ValveType* pType = nullptr;
    const core::ValveSize* pSize = nullptr;
    core::Catalogue catalogue{};  // the catalogue the indices count in
    // The owner of the catalogue's records when they were read from valve data, which knows
    // their provenance; null for the built-in catalogue and a packed file's image.
    const doc::OwnedCatalogue* owner = nullptr;
};

// Finds a size by its names, matched exactly against the catalogue's names decoded to UTF-8:
// the manufacturer by name, the type by long name (its soft hyphen also matches "->"), the size
// with or without "DN". An unknown or ambiguous name throws a usage error naming the candidates.
SizeRef FindSizeByNames(const core::Catalogue& catalogue, const std::string& manufacturer,
                        const std::string& type, const std::string& size);

// The manufacturer of the catalogue, or the type of the manufacturer, that a name given on the
// command line means, matched as FindSizeByNames matches it. An unknown or ambiguous name
// throws a usage error naming the candidates; with indexHint, ambiguous candidates carry their
// indices and the message points to --index.
int FindManufacturerByName(const core::Catalogue& catalogue, const std::string& name,
                           bool indexHint);
int FindTypeByName(const core::Manufacturer& manufacturer, const std::string& name, bool indexHint);

// Finds a size by "M,T,S", three 0-based indices; throws a usage error for a malformed or
// out-of-range index.
SizeRef FindSizeByIndex(const core::Catalogue& catalogue, const std::string& indices);

// Takes the size from --index or from the first three positional arguments, and returns the
// positional arguments that are left.
SizeRef TakeSize(const core::Catalogue& catalogue, const std::vector<std::string>& positional,
                 const std::string* indexSpec, std::vector<std::string>* rest);

// The size of the command's catalogue (built-in, or --catalogue) that a command line names, by
// --index or by its first three positional arguments; the positional arguments left over go to
// rest.
SizeRef TakeSize(const Args& args, std::vector<std::string>* rest);
// The same for a command that takes nothing else positional; a left-over argument is a usage
// error.
SizeRef TakeOnlySize(const Args& args);

// "TA STAD DN15", decoded to UTF-8, for messages.
std::string DescribeSize(const SizeRef& ref);

// What the size's values are and where they come from.
doc::Provenance ProvenanceOf(const SizeRef& ref);

}  // namespace cli
