/*
 * Brings a document and its chart view to a drawable state by making their start-up calls in a
 * fixed order.
 */
#include "cli/chart_document.h"

#include "cli/catalogue_option.h"
#include "cli/cli_error.h"

namespace cli {

ChartDocument::ChartDocument(const SizeRef& size, int width, int height, bool thickLine, bool grid)
    : host(width, height) {
    if (!doc.OnNewDocument()) {
        throw Failure("cannot open the built-in catalogue");
    }
    // The catalogue is switched before SelectSize, whose indices count within size.catalogue and
    // could name another valve in the built-in one.
    UseCatalogue(doc, size.catalogue);
    view.Attach(&doc, &host);
    if (view.OnCreate() != 0) {
        throw Failure("cannot create the chart");
    }
    view.OnSize(width, height);
    view.m_bThickLine = thickLine;
    view.m_bGrid = grid;
    doc.SendInitialUpdate();
    doc.SelectSize(size.manufacturer, size.type, size.size, nullptr);
}

}  // namespace cli
