#!/usr/bin/env python3
"""Generates core/builtin_catalogue.cpp, the catalogue compiled into Quentorix.

The tables below are the catalogue in reviewable form: manufacturers, types and sizes with their
point counts and kvFormat, the types that reuse another type's sizes, the sizes whose
characteristics are shared, four sizes given in full, and the rules that supply every other
characteristic. Apart from the sizes given in full, the Kv tables are illustrative values, not
manufacturers' data.

    tools/gen_catalogue.py              rewrite core/builtin_catalogue.cpp
    tools/gen_catalogue.py --check      fail when the committed file differs from the tables
    tools/gen_catalogue.py --estimate   print what the packed catalogue file's chunks will take

The output is deterministic: the same tables always give the same bytes.
"""

import argparse
import os
import re
import struct
import sys
import zlib

# ---------------------------------------------------------------------------------------------
# Manufacturers, types and sizes, in tree order. A size column reads "name (points; kvFormat)";
# "=Maker Type" means the type points to the very same size records as that type.

CATALOGUE = [
    ("TA", [
        ("STAD", "STAD", "10 (7; 3), 10/09 (7; 4), 15 (8; 3), 15/14 (8; 4), 20 (8; 3), 25 (8; 3), "
                         "32 (8; 3), 40 (8; 3), 50 (8; 3)"),
        ("STA-DR", "STA-DR", "15 (9; 3), 20 (9; 3), 25 (8; 3)"),
        ("STAF", "STAF", "20 (8; 2), 25 (8; 2), 32 (8; 2), 40 (8; 2), 50 (8; 2), 65 (16; 2), "
                         "65-2 (16; 2), 80 (16; 2), 100 (16; 2), 125 (16; 2), 150 (16; 2), "
                         "200 (22; 2), 250 (22; 2), 300 (28; 1)"),
        ("STA-FR", "STA-FR", "65 (16; 3), 80 (16; 2), 100 (16; 2), 125 (16; 2), 150 (16; 2)"),
        ("STAP", "STAP", "15 (7; 3), 20 (4; 3), 25 (4; 3), 32 (4; 3)"),
        ("STAM", "STAM", "=TA STAP"),
    ]),
    ("Oventrop", [
        ("Hydroctrl", "Hydctrl", "10 (64; 3), 15 (64; 3), 20 (64; 3), 25 (64; 3), 32 (94; 3), "
                                 "40 (94; 3), 50 (93; 3), 65 (111; 2)"),
        ("HydroctrF", "HctrlF", "20 (64; 3), 25 (64; 3), 32 (94; 3), 40 (94; 3), 50 (93; 3), "
                                "65 (72; 3), 80 (72; 3), 100 (73; 3), 125 (73; 3), 150 (73; 3), "
                                "200 (101; 2)"),
        ("RF-93", "RF-93", "20 (64; 3), 25 (64; 3), 32 (94; 3), 40 (94; 3), 50 (93; 3), "
                           "65 (72; 3), 80 (72; 3), 100 (73; 3), 125 (73; 3), 150 (73; 3)"),
        ("G-86", "G-86", "10 (64; 3), 15 (64; 3), 20 (64; 3), 25 (64; 3), 32 (94; 3), 40 (94; 3), "
                         "50 (93; 3), 65 (111; 3)"),
    ]),
    ("Econosto", [
        ("2600", "2600", "=Oventrop Hydroctrl"),
        ("2601V", "2601V", "15 (8; 3), 20 (14; 3), 25 (12; 3), 32 (12; 3), 40 (14; 3), 50 (11; 3)"),
        ("2620", "2620", "20 (64; 3), 25 (64; 3), 32 (94; 3), 40 (94; 3), 50 (93; 3), 65 (72; 3), "
                         "80 (72; 3), 100 (73; 3), 125 (73; 3), 150 (73; 3), 200 (101; 2), "
                         "250 (101; 2), 300 (101; 1)"),
        ("2920", "2920", "65 (10; 3), 80 (13; 2), 100 (10; 3), 125 (7; 2), 150 (7; 2), 200 (8; 1), "
                         "250 (10; 1), 300 (10; 2)"),
        ("2920Z", "2920Z", "65 (14; 3), 80 (17; 3), 100 (17; 3), 125 (16; 2), 150 (19; 2), "
                           "200 (26; 2), 250 (32; 1), 300 (10; 2)"),
    ]),
    ("Heimeier", [
        ("Strato R", "StratoR", "10 (15; 3), 15 (15; 3), 20 (15; 3), 25 (20; 3), 32 (25; 3), "
                                "40 (25; 3), 50 (27; 3)"),
        ("Strato A", "StratoA", "10 (1; 2), 15 (1; 2), 20 (1; 2), 25 (1; 2), 32 (1; 2), 40 (1; 2), "
                                "50 (1; 2)"),
    ]),
    ("ARI", [
        ("Astra", "Astra", "15 (62; 3), 20 (62; 3), 25 (62; 3), 32 (62; 3), 40 (71; 3), 50 (71; 3), "
                           "65 (96; 3), 80 (110; 3), 100 (106; 3), 125 (121; 2), 150 (161; 2), "
                           "200 (166; 2), 250 (11; 0), 300 (14; 0), 350 (12; 0), 400 (14; 0)"),
        ("EURO-WEDI", "EuWedi", "15 (9; 2), 20 (8; 2), 25 (8; 2), 32 (8; 2), 40 (8; 2), 50 (8; 3), "
                                "65 (8; 1), 80 (8; 2), 100 (8; 2), 125 (8; 2), 150 (10; 2), "
                                "200 (9; 1)"),
        ("FABA II", "FabaII", "15 (8; 3), 20 (7; 3), 25 (9; 3), 32 (9; 3), 40 (13; 3), 50 (13; 3), "
                              "65 (16; 3), 80 (20; 3), 100 (12; 2), 125 (15; 2), 150 (19; 2), "
                              "200 (15; 2)"),
    ]),
    ("Comap", [
        ("750 A\xadB", "750 A\xadB", "10 (36; 4), 15 (36; 4), 20 (36; 4), 25 (36; 3), 32 (36; 3), "
                                     "40 (36; 3), 50 (36; 3)"),
        ("750 B\xadA", "750 B\xadA", "10 (36; 4), 15 (36; 4), 20 (36; 4), 25 (36; 3), 32 (36; 3), "
                                     "40 (36; 3), 50 (36; 3)"),
        ("750R A\xadB", "750RA\xadB", "15 (31; 4), 20 (31; 4), 25 (36; 4)"),
        ("750R B\xadA", "750RB\xadA", "15 (31; 4), 20 (31; 4), 25 (36; 4)"),
        ("750B", "750B", "50 (7; 2), 65 (8; 1), 80 (8; 1), 100 (10; 1), 125 (12; 1), 150 (14; 1), "
                         "200 (12; 1), 250 (6; 1), 300 (7; 1), 350 (6; 1), 400 (7; 1)"),
        ("751B", "751B", "15 (62; 3), 20 (62; 3), 25 (62; 3), 32 (62; 3), 40 (71; 3), 50 (71; 3), "
                         "65 (96; 3), 80 (116; 3), 100 (106; 3), 125 (121; 2), 150 (161; 2), "
                         "200 (166; 2)"),
        ("1751", "1751", "10 (15; 4), 15 (15; 3), 20 (15; 3)"),
    ]),
    ("Tecofi", [
        ("RC2103 AB", "2103 AB", "=Comap 750 A\xadB"),
        ("RC2103 BA", "2103 BA", "=Comap 750 B\xadA"),
        ("RC2103RAB", "2103RAB", "=Comap 750R A\xadB"),
        ("RC2103RBA", "2103RBA", "=Comap 750R B\xadA"),
        ("RC2104 AB", "2104 AB", "=Comap 750 A\xadB"),
        ("RC2104 BA", "2104 BA", "=Comap 750 B\xadA"),
        ("RC2104RAB", "2104RAB", "=Comap 750R A\xadB"),
        ("RC2104RBA", "2104RBA", "=Comap 750R B\xadA"),
        ("RC3242", "RC3242", "40 (12; 3), 50 (16; 3), 65 (20; 3), 80 (21; 3), 100 (17; 2), "
                             "125 (17; 2), 150 (20; 2), 200 (27; 2), 250 (32; 2), 300 (33; 2)"),
        ("RC3243", "RC3243", "=Comap 751B"),
    ]),
    ("Hattersley", [
        ("1700", "1700", "15L (8; 4), 15 (8; 4), 20 (9; 4), 25 (8; 4), 32 (8; 4), 40 (7; 4), "
                         "50 (8; 4)"),
        ("1710", "1710", "15 (12; 3), 20 (12; 3), 25 (14; 3), 32 (14; 3), 40 (14; 3), 50 (13; 3)"),
        ("737NEW", "737NEW", "50 (7; 3), 65 (7; 3), 80 (7; 3), 100 (7; 3), 125 (7; 3), 150 (7; 2), "
                             "200 (7; 0), 250 (7; 1), 300 (7; 1)"),
        ("1000", "1000", "15L (1; 4), 15M (1; 4), 15 (1; 4), 20 (1; 4), 25 (1; 3), 32 (1; 3), "
                         "40 (1; 3), 50 (1; 2)"),
        ("2000", "2000", "50 (1; 3), 65 (1; 3), 80 (1; 2), 100 (1; 2), 125 (1; 2), 150 (1; 2), "
                         "200 (1; 2), 250 (1; 1), 300 (1; 1), 350 (1; 1), 400 (1; 1), 450 (1; 1), "
                         "500 (1; 1), 600 (1; 1)"),
        ("5000", "5000", "50 (1; 3), 65 (1; 3), 80 (1; 2), 100 (1; 2), 125 (1; 2), 150 (1; 2), "
                         "200 (1; 2), 250 (1; 1), 300 (1; 1)"),
    ]),
    ("Danfoss", [
        ("MSV", "MSV", "15 (8; 2), 20 (8; 2), 25 (8; 2), 32 (8; 2), 40 (8; 2), 50 (8; 2)"),
        ("MSV-F", "MSV-F", "65 (8; 2), 80 (9; 2), 100 (9; 3), 125 (8; 2), 150 (8; 2), 200 (8; 2), "
                           "250 (6; 1), 300 (7; 1), 350 (6; 1), 400 (7; 1)"),
        ("ASV", "ASV", "15 (8; 2), 20 (8; 2), 25 (8; 2), 32 (8; 2), 40 (8; 2)"),
        ("2640", "2640", "65 (75; 3), 80 (75; 3), 100 (75; 3), 125 (75; 2), 150 (75; 2)"),
    ]),
    ("ESBE", [
        ("2630", "2630", "10 (75; 4), 15 (75; 4), 20 (75; 4), 25 (75; 4), 32 (75; 4), 40 (75; 3), "
                         "50 (75; 3)"),
        ("2640", "2640", "65 (75; 3), 80 (75; 3), 100 (75; 3), 125 (75; 2), 150 (75; 2)"),
        ("2640C", "2640C", "200 (17; 1), 250 (17; 1), 300 (19; 1)"),
        ("2650", "2650", "10 (40; 3), 15 (40; 3), 20 (40; 3), 25 (40; 3), 32 (40; 3), 40 (40; 3), "
                         "50 (40; 2)"),
        ("2730", "2730", "15L (1; 2), 15 (1; 2), 20 (1; 2), 25 (1; 2), 32 (1; 1), 40 (1; 1), "
                         "50 (1; 1)"),
        ("2740", "2740", "65 (1; 1), 80 (1; 1), 100 (1; 1), 125 (1; 1), 150 (1; 1), 200 (1; 1), "
                         "250 (1; 1), 300 (1; 1)"),
    ]),
    ("MMA", [
        ("STV", "STV", "10 (40; 3), 15 (40; 3), 20 (40; 3), 25 (40; 3), 32 (40; 3), 40 (40; 3), "
                       "50 (40; 2), 65 (75; 3), 80 (75; 3), 100 (75; 3), 125 (75; 2), 150 (75; 2)"),
        ("STVC", "STVC", "=ESBE 2640C"),
        ("MRL", "MRL", "15L (1; 2)"),
        ("MR", "MR", "15 (1; 2), 20 (1; 2), 25 (1; 2), 32 (1; 1), 40 (1; 1), 50 (1; 1), 65 (1; 1), "
                     "80 (1; 1), 100 (1; 1), 125 (1; 1), 150 (1; 1), 200 (1; 1), 250 (1; 1), "
                     "300 (1; 1)"),
    ]),
    ("Stabiflo", [
        ("taraud\xe9", "Stbflo", "=ESBE 2650"),
        ("\xe0 bride", "Stbflo", "65 (75; 3), 80 (75; 3), 100 (75; 3), 125 (75; 2), 150 (75; 2), "
                                 "200 (17; 1), 250 (17; 1), 300 (19; 1)"),
    ]),
    ("Crane", [
        ("D930", "D930", "10 (9; 3), 15 (8; 3), 20 (8; 2), 25 (8; 2), 32 (8; 2), 40 (8; 2), "
                         "50 (8; 2)"),
        ("DM930", "DM930", "20 (8; 2), 25 (8; 2), 32 (8; 2), 40 (8; 2), 50 (8; 2), 65 (16; 2), "
                           "80 (16; 2), 100 (16; 2), 125 (16; 2), 150 (16; 2), 200 (17; 1), "
                           "250 (17; 1), 300 (19; 1)"),
    ]),
    ("Armstrong", [
        ("CBV-I", "CBV-I", "15 (36; 3), 20 (36; 3), 25 (36; 3), 32 (36; 3), 40 (36; 3), 50 (36; 3)"),
        ("CBV-II", "CBV-II", "65 (76; 3), 80 (76; 3), 100 (76; 3), 125 (76; 3), 150 (76; 3), "
                             "200 (101; 0), 250 (101; 0), 300 (131; 0)"),
    ]),
    ("Oras", [
        ("LSV", "LSV", "10 (11; 3), 15 (13; 3), 20 (11; 3), 25 (11; 3), 32 (11; 3), 40 (13; 3), "
                       "50 (13; 3), 65 (8; 2), 80 (8; 2), 100 (10; 2), 125 (8; 2), 150 (8; 2)"),
        ("LVK", "LVK", "15/12 (9; 3), 15/15 (13; 3), 20/18 (11; 3), 20/22 (11; 3)"),
    ]),
    ("Naval", [
        ("Naval", "Naval", "15/20 (9; 3), 25/32 (9; 3), 40 (9; 2), 50 (9; 2), 65 (9; 2), 80 (9; 2), "
                           "100 (9; 2), 125 (9; 2), 150 (9; 2), 200 (9; 2), 250 (9; 2), "
                           "300 (9; 2)"),
        ("NavalTrim", "NTrim", "15/20 (9; 3), 25/32 (9; 3), 40 (9; 3), 50 (9; 3), 65 (9; 2), "
                               "80 (9; 2), 100 (9; 2), 125 (9; 2), 150 (9; 2), 200 (9; 2), "
                               "250 (9; 2), 300 (9; 2)"),
    ]),
    ("Vexve", [
        ("140", "140", "15/20 (15; 3), 25 (16; 3), 32 (17; 3), 40 (17; 3), 50 (17; 3), 65 (17; 3), "
                       "80 (17; 3), 100 (17; 3), 125 (17; 3), 150 (17; 3), 200 (17; 2), "
                       "250 (17; 2), 300 (17; 2)"),
    ]),
]

# ---------------------------------------------------------------------------------------------
# Shared characteristics: each line names sizes that carry one and the same positions and Kv
# arrays. The first size of a line owns the data, the others point to it. "Maker|Type|s1 s2 ..."
# names sizes of one type; two or more such parts on one line are matched size by size.

SHARED = [
    "TA|STAF|65 80 100 125 150 = TA|STA-FR|65 80 100 125 150",
    "TA|STA-DR|15 = TA|STA-DR|20",
    "Econosto|2620|20 25 32 40 50 65 80 100 125 150 200 = "
    "Oventrop|HydroctrF|20 25 32 40 50 65 80 100 125 150 200",
    "Econosto|2620|20 25 32 40 65 80 100 125 150 = Oventrop|RF-93|20 25 32 40 65 80 100 125 150",
    "Econosto|2920|300 = Econosto|2920Z|300",
    "Comap|751B|15 20 25 32 40 50 65 80 100 125 150 200 = "
    "ARI|Astra|15 20 25 32 40 50 65 80 100 125 150 200",
    "Danfoss|MSV|15 20 25 32 40 = Danfoss|ASV|15 20 25 32 40",
    "Danfoss|2640|65 80 100 125 150 = ESBE|2640|65 80 100 125 150 = "
    "MMA|STV|65 80 100 125 150 = Stabiflo|\xe0 bride|65 80 100 125 150",
    "ESBE|2640C|200 250 300 = Stabiflo|\xe0 bride|200 250 300 = Crane|DM930|200 250 300",
    "MMA|STV|10 15 20 25 32 40 50 = ESBE|2650|10 15 20 25 32 40 50",
    "Hattersley|2000|50 65 80 100 125 150 200 250 300 = "
    "Hattersley|5000|50 65 80 100 125 150 200 250 300",
    "ESBE|2730|15L 15 20 25 32 40 50 = MMA|MRL|15L - - - - - -",
    "ESBE|2730|15L 15 20 25 32 40 50 = MMA|MR|- 15 20 25 32 40 50",
    "ESBE|2740|65 80 100 125 150 200 250 300 = MMA|MR|65 80 100 125 150 200 250 300",
    "Oras|LSV|15 20 20 = Oras|LVK|15/15 20/18 20/22",
    "Naval|Naval|15/20 25/32 = Naval|NavalTrim|15/20 25/32",
]

# The four sizes given in full, and the few values other parts of the program rely on.
GIVEN = {
    ("TA", "STAD", "15"): ([50, 100, 150, 200, 250, 300, 350, 400],
                           [21, 38, 53, 105, 190, 300, 370, 420]),
    ("TA", "STAD", "10"): ([100, 150, 200, 250, 300, 350, 400],
                           [9, 18, 33, 60, 100, 150, 200]),
    ("Hattersley", "1700", "50"): ([225, 300, 400, 500, 600, 700, 800, 900],
                                   [3042, 6573, 11780, 18410, 26650, 30980, 33390, 35300]),
    ("Hattersley", "737NEW", "200"): ([350, 400, 600, 800, 1000, 1200, 1400],
                                      ["195.1", "218.7", "335.1", "483.5", "651.9", "791.3",
                                       "889.45"]),
    ("Heimeier", "Strato A", "10"): ([0], [22]),
    ("TA", "STAP", "20"): ([100, 200, 300, 400], None),
    ("Econosto", "2920Z", "65"): ([66] + [100 * k for k in range(1, 13)] + [1333], None),
}

# ---------------------------------------------------------------------------------------------
# Position grids. A size takes a contiguous stretch of one grid, so that the packed file merges
# the sizes of a grid into one run of positions.

GRIDS = {
    "half": [50 * k for k in range(1, 29)],            # half turns of a handwheel, 0.5 to 14.0
    "tenth": [10 * k for k in range(1, 167)],          # tenths of a presetting scale, 0.1 to 16.6
    "whole": [100 * k for k in range(1, 41)],          # whole turns, 1 to 40
    "quarter": [25 * k for k in range(1, 28)],         # quarter turns, 0.25 to 6.75
    "turns66": [66] + [100 * k for k in range(1, 32)],  # a first opening at 0.66, then whole turns
    "hat1700": [225] + [100 * k for k in range(3, 11)],
    "hat737": [350, 400, 600, 800, 1000, 1200, 1400],
    "closed": [0],
}

# Sizes that start further up their type's grid, or take another grid than their type.
FIRST_GRID_INDEX = {
    ("TA", "STAD", "10/09"): 1,  # like STAD 10: 1.0 to 4.0
}
SIZE_GRID = {
    ("ARI", "Astra", "250"): "whole",  # the large Astra sizes are set in whole turns
    ("ARI", "Astra", "300"): "whole",
    ("ARI", "Astra", "350"): "whole",
    ("ARI", "Astra", "400"): "whole",
}

# Kv at full opening of a typical valve of each nominal size, in m3/h.
NOMINAL_KV = {
    10: 1.8, 15: 3.6, 20: 6.2, 25: 9.5, 32: 16.0, 40: 24.0, 50: 40.0, 65: 80.0, 80: 120.0,
    100: 190.0, 125: 285.0, 150: 400.0, 200: 700.0, 250: 1100.0, 300: 1700.0, 350: 2300.0,
    400: 3000.0, 450: 3800.0, 500: 4700.0, 600: 6800.0,
}

# Size names that describe a variant of the nominal size: a factor on its Kv.
VARIANT_FACTOR = {"10/09": 0.8, "15/14": 0.75, "65-2": 1.15, "15/12": 0.7, "15/20": 1.4,
                  "25/32": 1.35, "15L": 0.35, "15M": 0.6}


class Rule:
    """How a type's characteristics are made: grid, start on the grid, Kv scale and shape."""

    def __init__(self, grid, factor, start_ratio, linear, offset=0):
        self.grid = grid
        self.factor = factor
        self.start_ratio = start_ratio  # Kv at the first point relative to full opening
        self.linear = linear            # share of the linear term in the rising curve
        self.offset = offset            # index of the first grid value used


RULES = {
    ("TA", "STAD"): Rule("half", 1.02, 0.05, 0.25),
    ("TA", "STA-DR"): Rule("half", 0.92, 0.06, 0.3),
    ("TA", "STAF"): Rule("half", 1.05, 0.04, 0.3),
    ("TA", "STAP"): Rule("whole", 0.9, 0.15, 0.6),
    ("Oventrop", "Hydroctrl"): Rule("tenth", 1.0, 0.03, 0.35),
    ("Oventrop", "HydroctrF"): Rule("tenth", 1.08, 0.03, 0.35),
    ("Oventrop", "RF-93"): Rule("tenth", 1.03, 0.035, 0.35),
    ("Oventrop", "G-86"): Rule("tenth", 0.96, 0.03, 0.4),
    ("Econosto", "2601V"): Rule("whole", 0.88, 0.08, 0.45),
    ("Econosto", "2620"): Rule("tenth", 1.08, 0.03, 0.35),
    ("Econosto", "2920"): Rule("whole", 0.93, 0.06, 0.4),
    ("Econosto", "2920Z"): Rule("turns66", 0.98, 0.05, 0.4),
    ("Heimeier", "Strato R"): Rule("quarter", 0.94, 0.07, 0.5),
    ("Heimeier", "Strato A"): Rule("closed", 1.2, 1.0, 1.0),
    ("ARI", "Astra"): Rule("tenth", 0.55, 0.04, 0.35),
    ("ARI", "EURO-WEDI"): Rule("half", 0.97, 0.05, 0.3),
    ("ARI", "FABA II"): Rule("quarter", 0.9, 0.06, 0.4),
    ("Comap", "750 A\xadB"): Rule("whole", 0.86, 0.06, 0.35, offset=4),
    ("Comap", "750 B\xadA"): Rule("whole", 0.81, 0.06, 0.4, offset=4),
    ("Comap", "750R A\xadB"): Rule("whole", 0.84, 0.07, 0.45, offset=4),
    ("Comap", "750R B\xadA"): Rule("whole", 0.79, 0.07, 0.5, offset=4),
    ("Comap", "750B"): Rule("half", 0.95, 0.06, 0.35),
    ("Comap", "751B"): Rule("tenth", 1.01, 0.03, 0.35),
    ("Comap", "1751"): Rule("quarter", 0.85, 0.08, 0.5),
    ("Tecofi", "RC3242"): Rule("whole", 0.97, 0.04, 0.35),
    ("Hattersley", "1700"): Rule("hat1700", 0.9, 0.09, 0.4),
    ("Hattersley", "1710"): Rule("quarter", 0.93, 0.07, 0.45),
    ("Hattersley", "737NEW"): Rule("hat737", 1.27, 0.22, 0.55),
    ("Hattersley", "1000"): Rule("closed", 0.74, 1.0, 1.0),
    ("Hattersley", "2000"): Rule("closed", 0.83, 1.0, 1.0),
    ("Danfoss", "MSV"): Rule("half", 0.91, 0.05, 0.4),
    ("Danfoss", "MSV-F"): Rule("half", 0.99, 0.05, 0.35),
    ("Danfoss", "2640"): Rule("tenth", 0.87, 0.03, 0.4),
    ("ESBE", "2630"): Rule("tenth", 0.96, 0.03, 0.45),
    ("ESBE", "2640C"): Rule("whole", 1.06, 0.04, 0.4),
    ("ESBE", "2730"): Rule("closed", 0.68, 1.0, 1.0),
    ("ESBE", "2740"): Rule("closed", 0.71, 1.0, 1.0),
    ("MMA", "STV"): Rule("tenth", 0.89, 0.04, 0.45),
    ("Crane", "D930"): Rule("half", 0.99, 0.05, 0.27),
    ("Crane", "DM930"): Rule("half", 1.04, 0.045, 0.32),
    ("Armstrong", "CBV-I"): Rule("tenth", 0.94, 0.05, 0.4),
    ("Armstrong", "CBV-II"): Rule("tenth", 1.22, 0.03, 0.35),
    ("Oras", "LSV"): Rule("quarter", 0.87, 0.08, 0.45),
    ("Oras", "LVK"): Rule("quarter", 0.82, 0.08, 0.5),
    ("Naval", "Naval"): Rule("half", 0.96, 0.06, 0.4),
    ("Naval", "NavalTrim"): Rule("half", 1.12, 0.06, 0.45),
    ("Vexve", "140"): Rule("whole", 1.03, 0.05, 0.4),
}

# Kv at full opening where the rule's scale does not fit: values that must stay clear of the
# 16-bit limit on either side, and the float-coded sizes of several hundred.
FULL_KV = {
    ("Econosto", "2620", "150"): 487.37,  # 48737, the largest stored value
    ("Armstrong", "CBV-II", "125"): 352.4,
    ("Armstrong", "CBV-II", "150"): 452.8,
    ("Armstrong", "CBV-II", "200"): 575.0,
    ("Armstrong", "CBV-II", "250"): 815.0,
    ("Armstrong", "CBV-II", "300"): 1240.0,
    ("ARI", "Astra", "250"): 642.0,
    ("ARI", "Astra", "300"): 905.0,
    ("ARI", "Astra", "350"): 1160.0,
    ("ARI", "Astra", "400"): 1475.0,
    ("Naval", "NavalTrim", "250"): 1980.0,
    ("Naval", "NavalTrim", "300"): 3360.0,
    ("Vexve", "140", "150"): 410.5,
}

# Points whose Kv lies below the one before it, as the valves measured.
FALLING = {
    ("ARI", "Astra", "250"): [(10, 0.25)],
    ("ARI", "Astra", "400"): [(13, 0.3)],
    ("Comap", "750 B\xadA", "50"): [(17, 0.15)],
}

# Sizes whose stored 16-bit values exceed 32767; every other size stays at or below it.
ABOVE_INT16 = {
    ("Oventrop", "HydroctrF", "150"), ("Oventrop", "RF-93", "150"), ("Econosto", "2620", "150"),
    ("Hattersley", "1700", "50"), ("Hattersley", "737NEW", "125"), ("Armstrong", "CBV-II", "125"),
    ("Armstrong", "CBV-II", "150"), ("Naval", "NavalTrim", "300"), ("Vexve", "140", "150"),
}
LARGEST_STORED = 48737

KV_DIVISOR = [0, 1, 10, 100, 1000]


# ---------------------------------------------------------------------------------------------
# Building the catalogue from the tables.

class Size:
    def __init__(self, name, points, kv_format):
        self.name = name
        self.points = points
        self.kv_format = kv_format
        self.positions = None  # hundredths, owners only
        self.kv = None         # owners only: ints for kvFormat 1..4, decimal strings for 0
        self.owner = None      # the Size whose arrays this one uses (itself when it owns them)
        self.key = None        # (maker, type, size) of the type that defines the record


class Type:
    def __init__(self, name, short_name):
        self.name = name
        self.short_name = short_name
        self.sizes = []
        self.same_as = None


def parse_sizes(text):
    sizes = []
    for item in text.split(","):
        m = re.fullmatch(r"\s*(\S+) \((\d+); (\d)\)\s*", item)
        if not m:
            raise SystemExit("bad size entry: %r" % item)
        sizes.append(Size(m.group(1), int(m.group(2)), int(m.group(3))))
    return sizes


def build():
    makers = []
    by_name = {}
    for maker_name, types in CATALOGUE:
        maker_types = []
        for type_name, short_name, sizes in types:
            t = Type(type_name, short_name)
            if sizes.startswith("="):
                t.same_as = sizes[1:]
            else:
                t.sizes = parse_sizes(sizes)
                for size in t.sizes:
                    size.key = (maker_name, type_name, size.name)
            by_name[(maker_name, type_name)] = t
            maker_types.append(t)
        makers.append((maker_name, maker_types))
    for maker_name, maker_types in makers:
        for t in maker_types:
            if t.same_as:
                other_maker, other_type = t.same_as.split(" ", 1)
                target = by_name[(other_maker, other_type)]
                assert target.same_as is None
                t.same_as = target
                t.sizes = target.sizes
    return makers, by_name


def find_size(by_name, maker, type_name, size_name):
    t = by_name[(maker, type_name)]
    assert t.same_as is None, (maker, type_name)
    for s in t.sizes:
        if s.name == size_name:
            return s
    raise SystemExit("no size %s %s %s" % (maker, type_name, size_name))


def apply_sharing(by_name):
    for line in SHARED:
        parts = [p.strip().split("|") for p in line.split("=")]
        lists = [(m, t, names.split()) for m, t, names in parts]
        owner_maker, owner_type, owner_names = lists[0]
        for maker, type_name, names in lists[1:]:
            assert len(names) == len(owner_names), line
            for owner_name, name in zip(owner_names, names):
                if name == "-":
                    continue
                owner = find_size(by_name, owner_maker, owner_type, owner_name)
                s = find_size(by_name, maker, type_name, name)
                while owner.owner is not None and owner.owner is not owner:
                    owner = owner.owner
                assert s.owner is None or s.owner is owner, (line, name)
                s.owner = owner


def nominal_dn(size_name):
    return int(re.match(r"\d+", size_name).group(0))


def spread(key):
    """A fixed number in [-1, 1) drawn from the size's names, so that sizes of one type differ
    a little from a strict scale without any randomness."""
    text = "|".join(key).encode("cp1252")
    return zlib.crc32(text) / 2.0**31 - 1.0


def full_kv(key, size, rule):
    if key in FULL_KV:
        return FULL_KV[key]
    kv = NOMINAL_KV[nominal_dn(size.name)] * rule.factor * (1.0 + 0.04 * spread(key))
    return kv * VARIANT_FACTOR.get(size.name, 1.0)


def make_positions(size, rule, key):
    if key in GIVEN:
        return list(GIVEN[key][0])
    grid = GRIDS[SIZE_GRID.get(key, rule.grid)]
    first = FIRST_GRID_INDEX.get(key, rule.offset)
    assert first + size.points <= len(grid), key
    return grid[first:first + size.points]


def make_kv(positions, size, rule, key):
    """Kv rising from a small first opening to full opening, rounded to the stored unit."""
    if key in GIVEN and GIVEN[key][1] is not None:
        return list(GIVEN[key][1])
    top = full_kv(key, size, rule)
    start_ratio = rule.start_ratio * (1.0 + 0.1 * spread(key[::-1]))
    count = len(positions)
    if count == 1:
        values = [top]
    else:
        first, last = positions[0], positions[-1]
        values = []
        for p in positions:
            t = (p - first) / (last - first)
            shape = rule.linear * t + (1.0 - rule.linear) * t * t
            values.append(top * (start_ratio + (1.0 - start_ratio) * shape))
    falling = FALLING.get(key, [])
    if size.kv_format == 0:
        stored = [round(v * 100) for v in values]
    else:
        stored = [round(v * KV_DIVISOR[size.kv_format]) for v in values]
    for i in range(1, count):
        if stored[i] <= stored[i - 1]:
            stored[i] = stored[i - 1] + 1
    for i, share in falling:
        # The measured dip: a share of the rise into the point before.
        dip = max(1, round((stored[i - 1] - stored[i - 2]) * share))
        stored[i] = stored[i - 1] - dip
    if size.kv_format == 0:
        return [decimal_hundredths(v) for v in stored]
    return stored


def decimal_hundredths(value):
    """195.10 as "195.1", 642.00 as "642.0": the shortest decimal with at least one digit."""
    text = "%d.%02d" % divmod(value, 100)
    return text[:-1] if text.endswith("0") else text


def fill(makers, by_name):
    """Gives every size the size whose arrays it uses and makes the arrays of those owners."""
    apply_sharing(by_name)
    owners = []
    for maker_name, t, s in walk(makers):
        if t.same_as:
            continue
        if s.owner is None:
            s.owner = s
        if s.owner is s:
            owners.append(s)
    for maker_name, t, s in walk(makers):
        # A sharer may use the first points of its owner's arrays (ARI Astra 80), never more.
        assert s.points <= s.owner.points and s.kv_format in (s.owner.kv_format, 3), s.key
    for s in owners:
        rule = RULES[s.key[:2]]
        s.positions = make_positions(s, rule, s.key)
        s.kv = make_kv(s.positions, s, rule, s.key)
    return owners


def walk(makers):
    """Every size of the catalogue as the program sees it: (maker, type, size)."""
    for maker_name, maker_types in makers:
        for t in maker_types:
            for s in t.sizes:
                yield maker_name, t, s


def positions_of(s):
    return s.owner.positions[:s.points]


def kv_of(s):
    return s.owner.kv[:s.points]


def float32(text):
    return struct.unpack("<f", struct.pack("<f", float(text)))[0]


# ---------------------------------------------------------------------------------------------
# Checks of the invariants every built-in size keeps; the generator refuses to write a file
# that breaks one.

def check(makers):
    errors = []
    sizes = list(walk(makers))
    if len(makers) != 17 or sum(len(ts) for _, ts in makers) != 68 or len(sizes) != 529:
        errors.append("counts")
    for maker, t, s in sizes:
        key = s.key
        where = comment_text("%s %s %s" % (maker, t.name, s.name))
        pos = positions_of(s)
        kv = kv_of(s)
        if len(pos) != s.points or len(kv) != s.points:
            errors.append(where + ": point count")
        if any(b <= a for a, b in zip(pos, pos[1:])) or pos[0] < 0 or pos[-1] > 4000:
            errors.append(where + ": positions")
        if pos[-1] - pos[0] > 3500:
            errors.append(where + ": more rows than the longest list")
        if s.points == 1 and pos != [0]:
            errors.append(where + ": single point not at 0")
        if s.points != 1 and not 4 <= s.points <= 166:
            errors.append(where + ": point count range")
        values = [float32(v) for v in kv] if s.kv_format == 0 else kv
        falls = [i for i in range(1, len(values)) if values[i] <= values[i - 1]]
        expected_falls = [i for i, _ in FALLING.get(s.owner.key, []) if i < s.points]
        if falls != expected_falls:
            errors.append(where + ": falls at %s" % falls)
        if s.kv_format != 0:
            above = max(kv) > 32767
            if above != (key in ABOVE_INT16):
                errors.append(where + ": 16-bit limit")
            if max(kv) > LARGEST_STORED:
                errors.append(where + ": above the largest value")
        top = max(values) / (KV_DIVISOR[s.kv_format] or 1)
        nominal = NOMINAL_KV[nominal_dn(s.name)] * VARIANT_FACTOR.get(s.name, 1.0)
        if not (0.25 * nominal <= top <= 2.5 * nominal) and key != ("TA", "STA-FR", "65"):
            errors.append(where + ": Kv %.3f implausible" % top)
    if max(max(kv_of(s)) for _, _, s in sizes if s.kv_format) != LARGEST_STORED:
        errors.append("largest stored value")
    if sum(1 for _, _, s in sizes if s.points == 1) != 68:
        errors.append("single-point sizes")
    if sum(1 for _, _, s in sizes if s.kv_format == 0) != 8:
        errors.append("float-coded sizes")
    if errors:
        raise SystemExit("catalogue check failed:\n  " + "\n  ".join(errors))


# ---------------------------------------------------------------------------------------------
# The packed catalogue file's planner, reduced to what decides the chunks' total size.

class Chunk:
    def __init__(self, kind, size, data=None, base=0):
        self.kind = kind
        self.size = size
        self.data = data
        self.base = base


NAME, SIZE_NAME, POSITIONS, KV_U16, KV_FLOAT, SIZE_TABLE, TYPE_TABLE = 0, 1, 3, 4, 5, 7, 8


class Planner:
    def __init__(self):
        self.chunks = [Chunk(14, 0), Chunk(12, 10)]

    def add_string(self, text, kind):
        data = text.encode("cp1252")
        for i, c in enumerate(self.chunks):
            if c.kind == kind and c.data == data:
                return i
        self.chunks.append(Chunk(kind, len(data) + 1, data))
        return len(self.chunks) - 1

    def add_kv(self, values, kind):
        width = 2 if kind == KV_U16 else 4
        for i, c in enumerate(self.chunks):
            if c.kind != kind:
                continue
            n = min(len(values), len(c.data))
            if c.data[:n] == values[:n]:
                if len(values) > len(c.data):
                    c.data = list(values)
                    c.size = width * len(values)
                return i
        self.chunks.append(Chunk(kind, width * len(values), list(values)))
        return len(self.chunks) - 1

    def add_size_table(self, entries):
        for i, c in enumerate(self.chunks):
            if c.kind != SIZE_TABLE:
                continue
            n = min(len(entries), len(c.data))
            if c.data[:n] == entries[:n]:
                if len(entries) > len(c.data):
                    c.data = list(entries)
                    c.size = 11 * len(entries)
                return i
        self.chunks.append(Chunk(SIZE_TABLE, 11 * len(entries), list(entries)))
        return len(self.chunks) - 1

    def add_positions(self, src):
        n = len(src)
        for i, c in enumerate(self.chunks):
            if c.kind != POSITIONS:
                continue
            v, b, m = c.data, c.base, len(c.data)
            if v[0] > src[0]:
                j = next((j for j in range(n) if src[j] >= v[0]), None)
                if j is None or src[j] != v[0]:
                    continue
                start, si, vi = b - j, j, 0
            elif v[0] < src[0]:
                k = next((k for k in range(m) if v[k] >= src[0]), None)
                if k is None or v[k] != src[0]:
                    continue
                start, si, vi = b + k, 0, k
            else:
                start, si, vi = b, 0, 0
            common = min(n - si, m - vi)
            if src[si:si + common] != v[vi:vi + common]:
                continue
            if b <= start and start + n <= b + m:
                pass
            elif start <= b and start + n >= b + m:
                c.data, c.base, c.size = list(src), start, 2 * n
            else:
                lo, hi = min(b, start), max(b + m, start + n)
                merged = []
                for x in range(lo, hi):
                    merged.append(src[x - start] if start <= x < start + n else v[x - b])
                c.data, c.base, c.size = merged, lo, 2 * (hi - lo)
            return i, start
        self.chunks.append(Chunk(POSITIONS, 2 * n, list(src)))
        return len(self.chunks) - 1, 0


def estimate(makers):
    planner = Planner()
    planner.chunks.append(Chunk(10, 9 * len(makers)))
    planner.chunks.append(Chunk(11, len(makers)))
    first_size = None
    for maker_name, maker_types in makers:
        for t in maker_types:
            entries = []
            for s in t.sizes:
                name = planner.add_string(s.name, SIZE_NAME)
                pos_chunk, start = planner.add_positions(positions_of(s))
                if s.kv_format:
                    kv = planner.add_kv(list(kv_of(s)), KV_U16)
                else:
                    kv = planner.add_kv([float32(v) for v in kv_of(s)], KV_FLOAT)
                entries.append((name, pos_chunk, start, kv, s.points, s.kv_format))
                if first_size is None:
                    first_size = (pos_chunk, start)
            planner.add_string(t.name, NAME)
            planner.add_string(t.short_name, NAME)
            planner.add_size_table(entries)
        data = maker_name.encode("cp1252")
        planner.chunks.append(Chunk(NAME, len(data) + 1, data))
        planner.chunks.append(Chunk(TYPE_TABLE, 10 * len(maker_types)))
    by_kind = {}
    for c in planner.chunks:
        by_kind[c.kind] = by_kind.get(c.kind, 0) + c.size
    run = planner.chunks[first_size[0]]
    # The first size (TA STAD 10) must sit one value into a run that begins 50, 100.
    stad_ok = run.data[:2] == [50, 100] and first_size[1] - run.base == 1
    return sum(by_kind.values()), by_kind, planner, stad_ok


def print_estimate(makers):
    total, by_kind, planner, stad_ok = estimate(makers)
    names = {0: "names", 1: "size names", 3: "position runs", 4: "16-bit Kv", 5: "float Kv",
             7: "size tables", 8: "type tables", 10: "manufacturer table", 11: "type counts",
             12: "header", 14: "none"}
    for kind in sorted(by_kind):
        count = sum(1 for c in planner.chunks if c.kind == kind)
        print("%-20s %4d chunks %6d bytes" % (names[kind], count, by_kind[kind]))
    print("%-20s %4d chunks %6d bytes (limit 32768)" % ("total", len(planner.chunks) - 1, total))
    print("TA STAD 10 inside the run that begins 50, 100: %s" % ("yes" if stad_ok else "NO"))
    return total <= 32768 and stad_ok


# ---------------------------------------------------------------------------------------------
# Writing the C++ source.

def c_string(text):
    """A C++ string literal of the CP-1252 bytes; an escape is closed by splitting the literal."""
    out = '"'
    data = text.encode("cp1252")
    for i, byte in enumerate(data):
        if byte >= 0x80:
            out += "\\x%02X" % byte
            if i + 1 < len(data):
                out += '" "'
        elif chr(byte) in '"\\':
            out += "\\" + chr(byte)
        else:
            out += chr(byte)
    return out + '"'


def comment_text(text):
    return text.replace("\xad", "-").replace("\xe9", "e").replace("\xe0", "a")


def wrap_values(values, indent="    ", width=100):
    lines, line = [], indent
    for v in values:
        item = v + ","
        if len(line) + len(item) + 1 > width:
            lines.append(line.rstrip())
            line = indent
        line += item + " "
    lines.append(line.rstrip())
    return "\n".join(lines)


def generate(makers):
    out = []
    emit = out.append
    emit("// Generated by tools/gen_catalogue.py from its tables; edit those and run it again.")
    emit("// Apart from TA STAD 15, Hattersley 1700 50, Hattersley 737NEW 200 and Heimeier Strato A 10,")
    emit("// the Kv tables are illustrative values, not manufacturers' data: check them against the")
    emit("// data sheet before a valve is set on site.")
    emit("")
    emit('#include <cstddef>')
    emit('#include <cstdint>')
    emit("")
    emit('#include "core/catalogue.h"')
    emit("")
    emit("namespace core {")
    emit("")
    emit("// The generator lays the tables out; a formatter would only realign them.")
    emit("// clang-format off")
    emit("namespace {")
    emit("")
    emit("// A maker's types with their count directly behind them, where the record points.")
    emit("template <std::size_t N>")
    emit("struct TypeBlock {")
    emit("    ValveType types[N];")
    emit("    std::int32_t count;")
    emit("};")
    emit("")
    emit("// Setting positions in hundredths. Sizes take stretches of these grids.")
    grid_names = {}
    for name in GRIDS:
        ident = "kGrid" + "".join(p.capitalize() for p in re.findall(r"[a-z]+|\d+", name))
        grid_names[name] = ident
        emit("const std::uint16_t %s[] = {" % ident)
        emit(wrap_values([str(v) for v in GRIDS[name]]))
        emit("};")
    explicit = {}
    owners = [s for _, _, s in walk(makers) if s.owner is s]
    seen = set()
    unique_owners = []
    for s in owners:
        if id(s) not in seen:
            seen.add(id(s))
            unique_owners.append(s)
    owner_names = {}
    for maker, t, s in walk(makers):
        if s.owner is s and id(s) not in owner_names:
            owner_names[id(s)] = "%s %s %s" % (maker, comment_text(t.name), s.name)

    def positions_ref(s):
        pos = s.owner.positions
        for name, grid in GRIDS.items():
            for first in range(len(grid)):
                if grid[first:first + len(pos)] == pos:
                    return grid_names[name] + ("" if first == 0 else " + %d" % first)
        key = tuple(pos)
        if key not in explicit:
            explicit[key] = "kPositions%d" % len(explicit)
        return explicit[key]

    refs = {}
    for s in unique_owners:
        refs[id(s)] = positions_ref(s)
    for key, ident in explicit.items():
        emit("const std::uint16_t %s[] = {" % ident)
        emit(wrap_values([str(v) for v in key]))
        emit("};")
    emit("")
    emit("// Kv values: hundredths, tenths and so on by the size's kvFormat, or floats for kvFormat 0.")
    kv_names = {}
    for index, s in enumerate(unique_owners):
        ident = "kKv%03d" % index
        kv_names[id(s)] = ident
        emit("// %s" % owner_names[id(s)])
        if s.kv_format == 0:
            emit("const float %s[] = {" % ident)
            emit(wrap_values([v + "f" for v in s.kv]))
        else:
            emit("const std::uint16_t %s[] = {" % ident)
            emit(wrap_values([str(v) for v in s.kv]))
        emit("};")
    emit("")
    emit("// Sizes of each type; a type with the same sizes as another points to that type's array.")
    size_arrays = {}
    for maker, maker_types in makers:
        for t in maker_types:
            if t.same_as:
                continue
            ident = "kSizes%02d" % len(size_arrays)
            size_arrays[id(t)] = ident
            emit("// %s %s" % (maker, comment_text(t.name)))
            emit("const ValveSize %s[] = {" % ident)
            for s in t.sizes:
                emit("    {%s, %s, %s, %d, %d}," % (c_string(s.name), refs[id(s.owner)],
                                                   kv_names[id(s.owner)], s.points, s.kv_format))
            emit("};")
    emit("")
    block_names = []
    for index, (maker, maker_types) in enumerate(makers):
        ident = "kTypes%02d" % index
        block_names.append(ident)
        emit("const TypeBlock<%d> %s = {" % (len(maker_types), ident))
        emit("    {")
        for t in maker_types:
            target = t.same_as or t
            emit("        {%s, %s, %s, %d}," % (c_string(t.name), c_string(t.short_name),
                                               size_arrays[id(target)], len(t.sizes)))
        emit("    },")
        emit("    %d," % len(maker_types))
        emit("};")
    emit("")
    emit("const Manufacturer kManufacturers[] = {")
    for (maker, _), ident in zip(makers, block_names):
        emit("    {%s, %s.types, &%s.count}," % (c_string(maker), ident, ident))
    emit("};")
    emit("")
    emit("}  // namespace")
    emit("")
    emit("const Catalogue BuiltInCatalogue = {kManufacturers, %d};" % len(makers))
    emit("// clang-format on")
    emit("")
    emit("}  // namespace core")
    return "\n".join(out) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="compare with the committed file instead of writing it")
    parser.add_argument("--estimate", action="store_true",
                        help="print the chunk sizes of the packed catalogue file")
    parser.add_argument("-o", "--output", default=os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "core", "builtin_catalogue.cpp"))
    args = parser.parse_args()

    makers, by_name = build()
    fill(makers, by_name)
    check(makers)
    if args.estimate:
        return 0 if print_estimate(makers) else 1
    text = generate(makers)
    if args.check:
        with open(args.output, encoding="ascii") as f:
            if f.read() != text:
                print("%s is out of date; run tools/gen_catalogue.py" % args.output)
                return 1
        return 0
    with open(args.output, "w", encoding="ascii", newline="\n") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
