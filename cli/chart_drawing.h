#pragma once

#include "cli/args.h"

namespace cli {

// The chart command's work, in the drawing part: the picture of the chart pane as PNG or SVG,
// or the printed page as PDF. Returns the exit status or throws CliError.
int DrawChart(const Args& args);

}  // namespace cli
