#pragma once

namespace cli {

// Creates the tool's one QGuiApplication on the offscreen platform if none exists yet: the chart
// and the report draw with Qt's fonts and painting, and no display is needed for them.
void EnsureGuiApplication();

}  // namespace cli
