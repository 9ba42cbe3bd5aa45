#include "core/flow.h"

#include <cmath>
#include <limits>

#include "core/units.h"

namespace core {
namespace {

constexpr double kKiloPascalPerBar = 100.0;
constexpr double kLitresPerCubicMetre = 1000.0;

// Δp in bar, scaled to the water Kv is defined for.
double WaterEquivalentBar(double dpKpa, double density) {
    return dpKpa / kKiloPascalPerBar * kWaterDensity / density;
}

}  // namespace

double KvPerCv() {
    // One Cv passes 1 US gal/min at 1 psi; as m³/h at 1 bar that is Kv = gpm in m³/h / √(psi/bar).
    const double cubicMetresPerHourPerGpm = kLitresPerUsGallon * 60.0 / kLitresPerCubicMetre;
    const double barPerPsi = kPascalPerPsi / 1e5;
    return cubicMetresPerHourPerGpm / std::sqrt(barPerPsi);
}

double CvFromKv(double kv) {
    return kv / KvPerCv();
}

double KvFromCv(double cv) {
    return cv * KvPerCv();
}

double FlowFromKv(double kv, double dpKpa, double density) {
    return kv * std::sqrt(WaterEquivalentBar(dpKpa, density)) * kLitresPerCubicMetre;
}

double PressureDropFromFlow(double kv, double flowLh, double density) {
    if (flowLh == 0.0) {
        return 0.0;
    }
    if (kv == 0.0) {
        return std::numeric_limits<double>::infinity();
    }
    const double ratio = flowLh / kLitresPerCubicMetre / kv;
    return ratio * ratio * density / kWaterDensity * kKiloPascalPerBar;
}

double RequiredKv(double flowLh, double dpKpa, double density) {
    return flowLh / kLitresPerCubicMetre / std::sqrt(WaterEquivalentBar(dpKpa, density));
}

}  // namespace core
