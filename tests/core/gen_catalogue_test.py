#!/usr/bin/env python3
"""Checks that tools/gen_catalogue.py refuses a faulty data file with FILE:LINE: reason and
writes nothing, and that it keeps the sharing of a sound one."""

import os
import subprocess
import sys
import tempfile

GENERATOR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools",
                         "gen_catalogue.py")
HEADER = "manufacturer,type,short_name,size,position,kv,kv_format,values,shares,source\n"
SOUND = (HEADER +
         "M,A->B,AB,15,0.5,0.21,3,given,,\n"
         "M,A->B,AB,15,1,0.38,3,given,,\n"
         "M,A->B,AB,20,0.5,2.1,2,illustrative,M|A->B|15,\n"
         "M,C,C,15,0.5,0.21,3,given,M|A->B,\n"
         "M,C,C,15,1,0.38,3,given,M|A->B,\n"
         "M,C,C,20,0.5,2.1,2,illustrative,M|A->B,\n"
         "N,\"taraud\u00e9\",T,300,0,642,0,illustrative,,\n")

# Only sizes that share arrays, no shared type.
SIZES = "".join(line + "\n" for line in SOUND.splitlines() if not line.startswith("M,C,"))

# (what, data file, line, words the reason holds)
CASES = [
    ("unknown column", "manufacturer,type,size,position,kv,kv_format,values,colour\n", 1,
     "unknown column"),
    ("missing column", "manufacturer,type,size,position,kv,kv_format\n", 1, "no column"),
    ("positions not ascending", HEADER + "M,T,,15,1,0.2,3,given,,\nM,T,,15,1,0.3,3,given,,\n", 3,
     "not above"),
    ("three decimals of a position", HEADER + "M,T,,15,1.005,0.2,3,given,,\n", 2,
     "more than two decimals"),
    ("kv finer than its format", "#c\n" + HEADER + "M,T,,15,1,0.25,2,given,,\n", 3,
     "more than 1 decimals"),
    ("kv above 16 bits", HEADER + "M,T,,15,1,655.36,3,given,,\n", 2, "above"),
    ("kv format out of range", HEADER + "M,T,,15,1,2,5,given,,\n", 2, "kv_format"),
    ("values unknown", HEADER + "M,T,,15,1,2,1,measured,,\n", 2, "values"),
    ("kv format changes in a size", HEADER + "M,T,,15,1,2,1,given,,\nM,T,,15,2,3,2,given,,\n",
     3, "kv_format differs"),
    ("not Windows-1252", HEADER + "M,\u0141,,15,1,2,1,given,,\n", 2, "Windows-1252"),
    ("field count", HEADER + "M,T,,15,1,2,1,given\n", 2, "fields"),
    ("shares an unknown size", HEADER + "M,T,,15,1,2,1,given,M|T|20,\n", 2, "no size"),
    ("shares other values", SIZES.replace("0.5,2.1,2", "0.5,2.2,2"), 4, "stored Kv values differ"),
    ("shares other positions", SIZES.replace("0.5,2.1,2", "0.25,2.1,2"), 4, "positions differ"),
    ("shares more points", SIZES + "M,A->B,AB,20,1,3.8,2,illustrative,M|A->B|15,\n"
     "M,A->B,AB,20,2,5.0,2,illustrative,M|A->B|15,\n", 4, "points"),
    ("shares floats with integers", SIZES.replace("0.5,2.1,2", "0.5,2.1,0"), 4, "floats"),
    ("shares a sharer", SIZES + "M,A->B,AB,25,0.5,2.1,2,illustrative,M|A->B|20,\n", 6,
     "does not own"),
    ("shared type differs", SOUND.replace("M,C,C,15,1,0.38", "M,C,C,15,1,0.39"), 5, "differs"),
    ("shared type partly", SOUND.replace("illustrative,M|A->B,", "illustrative,,"), 5,
     "every line"),
    ("quote left open", HEADER + "M,\"T,,15,1,2,1,given,,\n", 2, "quoted"),
]


def run(data, directory, *extra):
    path = os.path.join(directory, "data.csv")
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(data)
    out = os.path.join(directory, "out.cpp")
    if os.path.exists(out) and "--check" not in extra:
        os.remove(out)
    result = subprocess.run([sys.executable, GENERATOR, "--data", path, "-o", out, *extra],
                            capture_output=True, text=True)
    return result, path, out


def main():
    failures = []
    with tempfile.TemporaryDirectory() as directory:
        for what, data, line, words in CASES:
            result, path, out = run(data, directory)
            prefix = "%s:%d: " % (path, line)
            if (result.returncode != 1 or not result.stderr.startswith(prefix) or
                    words not in result.stderr or os.path.exists(out)):
                failures.append("%s: rc %d, %r" % (what, result.returncode, result.stderr))
        result, path, out = run(SOUND, directory)
        text = open(out).read() if os.path.exists(out) else ""
        # A with its 15 and 20 on one Kv array, read in two formats; C on A's very records.
        if (result.returncode != 0 or '{"15", kPositions0, kKv000, 2, 3},' not in text or
                '{"20", kPositions0, kKv000, 1, 2},' not in text or
                '{"C", "C", kSizes00, 2},' not in text or "642.0f" not in text or
                '"taraud\\xE9"' not in text):
            failures.append("sound file: rc %d, %r\n%s" % (result.returncode, result.stderr, text))
        result, _, _ = run(SOUND, directory, "--check")
        if result.returncode != 0:
            failures.append("check of a current file: %r" % result.stderr)
        with open(out, "a") as f:
            f.write("// edited\n")
        if run(SOUND, directory, "--check")[0].returncode != 1:
            failures.append("check of an edited file passed")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
