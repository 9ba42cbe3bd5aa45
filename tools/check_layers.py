#!/usr/bin/env python3
"""Checks the arrows between the layers: every #include of a source under a layer's folder may
name only the folders that layer may use, and the Qt-free layers include no Qt header. The
command-line tool's drawing part (the sources of qx_cli_drawing in cli/CMakeLists.txt, with
their headers) may use views/ and platform/qt/; the rest of cli/ may not.

Usage: check_layers.py ROOT      checks the tree at ROOT; exit 1 with one line per breach
       check_layers.py --self-test  shows that a breach in a small tree is found
"""
import os
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)

# The folders each layer may include, besides itself and the standard library.
ALLOWED = {
    "core": set(),
    "framework": set(),
    "res": {"framework"},
    "document": {"core", "framework", "res"},
    "views": {"core", "framework", "res", "document"},
    "platform/qt": {"core", "framework", "res", "document", "views"},
    "ui": {"core", "framework", "res", "document", "views", "platform/qt"},
    "cli": {"core", "framework", "res", "document"},
    "cli drawing part": {"core", "framework", "res", "document", "views", "platform/qt"},
}
QT_FREE = {"core", "framework", "res", "document", "views", "cli"}
LAYERS = ["platform/qt", "core", "framework", "res", "document", "views", "ui", "cli"]


def layer_of_include(path):
    for layer in LAYERS:
        if path.startswith(layer + "/"):
            return layer
    return None


def drawing_part(root):
    """The sources of qx_cli_drawing, and the headers beside them."""
    try:
        text = open(os.path.join(root, "cli", "CMakeLists.txt"), encoding="utf-8").read()
    except OSError:
        return set()
    match = re.search(r"add_library\(qx_cli_drawing\s+STATIC([^)]*)\)", text)
    names = set()
    for source in (match.group(1).split() if match else []):
        stem = os.path.splitext(source)[0]
        names.update({stem + ".cpp", stem + ".h"})
    return names


def breaches(root):
    found = []
    drawing = drawing_part(root)
    for layer in LAYERS:
        top = os.path.join(root, layer)
        for folder, _, files in os.walk(top):
            for name in sorted(files):
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(folder, name)
                rel = os.path.relpath(path, root)
                if rel.startswith("core/generated/"):
                    continue
                own = layer
                if layer == "cli" and os.path.relpath(path, top) in drawing:
                    own = "cli drawing part"
                text = open(path, encoding="utf-8", errors="replace").read()
                for line, (bracket, target) in enumerate_includes(text):
                    other = layer_of_include(target)
                    if bracket == '"' and other is not None and other != layer \
                            and other not in ALLOWED[own]:
                        found.append(f"{rel}:{line}: {own} includes {target}, but {own} may not "
                                     f"use {other}/")
                    if own in QT_FREE and bracket == "<" and re.match(r"Q[A-Za-z]", target):
                        found.append(f"{rel}:{line}: {own} includes the Qt header <{target}>")
    return found


def enumerate_includes(text):
    for match in INCLUDE.finditer(text):
        yield text.count("\n", 0, match.start()) + 1, (match.group(1), match.group(2))


def self_test():
    cases = [
        ("document/a.cpp", '#include "views/chart_view.h"\n', True),
        ("core/a.cpp", '#include "document/json.h"\n', True),
        ("framework/a.h", "#include <QString>\n", True),
        ("res/a.cpp", '#include "document/json.h"\n', True),
        ("platform/qt/a.cpp", '#include "ui/main_frame.h"\n', True),
        ("cli/cmd_x.cpp", '#include "platform/qt/painter_dc.h"\n', True),
        ("cli/cmd_x.cpp", '#include "ui/main_frame.h"\n', True),
        ("views/a.cpp", '#include "platform/qt/painter_dc.h"\n', True),
        ("cli/draw.cpp", '#include "platform/qt/painter_dc.h"\n#include <QImage>\n', False),
        ("views/a.cpp", '#include "document/json.h"\n#include <vector>\n', False),
        ("ui/a.cpp", '#include "platform/qt/painter_dc.h"\n#include <QWidget>\n', False),
    ]
    failed = 0
    for rel, text, breach in cases:
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "cli"))
            with open(os.path.join(root, "cli", "CMakeLists.txt"), "w", encoding="utf-8") as f:
                f.write("add_library(qx_cli_drawing STATIC\n  draw.cpp)\n")
            os.makedirs(os.path.join(root, os.path.dirname(rel)), exist_ok=True)
            with open(os.path.join(root, rel), "w", encoding="utf-8") as f:
                f.write(text)
            if bool(breaches(root)) != breach:
                print(f"self-test: {rel} with {text.strip()!r} should "
                      f"{'' if breach else 'not '}be a breach")
                failed += 1
    return failed


def main():
    if sys.argv[1:] == ["--self-test"]:
        return 1 if self_test() else 0
    found = breaches(sys.argv[1] if len(sys.argv) > 1 else ".")
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
