#pragma once

#include <string>

#include "framework/cp1252.h"

namespace cli {

using fw::Cp1252ToUtf8;

// A type's long name as the program shows it: its soft hyphen (0xAD) becomes "->".
std::string TypeDisplayName(const char* name);

}  // namespace cli
