#include "cli/size_filter.h"

#include "cli/cli_error.h"
#include "cli/cp1252.h"

namespace cli {
namespace {

// The index of the one name that matches; a usage error naming every candidate when none or
// several do.
template <typename Matches, typename Shown>
int PickOne(int count, Matches matches, Shown shown, const std::string& what,
            const std::string& given) {
    int hit = -1;
    int hits = 0;
    for (int i = 0; i < count; ++i) {
        if (matches(i)) {
            hit = i;
            ++hits;
        }
    }
    if (hits == 1) {
        return hit;
    }
    std::string list;
    for (int i = 0; i < count; ++i) {
        if (hits == 0 || matches(i)) {
            list += (list.empty() ? "" : ", ") + shown(i);
        }
    }
    throw UsageError((hits == 0 ? "unknown " : "ambiguous ") + what + " \"" + given +
                     "\"; candidates: " + (list.empty() ? "none" : list));
}

}  // namespace

core::SizeFilter TakeSizeFilter(const core::Catalogue& catalogue,
                                const std::vector<std::string>& positional) {
    core::SizeFilter filter;
    if (positional.size() > 2) {
        throw UsageError("unexpected argument \"" + positional[2] + "\"");
    }
    if (positional.empty()) {
        return filter;
    }
    const core::Manufacturer* makers = catalogue.manufacturers;
    filter.manufacturer = PickOne(
        catalogue.count, [&](int i) { return Cp1252ToUtf8(makers[i].name) == positional[0]; },
        [&](int i) { return Cp1252ToUtf8(makers[i].name); }, "manufacturer", positional[0]);
    if (positional.size() < 2) {
        return filter;
    }
    const core::Manufacturer& maker = makers[filter.manufacturer];
    const std::string& type = positional[1];
    filter.type = PickOne(
        *maker.typeCount,
        [&](int i) {
            const char* name = maker.types[i].name;
            return Cp1252ToUtf8(name) == type || Cp1252ToUtf8(TypeDisplayName(name)) == type;
        },
        [&](int i) { return Cp1252ToUtf8(TypeDisplayName(maker.types[i].name)); },
        "type of " + Cp1252ToUtf8(maker.name), type);
    return filter;
}

}  // namespace cli
