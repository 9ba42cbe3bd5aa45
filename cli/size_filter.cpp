#include "cli/size_filter.h"

#include "cli/cli_error.h"
#include "cli/size_selection.h"

namespace cli {

core::SizeFilter TakeSizeFilter(const core::Catalogue& catalogue,
                                const std::vector<std::string>& positional) {
    core::SizeFilter filter;
    if (positional.size() > 2) {
        throw UsageError("unexpected argument \"" + positional[2] + "\"");
    }
    if (positional.empty()) {
        return filter;
    }
    // The command takes no --index, so an ambiguous name names its candidates without one.
    filter.manufacturer = FindManufacturerByName(catalogue, positional[0], false);
    if (positional.size() >= 2) {
        filter.type =
            FindTypeByName(catalogue.manufacturers[filter.manufacturer], positional[1], false);
    }
    return filter;
}

}  // namespace cli
