/*
 * Gives type names their shown form through core::TypeNameWithArrow.
 */
#include "cli/cp1252.h"

#include "core/catalogue.h"

namespace cli {

std::string TypeDisplayName(const char* name) {
    return core::TypeNameWithArrow(name, '-');
}

}  // namespace cli
