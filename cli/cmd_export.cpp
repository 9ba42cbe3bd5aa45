/*
 * Writes a catalogue as valve data, in CSV unless JSON is asked for. The source is the catalogue
 * that args carries, or the file named by --from, which replaces both the catalogue and its owner.
 * The text is built completely in memory, and CSV is parsed again as a test before WriteOutput
 * gets it. A catalogue that fails that test therefore leaves no output behind.
 */
#include <string>

#include "cli/catalogue_listing.h"
#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "document/valve_data/valve_data.h"
#include "document/valve_data/valve_data_csv.h"

namespace cli {
namespace {

int RunExport(const Args& args) {
    if (!args.positional.empty()) {
        throw UsageError("unexpected argument \"" + args.positional.front() + "\"");
    }
    if (args.Has("--csv") && args.Has("--json")) {
        throw UsageError("--csv and --json exclude each other");
    }
    // --from replaces the catalogue in args further down, so a --catalogue beside it would be
    // ignored without a word.
    if (args.Has("--from") && args.Has("--catalogue")) {
        throw UsageError("--from and --catalogue both name the catalogue; give one");
    }
    // The catalogue and its owner belong together and must be replaced together, since the writers
    // below get both and would otherwise pair one catalogue with another's owner.
    core::Catalogue catalogue = args.catalogue;
    std::shared_ptr<const doc::OwnedCatalogue> owner = args.catalogueOwner;
    if (args.Has("--from")) {
        std::string error;
        std::unique_ptr<doc::OwnedCatalogue> read =
            doc::ReadCatalogueFile(args.Value("--from", ""), &error);
        if (!read) {
            throw Failure(error);
        }
        // The view has to be taken before the move, which leaves read null. owner then keeps the
        // data alive until the text is written.
        catalogue = read->View();
        owner = std::move(read);
    }
    // --csv is not looked at here: CSV is what comes out whenever --json is absent.
    const std::string text = args.Has("--json") ? CatalogueJson(catalogue, owner.get())
                                                : doc::WriteValveCsv(catalogue, owner.get());
    // A packed file from outside may hold names valve data refuses; CSV that would not import
    // again is not written.
    std::string unreadable;
    // The parsed result is dropped at once; it matters only whether there is one. JSON skips this
    // test.
    if (!args.Has("--json") && !doc::ReadValveCsv(text, "the CSV", &unreadable)) {
        throw Failure("the catalogue cannot be exported as CSV that reads back: " + unreadable);
    }
    WriteOutput(args.Value("-o", ""), text);
    return kExitOk;
}

}  // namespace

extern const Command kExportCommand;
const Command kExportCommand{
    "export",
    "write the catalogue as valve data (CSV or JSON) that import reads",
    "Usage: quentorix-cli export [--from FILE.TSK] [--csv|--json] [-o FILE]\n"
    "\n"
    "Writes the built-in catalogue, or the catalogue of a packed file, in the format import\n"
    "reads, so that an export imports to the same names, positions, Kv values and kvFormats.\n"
    "CSV (the default) has one line per table point with the columns manufacturer, type,\n"
    "short_name, size, position, kv, kv_format, values and source (what the Kv values are\n"
    "and where from, as read; a packed file holds neither); each Kv has exactly its size's\n"
    "decimals (kvFormat 0: the shortest decimal that reads back as the same 32-bit float).\n"
    "\n"
    "  --from FILE   the catalogue file to export (.TSK, or valve data)\n"
    "  --csv         CSV valve data (the default)\n"
    "  --json        the catalogue as list --json prints it\n"
    "  -o FILE       write to FILE (through a temporary file beside it) instead of stdout\n",
    {{"--from", true}, {"--csv", false}, {"--json", false}, {"-o", true}},
    RunExport,
};

}  // namespace cli
