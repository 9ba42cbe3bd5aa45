#!/usr/bin/env python3
"""Generates the fluid property tables in data/fluids/ and core/generated/fluid_tables.cpp.

Water comes from IAPWS-95 (Debian's python3-iapws) at 0.3 MPa, a typical heating system's
pressure, from 0 to 130 degC (liquid: 0.3 MPa boils at 133.5 degC). Ethylene and propylene glycol
solutions come from the polynomial correlations of

    Melinder, A. (2010). Properties of Secondary Working Fluids for Indirect Systems, 2nd ed.
    International Institute of Refrigeration, Paris.

for density, specific heat, dynamic viscosity and the freezing point, at 10 to 60 % by mass and
-50 to 100 degC. The glycol grid covers every temperature at every concentration so that a
mixture between two tabulated concentrations interpolates at any temperature above its own
freezing point; points below a tabulated concentration's freezing point are the correlation's
smooth continuation and are only ever used as such a partner.

    tools/gen_fluids.py           rewrite the tables and the generated source
    tools/gen_fluids.py --check   fail when a committed file differs from what is generated

The output is deterministic: the same library version always gives the same bytes.
"""

import argparse
import math
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
DATA = os.path.join(ROOT, "data", "fluids")
SOURCE = os.path.join(ROOT, "core", "generated", "fluid_tables.cpp")

WATER_PRESSURE_MPA = 0.3
WATER_T = (0, 130, 1)  # first, last, step in degC
GLYCOL_T = (-50, 100, 1)
GLYCOL_X = (10, 60, 5)  # percent by mass

# The correlations' terms: c[i][j] * (x - x_base)^i * (t - t_base)^j, x in percent, t in degC.
TERMS = ((0, 0), (0, 1), (0, 2), (0, 3), (1, 0), (1, 1), (1, 2), (1, 3), (2, 0), (2, 1),
         (2, 2), (2, 3), (3, 0), (3, 1), (3, 2), (4, 0), (4, 1), (5, 0))

GLYCOLS = {
    "ethylene_glycol": {
        "x_base": 30.8462,
        "t_base": 31.728,
        "freezing": (-1.5250e01, -8.0800e-01, -1.3340e-02, -7.2930e-05, 1.0060e-06, 1.1400e-09),
        "density": (1.0340e03, -4.7810e-01, -2.6920e-03, 4.7250e-06,
                    1.3110e00, -6.8760e-03, 4.8050e-05, 1.6900e-08,
                    7.4900e-05, 7.8550e-05, -3.9950e-07, 4.9820e-09,
                    -1.0620e-04, 1.2290e-06, -1.1530e-08,
                    -9.6230e-07, -7.2110e-08,
                    4.8910e-08),
        "specific_heat": (3.7370e03, 2.9300e00, -4.6750e-03, -1.3890e-05,
                          -1.7990e01, 1.0460e-01, -4.1470e-04, 1.8470e-07,
                          -9.9330e-02, 3.5160e-04, 5.1090e-06, -7.1380e-08,
                          2.6100e-03, -1.1890e-06, -1.6430e-07,
                          1.5370e-05, -4.2720e-07,
                          -1.6180e-06),
        "ln_viscosity": (4.7050e-01, -2.5500e-02, 1.7820e-04, -7.6690e-07,
                         2.4710e-02, -1.1710e-04, 1.0520e-06, -1.6340e-08,
                         3.3280e-06, 1.0860e-06, 1.0510e-08, -6.4750e-10,
                         1.6590e-06, 3.1570e-09, 4.0630e-10,
                         3.0890e-08, 1.8310e-10,
                         -1.8650e-09),
    },
    "propylene_glycol": {
        "x_base": 30.7031,
        "t_base": 32.7083,
        "freezing": (-1.3250e01, -6.6310e-01, -1.0940e-02, -2.2830e-04, -3.4090e-06, 1.4650e-08),
        "density": (1.0180e03, -5.4060e-01, -2.6660e-03, 1.3470e-05,
                    7.6040e-01, -9.4500e-03, 5.5410e-05, -1.3430e-07,
                    -2.4980e-03, 2.7000e-05, -4.0180e-07, 3.3760e-09,
                    -1.5500e-04, 2.8290e-06, -7.1750e-09,
                    -1.1310e-06, -2.2210e-08,
                    2.3420e-08),
        "specific_heat": (3.8820e03, 2.6990e00, -1.6590e-03, -1.0320e-05,
                          -1.3040e01, 5.0700e-02, -4.7520e-05, 1.5220e-06,
                          -1.5980e-01, 9.5340e-05, 1.1670e-05, -4.8700e-08,
                          3.5390e-04, 3.1020e-05, -2.9500e-07,
                          5.0000e-05, -7.1350e-07,
                          -4.9590e-07),
        "ln_viscosity": (6.8370e-01, -3.0450e-02, 2.5250e-04, -1.3990e-06,
                         3.3280e-02, -3.9840e-04, 4.3320e-06, -1.8600e-08,
                         5.4530e-05, -8.6000e-08, -1.5930e-08, -4.4650e-11,
                         -3.9000e-06, 1.0540e-07, -1.5890e-09,
                         -1.5870e-08, 4.4750e-10,
                         3.5640e-09),
    },
}


def span(first, last, step):
    return list(range(first, last + step, step))


def polynomial(c, x, t, fluid):
    dx = x - fluid["x_base"]
    dt = t - fluid["t_base"]
    return sum(k * dx ** i * dt ** j for k, (i, j) in zip(c, TERMS))


def freezing_point(fluid, x):
    dx = x - fluid["x_base"]
    return sum(k * dx ** i for i, k in enumerate(fluid["freezing"]))


def water_rows():
    try:
        from iapws import IAPWS95
    except ImportError:
        sys.exit("gen_fluids.py: python3-iapws is missing (tools/setup.sh installs it)")
    rows = []
    for t in span(*WATER_T):
        state = IAPWS95(T=t + 273.15, P=WATER_PRESSURE_MPA)
        if state.phase != "Liquid" and t > 0:
            sys.exit("gen_fluids.py: water at %d degC and %g MPa is not liquid" % (t, WATER_PRESSURE_MPA))
        rows.append((t, state.rho, state.cp, state.mu / state.rho * 1e6))
    return rows


def glycol_rows(fluid):
    rows = []
    for x in span(*GLYCOL_X):
        for t in span(*GLYCOL_T):
            rho = polynomial(fluid["density"], x, t, fluid)
            cp = polynomial(fluid["specific_heat"], x, t, fluid) / 1000.0
            mu = math.exp(polynomial(fluid["ln_viscosity"], x, t, fluid))  # mPa s
            rows.append((x, t, rho, cp, mu / rho * 1000.0))
    return rows


def water_csv(rows):
    out = ["# Liquid water at %g MPa from IAPWS-95 (python3-iapws), generated by tools/gen_fluids.py"
           % WATER_PRESSURE_MPA,
           "temperature_c,density_kg_m3,specific_heat_kj_kgk,kinematic_viscosity_mm2_s"]
    out += ["%d,%.4f,%.5f,%.6f" % row for row in rows]
    return "\n".join(out) + "\n"


def glycol_csv(name, rows):
    out = ["# %s in water by mass, Melinder (2010) correlations, generated by tools/gen_fluids.py"
           % name.replace("_", " "),
           "concentration_percent,temperature_c,density_kg_m3,specific_heat_kj_kgk,"
           "kinematic_viscosity_mm2_s"]
    out += ["%d,%d,%.4f,%.5f,%.6f" % row for row in rows]
    return "\n".join(out) + "\n"


def freezing_csv():
    out = ["# Freezing points of the glycol solutions, Melinder (2010), generated by tools/gen_fluids.py",
           "fluid,concentration_percent,freezing_c"]
    for name, fluid in GLYCOLS.items():
        out += ["%s,%d,%.3f" % (name, x, freezing_point(fluid, x)) for x in span(*GLYCOL_X)]
    return "\n".join(out) + "\n"


def array(name, values, fmt):
    lines = ["const double %s[] = {" % name]
    line = "   "
    for v in values:
        item = " " + fmt % v + ","
        if len(line) + len(item) > 100:
            lines.append(line)
            line = "   "
        line += item
    lines.append(line)
    lines.append("};")
    return "\n".join(lines)


def source(water, glycols):
    out = ["// Generated by tools/gen_fluids.py from the tables in data/fluids/; do not edit.",
           "",
           '#include "core/fluid_tables.h"',
           "",
           "namespace core {",
           "namespace {",
           ""]
    out.append(array("kWaterDensity", [r[1] for r in water], "%.4f"))
    out.append(array("kWaterSpecificHeat", [r[2] for r in water], "%.5f"))
    out.append(array("kWaterViscosity", [r[3] for r in water], "%.6f"))
    for name, (rows, freezing) in glycols.items():
        stem = "".join(part.capitalize() for part in name.split("_"))
        out.append(array("k%sDensity" % stem, [r[2] for r in rows], "%.4f"))
        out.append(array("k%sSpecificHeat" % stem, [r[3] for r in rows], "%.5f"))
        out.append(array("k%sViscosity" % stem, [r[4] for r in rows], "%.6f"))
        out.append(array("k%sFreezing" % stem, freezing, "%.3f"))
    out += ["", "}  // namespace", ""]
    wt = WATER_T
    out.append("const FluidTable kWaterTable = {%d, %d, %d, 0, 1, 1, kWaterDensity, "
               "kWaterSpecificHeat, kWaterViscosity, nullptr};" % (wt[0], wt[2], len(water)))
    gt, gx = GLYCOL_T, GLYCOL_X
    nt, nx = len(span(*gt)), len(span(*gx))
    for name in glycols:
        stem = "".join(part.capitalize() for part in name.split("_"))
        out.append("const FluidTable k%sTable = {%d, %d, %d, %d, %d, %d, k%sDensity, "
                   "k%sSpecificHeat, k%sViscosity, k%sFreezing};"
                   % (stem, gt[0], gt[2], nt, gx[0], gx[2], nx, stem, stem, stem, stem))
    out += ["", "}  // namespace core", ""]
    return "\n".join(out)


def outputs():
    water = water_csv(water_rows())
    files = {os.path.join(DATA, "water.csv"): water, os.path.join(DATA, "glycol_freezing.csv"): freezing_csv()}
    for name, fluid in GLYCOLS.items():
        files[os.path.join(DATA, name + ".csv")] = glycol_csv(name, glycol_rows(fluid))
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    files = outputs()
    # The source is made from the tables' printed digits, so that the program uses exactly the
    # reviewable values.
    def parse(text):
        lines = [l for l in text.splitlines() if l and not l.startswith("#")][1:]
        return [tuple(float(v) for v in l.split(",")) for l in lines]
    water = parse(files[os.path.join(DATA, "water.csv")])
    freezing = {}
    for line in parse_freezing(files[os.path.join(DATA, "glycol_freezing.csv")]):
        freezing.setdefault(line[0], []).append(line[2])
    glycols = {name: (parse(files[os.path.join(DATA, name + ".csv")]), freezing[name])
               for name in GLYCOLS}
    files[SOURCE] = source(water, glycols)
    stale = []
    for path, text in files.items():
        if args.check:
            try:
                with open(path, encoding="utf-8", newline="") as f:
                    if f.read() != text:
                        stale.append(path)
            except FileNotFoundError:
                stale.append(path)
        else:
            with open(path, "w", encoding="utf-8", newline="") as f:
                f.write(text)
    if stale:
        for path in stale:
            print("%s: differs from what tools/gen_fluids.py generates" % os.path.relpath(path, ROOT),
                  file=sys.stderr)
        return 1
    return 0


def parse_freezing(text):
    lines = [l for l in text.splitlines() if l and not l.startswith("#")][1:]
    for l in lines:
        name, x, t = l.split(",")
        yield (name, float(x), float(t))


if __name__ == "__main__":
    sys.exit(main())
