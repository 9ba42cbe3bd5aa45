#pragma once

#include <string>
#include <vector>

#include "cli/args.h"
#include "cli/size_selection.h"

namespace cli {

// The page options of the chart as a PDF: orientation, margins and their unit.
std::vector<OptionSpec> ChartPdfOptions();
// Whether any of them was given; they mean nothing to a picture of the screen.
bool HasPageOptions(const Args& args);

// Prints the chart of the size as a one-page PDF file, the way the desktop program prints it:
// the printer layout of the chart view on a PDF printer, with the program's stored page set-up
// changed by the page options --thick and --grid. The file is replaced only once it is complete.
// Needs a QGuiApplication.
void WriteChartPdf(const SizeRef& size, const Args& args, const std::string& path);

}  // namespace cli
