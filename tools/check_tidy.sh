#!/usr/bin/env bash
# Runs clang-tidy with the repository's .clang-tidy over every source file of a build (its
# compile_commands.json), the generated catalogue and Qt's generated files left out. Any
# finding fails. Usage: check_tidy.sh BUILD_DIR [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
jobs=${2:-$(nproc)}
root=$PWD
python3 - "$root" "$build/compile_commands.json" <<'PY' | sort -u | xargs -r -P"$jobs" -n4 clang-tidy -p "$build" --quiet
import json, os, sys
root = sys.argv[1]
for entry in json.load(open(sys.argv[2], encoding="utf-8")):
    path = os.path.abspath(os.path.join(entry["directory"], entry["file"]))
    rel = os.path.relpath(path, root)
    top = rel.split(os.sep)[0]
    if rel.startswith("..") or top.startswith("build") or "_autogen" in rel \
            or rel.startswith("core/generated/"):
        continue
    print(path)
PY
