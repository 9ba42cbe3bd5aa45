#pragma once

#include <string>
#include <vector>

#include "core/catalogue.h"
#include "core/number_format.h"
#include "document/json.h"
#include "document/valve_data/valve_names.h"

// A building of `valves` valves over the first `sizes` built-in sizes with at least four table
// points, as a project file's text: every valve with a design Δp, set at a table position and
// measured, flows spread so that no two neighbours share a proposal. With readings above one,
// each valve keeps that many readings, each with its closed Δp, time and instrument.
inline std::string BenchProjectText(int valves, int sizes, int readings = 1) {
    struct Size {
        const core::Manufacturer* maker;
        const core::ValveType* type;
        const core::ValveSize* size;
    };
    std::vector<Size> chosen;
    for (int m = 0; m < core::BuiltInCatalogue.count; ++m) {
        const core::Manufacturer& maker = core::BuiltInCatalogue.manufacturers[m];
        for (int t = 0; t < *maker.typeCount; ++t) {
            for (int s = 0; s < maker.types[t].sizeCount; ++s) {
                const core::ValveSize& size = maker.types[t].sizes[s];
                if (size.pointCount >= 4 && static_cast<int>(chosen.size()) < sizes) {
                    chosen.push_back({&maker, &maker.types[t], &size});
                }
            }
        }
    }
    std::string text =
        "{\"format\": \"quentorix-project\", \"version\": 1, \"name\": \"Bench\", \"site\": \"\", "
        "\"engineer\": \"\", \"date\": \"2024-05-17\", \"catalogue\": null, \"density\": 1000, "
        "\"tolerance_percent\": {\"low\": -10, \"high\": 10}, \"valves\": [";
    for (int i = 0; i < valves; ++i) {
        const Size& s = chosen[static_cast<std::size_t>(i) % chosen.size()];
        const unsigned setting = s.size->positions[(i / 7) % s.size->pointCount];
        text += i ? ",\n" : "\n";
        text +=
            "{\"tag\": \"V-" + std::to_string(i) + "\", \"location\": \"Floor " +
            std::to_string(i / 40) + ", riser " + std::to_string(i % 7) + "\", \"manufacturer\": " +
            doc::JsonQuote(doc::DecodeName(s.maker->name, doc::NameKind::Manufacturer)) +
            ", \"type\": " + doc::JsonQuote(doc::DecodeName(s.type->name, doc::NameKind::Type)) +
            ", \"size\": " + doc::JsonQuote(doc::DecodeName(s.size->name, doc::NameKind::Size)) +
            ", \"design_flow_lh\": " + std::to_string(100 + (i * 37) % 1900) +
            ", \"design_dp_kpa\": " + std::to_string(5 + i % 20);
        const std::string dp = core::FormatShortest(4.0 + (i % 13) * 0.5);
        if (readings <= 1) {
            text += ", \"setting\": " + core::FormatHundredths(setting) +
                    ", \"measured_dp_kpa\": " + dp + ", \"note\": \"\"}";
            continue;
        }
        text += ", \"readings\": [";
        for (int r = 0; r < readings; ++r) {
            text += std::string(r ? ", " : "") +
                    "{\"setting\": " + core::FormatHundredths(setting) + ", \"dp_kpa\": " + dp +
                    ", \"closed_dp_kpa\": 30, \"time\": \"2024-05-17T09:0" + std::to_string(r) +
                    "\", \"instrument\": \"M1\"}";
        }
        text += "], \"note\": \"\"}";
    }
    return text + "]}\n";
}
