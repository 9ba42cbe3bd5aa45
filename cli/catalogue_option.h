#pragma once

#include "cli/args.h"
#include "core/catalogue.h"

namespace doc {
class CQuentorixDoc;
}

namespace cli {

// The option every command that reads a catalogue takes, and the lines its --help adds.
inline const OptionSpec kCatalogueOption{"--catalogue", true};
inline constexpr char kCatalogueHelp[] =
    "\n"
    "  --catalogue FILE   use the catalogue of FILE instead of the built-in one: a packed\n"
    "                     catalogue file (.TSK) or valve data (.csv, .json); \"published\"\n"
    "                     is the published library shipped with the program (a file of\n"
    "                     that name is ./published)\n";

// Reads the file --catalogue names, when given, into args.catalogue. A file that cannot be
// read or breaks a rule ends the command with its one-line reason (exit status 1).
void LoadCatalogueOption(Args& args);

// Makes the document show a catalogue that outlives it, from its first size; the built-in
// catalogue is left as the document has it.
void UseCatalogue(doc::CQuentorixDoc& doc, const core::Catalogue& catalogue);

}  // namespace cli
