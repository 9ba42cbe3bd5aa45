/*
 * Reads the library text through the CSV reader, with its reserved name in errors.
 */
#include "document/valve_data/published_library.h"

#include "document/valve_data/valve_data_csv.h"

namespace doc {

std::unique_ptr<OwnedCatalogue> ReadPublishedLibrary(std::string* error) {
    return ReadValveCsv(PublishedLibraryText(), kPublishedLibraryName, error);
}

}  // namespace doc
