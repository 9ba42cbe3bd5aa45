// Feeds arbitrary text to the quantity readers in every mode. An accepted quantity must be a
// finite, non-negative number in the base unit (a density within its range, a refused zero not
// zero); a refusal must be one non-empty line, since callers print it after an option's name.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/units.h"

namespace {

void Check(const core::ParsedQuantity& q, bool zeroAllowed) {
    if (q.ok()) {
        if (!std::isfinite(q.value) || q.value < 0 || (!zeroAllowed && q.value == 0)) {
            std::abort();
        }
    } else if (q.error.find('\n') != std::string::npos || q.error.find('\r') != std::string::npos) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The first byte picks the default units, so that each is tried without multiplying runs.
    const auto flowUnit = static_cast<core::FlowUnit>(size > 0 ? data[0] % 5 : 0);
    const auto pressureUnit = static_cast<core::PressureUnit>(size > 0 ? data[0] % 7 : 0);
    for (const core::ZeroIs zero : {core::ZeroIs::kAllowed, core::ZeroIs::kRefused}) {
        const bool zeroAllowed = zero == core::ZeroIs::kAllowed;
        Check(core::ParseFlow(text, flowUnit, zero), zeroAllowed);
        Check(core::ParsePressure(text, pressureUnit, zero), zeroAllowed);
    }
    const core::ParsedQuantity density = core::ParseDensity(text);
    Check(density, false);
    if (density.ok() && (density.value < core::kMinDensity || density.value > core::kMaxDensity)) {
        std::abort();
    }
    return 0;
}
