#pragma once

#include <string>

class CQuentorixView;
class QStatusBar;
class QWidget;

namespace qtp {
class ViewHostWidget;
}

// Writes the chart as the file name's extension asks: .png or .svg the pane at a client size
// (its current one when width and height are 0), .pdf the printed page with the page set-up.
// The bytes are the command-line tool's for the same size and settings. False with the reason
// in error.
bool ExportChartTo(CQuentorixView& view, const std::string& path, std::string* error, int width = 0,
                   int height = 0);

// Asks for the file with a save dialog (PNG, SVG and PDF filters, the picture's width and
// height, the pane's by default) and exports the chart into it; the name offered is the
// size's, in the folder exported to last. A failure is shown in a message box with its reason.
void ExportChart(QWidget* parent, CQuentorixView& view);

// Shows the readout of the chart under the pointer in the status bar while the pointer moves
// over the chart's pane; the idle text comes back where there is none and when it leaves.
void ConnectChartReadout(qtp::ViewHostWidget& host, const CQuentorixView& view, QStatusBar& bar);
