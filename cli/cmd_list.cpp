/*
 * Prints the catalogue that args carries, as an indented tree or with --json as a JSON array, and
 * accepts no positional arguments.
 */
#include "cli/catalogue_listing.h"
#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/output.h"

using core::BuiltInCatalogue;

namespace cli {
namespace {

int RunList(const Args& args) {
    if (!args.positional.empty()) {
        throw UsageError("unexpected argument \"" + args.positional.front() + "\"");
    }
    // This is a borrowed pointer, null when args has no owner; args keeps the catalogue alive
    // while the text is built. The listing functions get it beside the catalogue because
    // provenance such as an own size's source is kept by the owner, not by the plain catalogue.
    const doc::OwnedCatalogue* owner = args.catalogueOwner.get();
    WriteOutput("", args.Has("--json") ? CatalogueJson(args.catalogue, owner)
                                       : CatalogueText(args.catalogue, owner));
    return kExitOk;
}

}  // namespace

extern const Command kListCommand;
const Command kListCommand{
    "list",
    "the catalogue: manufacturers, types and sizes",
    "Usage: quentorix-cli list [--json]\n"
    "\n"
    "Prints the built-in catalogue as an indented tree: manufacturer, type, and each size\n"
    "as DN<size> with its number of table points, kvFormat, what its Kv values are\n"
    "(illustrative, given, published or own) and their source when known.\n"
    "\n"
    "  --json   a JSON array of manufacturers {name, types: [{name, shortName, sizes:\n"
    "           [{name, pointCount, kvFormat, positions, kv, values, source}]}]}; names\n"
    "           in UTF-8, positions in hundredths, kv as stored (integers, or the 32-bit\n"
    "           float's shortest decimal for kvFormat 0), source a string or null\n",
    {{"--json", false}},
    RunList,
};

}  // namespace cli
