/*
 * Loads the catalogue that a command line names, and points a document at a catalogue. Loading
 * leaves both the view and the owner of its records in args, so the owner has to live as long as
 * the view is used; without the option, args stays as it was.
 */
#include "cli/catalogue_option.h"

#include "cli/cli_error.h"
#include "document/quentorix_doc.h"
#include "document/valve_data/published_library.h"
#include "document/valve_data/valve_data.h"

namespace cli {

void LoadCatalogueOption(Args& args) {
    if (!args.Has(kCatalogueOption.name)) {
        return;
    }
    const std::string path = args.Value(kCatalogueOption.name, "");
    if (path.empty()) {
        throw UsageError("--catalogue needs a file name");
    }
    std::string error;
    // The reserved name means the shipped library; a file of that name is "./published".
    std::unique_ptr<doc::OwnedCatalogue> owned = path == doc::kPublishedLibraryName
                                                     ? doc::ReadPublishedLibrary(&error)
                                                     : doc::ReadCatalogueFile(path, &error);
    if (!owned) {
        throw Failure(error);
    }
    // The view is taken before the move, because owned is null after it.
    args.catalogue = owned->View();
    args.catalogueOwner = std::move(owned);
}

void UseCatalogue(doc::CQuentorixDoc& doc, const core::Catalogue& catalogue) {
    // Compares the array's address, not its contents: on the same array the document keeps its
    // selection and rows.
    if (catalogue.manufacturers == doc.m_pManufacturers) {
        return;
    }
    doc.m_pManufacturers = catalogue.manufacturers;
    doc.m_nManufacturers = catalogue.count;
    doc.m_nManufacturer = 0;
    doc.m_nType = 0;
    doc.m_nSize = 0;
    doc.m_pSize = catalogue.count > 0 ? &catalogue.manufacturers[0].types[0].sizes[0] : nullptr;
    doc.m_nStep = 0;
    doc.m_nSelRow = -1;
    doc.m_nRows = 0;
    doc.BuildRows();
}

}  // namespace cli
