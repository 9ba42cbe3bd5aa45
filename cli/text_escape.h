#pragma once

#include <string>
#include <string_view>

namespace cli {

// UTF-8 text with every control character shown as a visible escape: "\n", "\t", "\r" and
// "\x1b" for C0 and DEL, "\u009b" for C1. A name that holds a newline cannot forge lines of a
// listing, an escape sequence cannot retitle the terminal, and an error line stays one line.
// Everything else, bytes that are not UTF-8 included, passes unchanged.
std::string EscapeControls(std::string_view text);

}  // namespace cli
