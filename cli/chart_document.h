#pragma once

#include "cli/size_selection.h"
#include "document/quentorix_doc.h"
#include "platform/qt/image_view_host.h"
#include "views/chart_view.h"

namespace cli {

// The chart as the desktop program shows it: the document on the built-in catalogue, the chart
// attached to it in a window of the given client size, the initial update sent, and the size
// selected, with its rows at the table points. Both the pictures and the printed page start
// from it.
class ChartDocument {
  public:
    ChartDocument(const SizeRef& size, int width, int height, bool thickLine, bool grid);
    ChartDocument(const ChartDocument&) = delete;
    ChartDocument& operator=(const ChartDocument&) = delete;

    doc::CQuentorixDoc doc;
    qtp::ImageViewHost host;
    CQuentorixView view;
};

}  // namespace cli
