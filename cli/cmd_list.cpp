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
    WriteOutput("",
                args.Has("--json") ? CatalogueJson(args.catalogue) : CatalogueText(args.catalogue));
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
    "as DN<size> with its number of table points and kvFormat.\n"
    "\n"
    "  --json   a JSON array of manufacturers {name, types: [{name, shortName, sizes:\n"
    "           [{name, pointCount, kvFormat, positions, kv}]}]}; names in UTF-8,\n"
    "           positions in hundredths, kv as stored (integers, or the 32-bit float's\n"
    "           shortest decimal for kvFormat 0)\n",
    {{"--json", false}},
    RunList,
};

}  // namespace cli
