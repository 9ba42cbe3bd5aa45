#pragma once

// The physics of a balancing valve: Kv is the flow in m³/h of water (1000 kg/m³) at a pressure
// drop of 1 bar, so q = Kv · √(Δp / 1 bar · 1000 / ρ). Flows are in l/h, pressure drops in kPa,
// densities in kg/m³ throughout.

namespace core {

// Kv / Cv: Cv is the flow in US gallons per minute at 1 psi, so the factor follows from the
// gallon and the psi alone (0.8649776738...).
double KvPerCv();
double CvFromKv(double kv);
double KvFromCv(double cv);

// The flow that a pressure drop drives through Kv. Requires kv >= 0, dpKpa >= 0, density > 0.
double FlowFromKv(double kv, double dpKpa, double density);

// The pressure drop that a flow makes through Kv: (q / Kv)² · ρ / 1000 bar. Infinite for a
// positive flow through Kv 0 (a closed valve), 0 for no flow.
double PressureDropFromFlow(double kv, double flowLh, double density);

// The Kv that passes the flow at the pressure drop. Requires dpKpa > 0.
double RequiredKv(double flowLh, double dpKpa, double density);

}  // namespace core
