#include "ui/chart_view.h"

// Until the printing code joins, the printing commands do nothing.
void CQuentorixView::OnPagePrinterSetup() {}
void CQuentorixView::OnFilePrint() {}
void CQuentorixView::OnFilePrintPreview() {}
