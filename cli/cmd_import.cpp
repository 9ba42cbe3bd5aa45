/*
 * Turns a valve data file into a packed catalogue file. The data is read into an owned catalogue,
 * packed once in memory as a trial, and then saved through a document that has been given the same
 * catalogue. The trial exists for its error messages; its bytes are thrown away. After a
 * successful save, a note on stderr tells the user if the data held provenance that the packed
 * file drops.
 */
#include <cstdio>
#include <string>

#include "cli/catalogue_option.h"
#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/stderr_message_boxes.h"
#include "document/byte_buffer.h"
#include "document/packed/packed_format.h"
#include "document/packed/packed_writer.h"
#include "document/quentorix_doc.h"
#include "document/valve_data/valve_data.h"

namespace cli {
namespace {

// Whether the data says what any of its values are or where they come from, which the packed
// file will not keep.
bool HoldsProvenance(const doc::OwnedCatalogue& owned) {
    const core::Catalogue& c = owned.View();
    for (int m = 0; m < c.count; ++m) {
        for (int t = 0; t < *c.manufacturers[m].typeCount; ++t) {
            for (int s = 0; s < c.manufacturers[m].types[t].sizeCount; ++s) {
                // A size may have no notes at all, hence the null test. One size with either kind
                // of note is enough to end the search.
                const doc::SizeNotes* notes = owned.Notes(m, t, s);
                if (notes != nullptr && (!notes->values.empty() || !notes->sources.empty())) {
                    return true;
                }
            }
        }
    }
    return false;
}

int RunImport(const Args& args) {
    if (args.positional.empty()) {
        throw UsageError("no valve data given (DATA.csv or DATA.json)");
    }
    if (args.positional.size() > 1) {
        throw UsageError("unexpected argument \"" + args.positional[1] + "\"");
    }
    const std::string out = args.Value("-o", "");
    if (out.empty()) {
        throw UsageError("option -o FILE.TSK is required");
    }
    std::string error;
    const std::unique_ptr<doc::OwnedCatalogue> owned =
        doc::ReadValveData(args.positional.front(), &error);
    if (!owned) {
        throw Failure(error);
    }

    // A trial pack tells how many bytes a catalogue needs that the format cannot hold, which
    // the document's save only reports as too much.
    {
        // The braces end the life of quiet before the message boxes for the real save are set up,
        // so the two never overlap. Its last message serves as the reason when the packing fails
        // for something other than size.
        StderrMessageBoxes quiet("", nullptr, true);
        doc::CPackedWriter writer;
        doc::CByteBuffer image;
        if (!writer.Pack(owned->View(), 3, 0, image)) {
            // The byte count is compared with the limit because Pack can fail for other reasons
            // too, and only an excess may be reported as one.
            if (writer.GetNeededBytes() > doc::packed::kMaxChunkTotal) {
                throw Failure(out + ": the catalogue needs " +
                              std::to_string(writer.GetNeededBytes()) +
                              " bytes of packed data; a packed catalogue file holds at most " +
                              std::to_string(doc::packed::kMaxChunkTotal));
            }
            throw Failure(out + ": " +
                          (quiet.last.empty() ? "the catalogue cannot be packed" : quiet.last));
        }
    }

    doc::CQuentorixDoc document;
    if (!document.OnNewDocument()) {
        throw Failure("cannot create the document");
    }
    // The document gets a view, so owned must outlive it. It is declared earlier in this function
    // and is therefore destroyed after the document.
    UseCatalogue(document, owned->View());
    StderrMessageBoxes boxes("import: " + out + ": ", &document);
    if (document.OnSaveDocument(out)) {
        // The note goes to stderr and leaves the exit status at success, since the file itself has
        // been saved.
        if (HoldsProvenance(*owned)) {
            std::fputs(("import: " + out +
                        ": a packed file cannot hold the values and source columns; keep the CSV "
                        "file as the record of where the Kv values come from\n")
                           .c_str(),
                       stderr);
        }
        return kExitOk;
    }
    // If a message box was shown, the user already has the reason and the exit status is enough.
    // Without one the failure would be silent, so an exception supplies the text.
    if (boxes.shown == 0) {
        throw Failure(out + ": the catalogue was not saved");
    }
    return kExitFailed;
}

}  // namespace

extern const Command kImportCommand;
const Command kImportCommand{
    "import",
    "write your own valve data (CSV or JSON) as a packed catalogue file",
    "Usage: quentorix-cli import DATA.csv|DATA.json -o FILE.TSK\n"
    "\n"
    "Reads valve data and writes it as a packed catalogue file through the document's save.\n"
    "CSV: a header line naming the columns manufacturer, type, size, position and kv, and\n"
    "optionally short_name, kv_format (0-4), source, values and shares; then one line per\n"
    "table point. JSON: what list --json prints. Without kv_format a size keeps the most Kv\n"
    "decimals written (1.20: two), or float storage when its values need more.\n"
    "A file that breaks a rule is refused with FILE:LINE: and the reason, exit status 1.\n"
    "\n"
    "  -o FILE.TSK   the packed catalogue file, written through a temporary file beside it\n",
    {{"-o", true}},
    RunImport,
    false,
};

}  // namespace cli
