/*
 * Holds two commands that are each other's reverse: pack saves the catalogue from args through a
 * document, and unpack reads a packed file and prints it as text or JSON. Both take exactly one
 * file name, checked by OnlyFile. pack reports what the document's save says through message boxes
 * on stderr, while unpack raises the reader's own error text.
 */
#include <charconv>
#include <cstdio>
#include <string>

#include "cli/catalogue_listing.h"
#include "cli/catalogue_option.h"
#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "cli/stderr_message_boxes.h"
#include "cli/text_escape.h"
#include "document/packed/packed_reader.h"
#include "document/quentorix_doc.h"
#include "framework/services.h"

using core::Catalogue;
using doc::CQuentorixDoc;
using doc::PackedReadResult;
using doc::ReadPackedFile;

namespace cli {
namespace {

// Accepts a whole token that is an index below count. With 3 manufacturers, 0 to 2 pass, while 3,
// -1, \"1x\" and an empty token are refused with the valid range in the message.
int ParseManufacturer(const std::string& token, int count) {
    int value = -1;
    const char* end = token.data() + token.size();
    const auto result = std::from_chars(token.data(), end, value);
    if (token.empty() || result.ec != std::errc() || result.ptr != end || value < 0 ||
        value >= count) {
        throw UsageError("--manufacturer \"" + token + "\" is not a manufacturer index 0 to " +
                         std::to_string(count - 1));
    }
    return value;
}

std::string OnlyFile(const Args& args) {
    if (args.positional.empty()) {
        throw UsageError("no file given");
    }
    if (args.positional.size() > 1) {
        throw UsageError("unexpected argument \"" + args.positional[1] + "\"");
    }
    return args.positional.front();
}

int RunPack(const Args& args) {
    const std::string path = OnlyFile(args);
    CQuentorixDoc doc;
    if (!doc.OnNewDocument()) {
        throw Failure("cannot create the document");
    }
    // The catalogue must be in the document before --manufacturer is parsed, because
    // m_nManufacturers then supplies the upper bound of the index.
    UseCatalogue(doc, args.catalogue);
    if (args.Has("--manufacturer")) {
        doc.SelectSize(ParseManufacturer(args.Value("--manufacturer", ""), doc.m_nManufacturers), 0,
                       0, nullptr);
    }
    // The message boxes get the document's address, so they are declared after it and destroyed
    // before it.
    StderrMessageBoxes boxes("pack: " + path + ": ", &doc);
    if (doc.OnSaveDocument(path)) {
        return kExitOk;
    }
    // An exception here would repeat a reason that a message box has already shown, so it is
    // raised only when none was.
    if (boxes.shown == 0) {
        throw Failure(path + ": the catalogue was not saved");
    }
    return kExitFailed;
}

int RunUnpack(const Args& args) {
    const std::string path = OnlyFile(args);
    const PackedReadResult read = ReadPackedFile(path);
    if (!read.catalogue) {
        throw Failure(path + ": " + read.error);
    }
    // read owns the data behind this view and has to stay in scope until the output is written.
    const Catalogue catalogue = read.catalogue->View();
    // No owner is passed here, unlike in list, since a packed file holds neither the values nor
    // the source notes that one would add.
    WriteOutput("", args.Has("--json") ? CatalogueJson(catalogue) : CatalogueText(catalogue));
    return kExitOk;
}

}  // namespace

extern const Command kPackCommand;
const Command kPackCommand{
    "pack",
    "write the catalogue as a packed catalogue file",
    "Usage: quentorix-cli pack FILE [--manufacturer N]\n"
    "\n"
    "Writes the packed catalogue file of the built-in catalogue through the document's\n"
    "save. The file is written to a temporary file beside FILE and renamed over it once\n"
    "complete.\n"
    "\n"
    "  --manufacturer N   the manufacturer selected while saving (0-based); it is recorded\n"
    "                     in byte 8 of the file and changes nothing else but the CRCs\n",
    {{"--manufacturer", true}},
    RunPack,
};

extern const Command kUnpackCommand;
const Command kUnpackCommand{
    "unpack",
    "check and read a packed catalogue file, print it like list",
    "Usage: quentorix-cli unpack FILE [--json]\n"
    "\n"
    "Checks a packed catalogue file completely (magic, header, length, both CRCs, every\n"
    "reference, count and string, ascending positions, kvFormat) and prints its catalogue\n"
    "as list does. An invalid file is refused with one line saying what is wrong where,\n"
    "and exit status 1.\n"
    "\n"
    "  --json   the catalogue as list --json prints it\n",
    {{"--json", false}},
    RunUnpack,
    false,
};

}  // namespace cli
