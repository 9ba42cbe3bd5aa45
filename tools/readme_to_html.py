#!/usr/bin/env python3
"""Writes the user guide as HTML from README.md, leaving out the sections named with --skip.

Knows the Markdown the README uses: headings, paragraphs, lists, code blocks and spans, bold,
links and tables. Standard library only, so the build needs nothing more.
"""
import argparse
import html
import os
import re
import sys


def inline(text):
    # Code spans first, so that what they hold is shown as it is written.
    parts = re.split(r"(`[^`]*`)", text)
    out = []
    for part in parts:
        if part.startswith("`") and part.endswith("`") and len(part) >= 2:
            out.append("<code>" + html.escape(part[1:-1]) + "</code>")
            continue
        part = html.escape(part, quote=False)
        part = re.sub(r"\*\*(.+?)\*\*", r"<b>\1</b>", part)
        part = re.sub(r"\[([^\]]+)\]\(([^)\s]+)\)", r'<a href="\2">\1</a>', part)
        out.append(part)
    return "".join(out)


def table_cells(line):
    return [cell.strip() for cell in line.strip().strip("|").split("|")]


def convert(lines):
    out = []
    paragraph = []
    lists = []  # indents of the open lists

    def close_paragraph():
        if paragraph:
            out.append("<p>" + inline(" ".join(paragraph)) + "</p>")
            paragraph.clear()

    def close_lists(indent=-1):
        while lists and lists[-1] > indent:
            lists.pop()
            out.append("</li></ul>")

    i = 0
    while i < len(lines):
        line = lines[i]
        if line.startswith("```"):
            close_paragraph()
            close_lists()
            block = []
            i += 1
            while i < len(lines) and not lines[i].startswith("```"):
                block.append(lines[i])
                i += 1
            out.append("<pre>" + html.escape("\n".join(block), quote=False) + "</pre>")
            i += 1
            continue
        heading = re.match(r"^(#{1,6})\s+(.*)$", line)
        if heading:
            close_paragraph()
            close_lists()
            level = len(heading.group(1))
            out.append(f"<h{level}>{inline(heading.group(2))}</h{level}>")
            i += 1
            continue
        if line.lstrip().startswith("|") and i + 1 < len(lines) and \
                re.match(r"^\s*\|?[\s:|-]+\|[\s:|-]*$", lines[i + 1]):
            close_paragraph()
            close_lists()
            out.append("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">")
            out.append("<tr>" + "".join(f"<th>{inline(c)}</th>" for c in table_cells(line)) +
                       "</tr>")
            i += 2
            while i < len(lines) and lines[i].lstrip().startswith("|"):
                out.append("<tr>" +
                           "".join(f"<td>{inline(c)}</td>" for c in table_cells(lines[i])) +
                           "</tr>")
                i += 1
            out.append("</table>")
            continue
        item = re.match(r"^(\s*)[-*]\s+(.*)$", line)
        if item:
            close_paragraph()
            indent = len(item.group(1))
            close_lists(indent)
            if lists and lists[-1] == indent:
                out.append("</li><li>")
            else:
                lists.append(indent)
                out.append("<ul><li>")
            out.append(inline(item.group(2)))
            i += 1
            continue
        if not line.strip():
            close_paragraph()
            i += 1
            continue
        if lists and line.startswith(" "):
            out.append(inline(line.strip()))
        else:
            close_lists()
            paragraph.append(line.strip())
        i += 1
    close_paragraph()
    close_lists()
    return out


def user_sections(lines, skipped):
    kept = []
    skipping = False
    in_code = False
    for line in lines:
        if line.startswith("```"):
            in_code = not in_code
        if not in_code and line.startswith("## "):
            skipping = line[3:].strip() in skipped
        if not skipping:
            kept.append(line)
    return kept


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("readme")
    parser.add_argument("output")
    parser.add_argument("--skip", action="append", default=[], help="a ## section to leave out")
    parser.add_argument("--title", default="User Guide")
    args = parser.parse_args()
    try:
        with open(args.readme, encoding="utf-8") as f:
            lines = f.read().splitlines()
    except OSError as error:
        print(f"{args.readme}: {error.strerror}", file=sys.stderr)
        return 1
    body = convert(user_sections(lines, set(args.skip)))
    page = ("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" +
            html.escape(args.title) + "</title></head><body>\n" + "\n".join(body) +
            "\n</body></html>\n")
    temporary = args.output + ".tmp"
    with open(temporary, "w", encoding="utf-8") as f:
        f.write(page)
    os.replace(temporary, args.output)
    return 0


if __name__ == "__main__":
    sys.exit(main())
