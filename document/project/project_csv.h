#pragma once

#include <string>

#include "document/project/project.h"

// The computed table of a project as CSV, the file the command line's `report --format csv`
// writes and the desktop's Export Report writes: one header line, then one line per valve with
// its own fields and the computed ones. Numbers as every digit a double (or the setting's
// float) holds, a point as the decimal separator, empty where a value cannot be computed.

namespace doc {

// The field names in order: tag, location, manufacturer, type, size, design_flow_lh,
// design_dp_kpa, setting, measured_dp_kpa, note, then kv_required, proposal, kv_at_setting,
// measured_flow_lh, deviation_percent, status, then what the size's values are (values:
// illustrative, given, published or own) and their source, then readings_count, reading,
// flow_band_low_lh, flow_band_high_lh, kv_corrected, setting_corrected, flow_predicted_lh,
// correction, circuit, order, partner, ratio, index, target_ratio. The JSON report uses the
// same names (the band as one array, flow_band_lh), the circuit's only for a valve in one.
inline constexpr int kReportFieldCount = 32;
extern const char* const kReportFields[kReportFieldCount];

std::string ProjectReportCsv(const Project& project);

}  // namespace doc
