/*
 * Walks the catalogue by manufacturer, type and size, solves a setting for the sizes the filter
 * admits, and keeps those that have one and open far enough. The position in these loops is the
 * index stored in a match, which is why the result keeps catalogue order.
 */
#include "core/size_finder.h"

namespace core {

std::vector<SizeMatch> FindSizes(const Catalogue& catalogue, double flowLh, double dpKpa,
                                 double density, const SizeFilter& filter) {
    std::vector<SizeMatch> matches;
    for (int m = 0; m < catalogue.count; ++m) {
        if (filter.manufacturer >= 0 && m != filter.manufacturer) {
            continue;
        }
        const Manufacturer& maker = catalogue.manufacturers[m];
        for (int t = 0; t < *maker.typeCount; ++t) {
            if (filter.type >= 0 && t != filter.type) {
                continue;
            }
            const ValveType& type = maker.types[t];
            for (int s = 0; s < type.sizeCount; ++s) {
                const ValveSize* size = &type.sizes[s];
                SettingProposal proposal = ProposeSetting(size, flowLh, dpKpa, density);
                if (!proposal.found()) {
                    continue;
                }
                const double opening = OpeningFraction(size, proposal.proposal);
                if (opening < filter.minOpening) {
                    continue;
                }
                // opening is worked out before proposal is moved from. size points into the
                // catalogue, so the matches must not outlive it.
                matches.push_back({m, t, s, size, std::move(proposal), opening});
            }
        }
    }
    return matches;
}

}  // namespace core
