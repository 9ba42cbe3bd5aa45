#pragma once

#include <string>

namespace cli {

// Writes a command's complete output: to stdout when path is empty or "-", otherwise to the file,
// through a temporary file beside it that replaces it only once complete. Throws a failure
// (exit status 1) naming the file and the reason.
void WriteOutput(const std::string& path, const std::string& bytes);

}  // namespace cli
