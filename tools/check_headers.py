#!/usr/bin/env python3
"""Compiles every tracked header on its own, with the flags of a source file of its folder.

A folder may hold two libraries with different flags (platform/qt); the header's own source
file is tried first, then the other flag sets of the folder and of its top folder, and one that
compiles it is enough.

A header that needs another include first breaks the next file that includes it in a different
order; this finds it before that. Usage: check_headers.py BUILD_DIR [JOBS]
"""
import concurrent.futures
import json
import os
import shlex
import subprocess
import sys

FOLDERS = ("core", "framework", "document", "views", "res", "cli", "platform", "ui",
           "tests/support")


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    build = os.path.abspath(sys.argv[1])
    jobs = int(sys.argv[2]) if len(sys.argv) > 2 else os.cpu_count()
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    # Each folder's distinct flag sets, and each source file's, without output and input.
    flags = {}
    by_source = {}
    for entry in entries:
        source = os.path.relpath(os.path.join(entry["directory"], entry["file"]), root)
        folder = os.path.dirname(source)
        if folder.startswith(".."):
            continue
        args = entry.get("arguments") or shlex.split(entry["command"])
        # Everything but the output and the file itself, so that "-isystem DIR" stays whole.
        kept = []
        skip = False
        for arg in args[1:]:
            if skip:
                skip = False
            elif arg == "-o":
                skip = True
            elif arg not in ("-c", "--", entry["file"]):
                kept.append(arg)
        command = (args[0], entry["directory"], kept)
        by_source[os.path.splitext(source)[0]] = command
        if command not in flags.setdefault(folder, []):
            flags[folder].append(command)
    headers = subprocess.run(
        ["git", "ls-files", "--"] + [f"{d}/*.h" for d in FOLDERS],
        cwd=root, check=True, capture_output=True, text=True).stdout.split()

    def candidates(header):
        folder = os.path.dirname(header)
        own = by_source.get(os.path.splitext(header)[0])
        sets = [own] if own else []
        sets += flags.get(folder, [])
        # Header-only helpers (tests/support) may need the flags of their users elsewhere in
        # the same top folder, such as the Qt tests'.
        top = folder.split("/")[0]
        sets += [c for f, cs in sorted(flags.items()) if f.split("/")[0] == top for c in cs]
        unique = []
        for command in sets:
            if command not in unique:
                unique.append(command)
        return unique

    def check(header):
        error = "no compile command for its folder"
        for compiler, directory, args in candidates(header):
            result = subprocess.run([compiler, *args, "-fsyntax-only", "-x", "c++", "-"],
                                    input=f'#include "{header}"\n', cwd=directory,
                                    capture_output=True, text=True)
            if result.returncode == 0:
                return header, None
            error = result.stdout + result.stderr
        return header, error

    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for header, error in pool.map(check, headers):
            if error is not None:
                failed += 1
                print(f"{header} does not compile on its own:\n{error}", file=sys.stderr)
    print(f"{len(headers)} headers checked, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
