#!/usr/bin/env python3
"""Reading and solving a large balancing project against Python's json module only reading it.

Generates a project of N valves (default 100,000) over 100 built-in sizes with several table
points, then times, in paired alternating runs, `quentorix-cli check FILE` (read, check, every
proposal solved, totals printed) and `python3 -c "json.load(...)"` (the file read, nothing
more), and prints the medians and their ratio. Target: the ratio at most 1.

    python3 bench/project_read_bench.py build/cli/quentorix-cli [--valves N] [--runs R]
"""
import argparse
import json
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time


def sizes(cli):
    """100 built-in sizes with at least four table points, as the project names them."""
    listing = json.loads(subprocess.run([cli, "list", "--json"], check=True,
                                        capture_output=True, text=True).stdout)
    picked = []
    for maker in listing:
        for kind in maker["types"]:
            for size in kind["sizes"]:
                if size["pointCount"] >= 4 and len(picked) < 100:
                    first, last = size["positions"][0], size["positions"][-1]
                    picked.append((maker["name"], kind["name"], size["name"], first, last))
    return picked


def project(cli, valves):
    """Every valve set and measured, with a design Δp; the tolerance so wide that `check` prints
    its totals alone, so that what is timed is reading and solving, not writing messages."""
    chosen = sizes(cli)
    random.seed(1)
    rows = []
    for i in range(valves):
        maker, kind, size, first, last = chosen[i % len(chosen)]
        setting = (first + (last - first) * ((i * 7) % 10) // 10) / 100
        rows.append({"tag": "V-%06d" % i, "location": "Floor %d, riser %d" % (i // 200, i % 7),
                     "manufacturer": maker, "type": kind, "size": size,
                     "design_flow_lh": round(random.uniform(50, 2000), 1), "design_dp_kpa": 5 + i % 20,
                     "setting": setting, "measured_dp_kpa": 4 + (i % 13) * 0.5, "note": ""})
    return {"format": "quentorix-project", "version": 1, "name": "Bench", "site": "",
            "engineer": "", "date": "2024-05-17", "catalogue": None, "density": 1000,
            "tolerance_percent": {"low": -100, "high": 100000}, "valves": rows}


def timed(command):
    start = time.perf_counter()
    done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    elapsed = time.perf_counter() - start
    if done.returncode not in (0, 1):
        sys.exit("failed: %s (exit %d)" % (" ".join(command), done.returncode))
    return elapsed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("cli")
    parser.add_argument("--valves", type=int, default=100000)
    parser.add_argument("--runs", type=int, default=11)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "bench.qxproj")
        with open(path, "w", encoding="utf-8") as out:
            json.dump(project(args.cli, args.valves), out, ensure_ascii=False, indent=1)
        ours = [args.cli, "check", path]
        python = [sys.executable, "-c",
                  "import json, sys; json.load(open(sys.argv[1], encoding='utf-8'))", path]
        a, b = [], []
        for _ in range(args.runs):
            a.append(timed(ours))
            b.append(timed(python))
        size = os.path.getsize(path)
    ma, mb = statistics.median(a), statistics.median(b)
    print("%d valves, %.1f MB" % (args.valves, size / 1e6))
    print("quentorix-cli check (read and solve): %.1f ms" % (ma * 1e3))
    print("python3 json.load (read only):        %.1f ms" % (mb * 1e3))
    print("ratio: %.2f (target at most 1)" % (ma / mb))


if __name__ == "__main__":
    main()
