#pragma once

#include <string>

#include "cli/size_selection.h"

namespace cli {

// The SYLK text of the size's settings table at the row step, exactly the bytes the desktop
// program's Copy command puts on the clipboard.
std::string TableSylk(const SizeRef& ref, int step);

}  // namespace cli
