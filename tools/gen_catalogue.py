#!/usr/bin/env python3
"""Generates core/generated/builtin_catalogue.cpp from data/catalogue/builtin.csv.

The data file is the built-in catalogue: one line per table point (data/catalogue/README.md
describes its columns). The generator checks it and lays it out as the plain records of
core/catalogue.h, with the record sharing the data file declares in its `shares` column.

    tools/gen_catalogue.py           rewrite core/generated/builtin_catalogue.cpp
    tools/gen_catalogue.py --check   fail when the committed file differs from the data file

A fault in the data file stops the generator with FILE:LINE: reason. The output is
deterministic: the same data file always gives the same bytes.
"""

import argparse
import os
import struct
import sys
from decimal import Decimal, InvalidOperation

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
DEFAULT_DATA = os.path.join(ROOT, "data", "catalogue", "builtin.csv")
DEFAULT_OUTPUT = os.path.join(ROOT, "core", "generated", "builtin_catalogue.cpp")


REQUIRED = ["manufacturer", "type", "size", "position", "kv", "kv_format", "values"]
OPTIONAL = ["short_name", "shares", "source"]
VALUES = ("given", "illustrative")
KV_DIVISOR = [0, 1, 10, 100, 1000]


class DataError(Exception):
    def __init__(self, line, reason):
        super().__init__(reason)
        self.line = line
        self.reason = reason


# ---------------------------------------------------------------------------------------------
# Reading the CSV (RFC 4180, UTF-8, optional BOM, LF or CRLF, "#" comment lines).

def read_records(text):
    """Yields (line number, fields) for every record that is not a comment or blank."""
    if text.startswith("\ufeff"):
        text = text[1:]
    i, line, n = 0, 1, len(text)
    while i < n:
        start_line = line
        if text[i] == "#" or text[i] in "\r\n":
            end = text.find("\n", i)
            i = n if end < 0 else end + 1
            line += 1
            continue
        fields, field, quoted = [], [], False
        while True:
            c = text[i] if i < n else "\n"
            if quoted:
                if i >= n:
                    raise DataError(start_line, "quoted field not closed")
                if c == '"':
                    if i + 1 < n and text[i + 1] == '"':
                        field.append('"')
                        i += 2
                        continue
                    quoted = False
                    i += 1
                    if i < n and text[i] not in ",\r\n":
                        raise DataError(line, "text after a closing quote")
                    continue
                if c == "\n":
                    line += 1
                field.append(c)
                i += 1
                continue
            if c == '"' and not field:
                quoted = True
                i += 1
            elif c == ",":
                fields.append("".join(field))
                field = []
                i += 1
            elif c == "\r" and i + 1 < n and text[i + 1] == "\n":
                i += 1
            elif c == "\n":
                fields.append("".join(field))
                i += 1
                line += 1
                break
            elif c == '"':
                raise DataError(line, "quote inside an unquoted field")
            else:
                field.append(c)
                i += 1
        yield start_line, fields


# ---------------------------------------------------------------------------------------------
# The catalogue read from the data file.

class Size:
    def __init__(self, line, name, kv_format, values, shares):
        self.line = line
        self.name = name
        self.kv_format = kv_format
        self.values = values
        self.shares = shares
        self.positions = []  # hundredths
        self.stored = []     # ints for kvFormat 1..4, float32 values for 0
        self.owner = self    # the size whose arrays this one uses


class Type:
    def __init__(self, line, name, short_name):
        self.line = line
        self.name = name
        self.short_name = short_name
        self.sizes = []
        self.by_name = {}
        self.shares = None  # the type whose size records this one uses
        self.share_text = None


def to_bytes(line, what, text):
    """A name as the program stores it: Windows-1252, the arrow "->" as a soft hyphen."""
    if not text:
        raise DataError(line, "%s is empty" % what)
    try:
        data = text.replace("->", "\xad").encode("cp1252")
    except UnicodeEncodeError:
        raise DataError(line, "%s %r is not representable in Windows-1252" % (what, text))
    if any(b < 0x20 for b in data):
        raise DataError(line, "%s %r holds a control character" % (what, text))
    return data.decode("cp1252")


def parse_decimal(line, what, text):
    try:
        value = Decimal(text)
    except InvalidOperation:
        raise DataError(line, "%s %r is not a number" % (what, text))
    if not value.is_finite() or not all(c in "0123456789." for c in text):
        raise DataError(line, "%s %r is not a plain decimal" % (what, text))
    return value


def float32(value):
    return struct.unpack("<f", struct.pack("<f", float(value)))[0]


def parse_position(line, text):
    value = parse_decimal(line, "position", text)
    hundredths = value * 100
    if hundredths != hundredths.to_integral_value():
        raise DataError(line, "position %s has more than two decimals" % text)
    if hundredths > 65535:
        raise DataError(line, "position %s is above 655.35" % text)
    return int(hundredths)


def parse_kv(line, text, kv_format):
    value = parse_decimal(line, "kv", text)
    if kv_format == 0:
        try:
            stored = float32(value)
        except OverflowError:
            stored = float("inf")
        if stored == float("inf"):
            raise DataError(line, "kv %s does not fit a 32-bit float" % text)
        return stored
    stored = value * KV_DIVISOR[kv_format]
    if stored != stored.to_integral_value():
        raise DataError(line, "kv %s has more than %d decimals for kv_format %d"
                        % (text, kv_format - 1, kv_format))
    if stored > 65535:
        raise DataError(line, "kv %s is above %s for kv_format %d"
                        % (text, Decimal(65535) / KV_DIVISOR[kv_format], kv_format))
    return int(stored)


def read_catalogue(text):
    """The manufacturers in tree order, each (name, [Type]), checked line by line."""
    records = read_records(text)
    header = None
    for line, fields in records:
        header = fields
        header_line = line
        break
    if header is None:
        raise DataError(1, "no header line")
    columns = {}
    for name in header:
        if name not in REQUIRED + OPTIONAL:
            raise DataError(header_line, "unknown column %r" % name)
        if name in columns:
            raise DataError(header_line, "column %r twice" % name)
        columns[name] = len(columns)
    for name in REQUIRED:
        if name not in columns:
            raise DataError(header_line, "no column %r" % name)

    makers = []
    maker_types = {}
    for line, fields in records:
        if len(fields) != len(header):
            raise DataError(line, "%d fields where the header names %d" % (len(fields), len(header)))
        row = {name: fields[index] for name, index in columns.items()}
        maker = to_bytes(line, "manufacturer", row["manufacturer"])
        type_name = to_bytes(line, "type", row["type"])
        short_name = to_bytes(line, "short_name", row.get("short_name") or row["type"])
        size_name = row["size"]
        to_bytes(line, "size", size_name)
        if "\xad" in size_name or size_name.upper().startswith("DN"):
            raise DataError(line, "size %r: write it without the DN prefix and arrow" % size_name)
        if row["kv_format"] not in ("0", "1", "2", "3", "4"):
            raise DataError(line, "kv_format %r is not 0 to 4" % row["kv_format"])
        kv_format = int(row["kv_format"])
        if row["values"] not in VALUES:
            raise DataError(line, "values %r is neither given nor illustrative" % row["values"])
        shares = row.get("shares", "")

        if maker not in maker_types:
            maker_types[maker] = {}
            makers.append((maker, []))
        types = maker_types[maker]
        if type_name not in types:
            types[type_name] = Type(line, type_name, short_name)
            next(ts for m, ts in makers if m == maker).append(types[type_name])
        t = types[type_name]
        if t.short_name != short_name:
            raise DataError(line, "short_name differs from the type's first line (%d)" % t.line)
        if size_name not in t.by_name:
            s = Size(line, size_name, kv_format, row["values"], shares)
            t.by_name[size_name] = s
            t.sizes.append(s)
        s = t.by_name[size_name]
        for what, have, first in (("kv_format", kv_format, s.kv_format),
                                  ("values", row["values"], s.values), ("shares", shares, s.shares)):
            if have != first:
                raise DataError(line, "%s differs from the size's first line (%d)" % (what, s.line))
        position = parse_position(line, row["position"])
        if s.positions and position <= s.positions[-1]:
            raise DataError(line, "position %s is not above the one before" % row["position"])
        s.positions.append(position)
        s.stored.append(parse_kv(line, row["kv"], kv_format))
    if not makers:
        raise DataError(header_line, "no table points")
    resolve_shares(makers, maker_types)
    return makers


def resolve_shares(makers, maker_types):
    def split(text):
        return [to_bytes(0, "name", part) for part in text.split("|")]

    # Types first: a size may point into a type's sizes only where that type owns them.
    for _, types in makers:
        for t in types:
            texts = {s.shares for s in t.sizes if s.shares.count("|") == 1}
            if not texts:
                continue
            first = t.sizes[0]
            if len(texts) != 1 or any(s.shares != first.shares for s in t.sizes):
                raise DataError(first.line, "a type that shares another type's sizes names it "
                                            "on every line")
            parts = split(first.shares)
            target = maker_types.get(parts[0], {}).get(parts[1])
            if target is None:
                raise DataError(first.line, "shares names no type %r" % first.shares)
            if target is t or any(s.shares.count("|") == 1 for s in target.sizes):
                raise DataError(first.line, "shares %r: that type does not own its sizes"
                                % first.shares)
            t.shares = target
            t.share_text = first.shares
    for _, types in makers:
        for t in types:
            if t.shares is None:
                continue
            target = t.shares
            names = [s.name for s in t.sizes]
            if names != [s.name for s in target.sizes]:
                raise DataError(t.line, "shares %r but lists the sizes %s instead of %s"
                                % (t.share_text, " ".join(names),
                                   " ".join(s.name for s in target.sizes)))
            for s, other in zip(t.sizes, target.sizes):
                if (s.kv_format, s.values, s.positions, s.stored) != (
                        other.kv_format, other.values, other.positions, other.stored):
                    raise DataError(s.line, "shares %r but size %s differs from that type's"
                                    % (t.share_text, s.name))
    for _, types in makers:
        for t in types:
            if t.shares is not None:
                continue
            for s in t.sizes:
                if not s.shares:
                    continue
                parts = split(s.shares) if s.shares.count("|") == 2 else None
                owner_type = parts and maker_types.get(parts[0], {}).get(parts[1])
                owner = owner_type and owner_type.by_name.get(parts[2])
                if not owner:
                    raise DataError(s.line, "shares names no size %r" % s.shares)
                if owner is s or owner.shares or owner_type.shares is not None:
                    raise DataError(s.line, "shares %r: that size does not own its arrays"
                                    % s.shares)
                count = len(s.positions)
                if count > len(owner.positions):
                    raise DataError(s.line, "shares %r but has %d points, that size %d"
                                    % (s.shares, count, len(owner.positions)))
                if (s.kv_format == 0) != (owner.kv_format == 0):
                    raise DataError(s.line, "shares %r but one stores floats, the other integers"
                                    % s.shares)
                if s.positions != owner.positions[:count]:
                    raise DataError(s.line, "shares %r but its positions differ" % s.shares)
                if s.stored != owner.stored[:count]:
                    raise DataError(s.line, "shares %r but its stored Kv values differ"
                                    % s.shares)
                s.owner = owner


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
    """ASCII for a comment: the arrow as "-", accented letters without their accent."""
    return "".join("-" if c == "\xad" else c if c < "\x80" else
                   {"\xe9": "e", "\xe0": "a"}.get(c, "?") for c in text)


def float_literal(value):
    """The shortest decimal that reads back as the same 32-bit float, as a float literal."""
    for decimals in range(10):
        text = "%.*f" % (decimals, value)
        if float32(text) == value:
            return (text if "." in text else text + ".0") + "f"
    raise AssertionError(value)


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


def walk(makers):
    for maker, types in makers:
        for t in types:
            for s in t.sizes:
                yield maker, t, s


def position_runs(owners):
    """Merges the owners' position arrays into runs that each owner takes a stretch of: two
    arrays merge when they have a value in common and agree wherever their ranges overlap."""
    runs = []
    for s in owners:
        merged, first_at, rest = list(s.positions), None, []
        for index, run in enumerate(runs):
            lo, hi = max(run[0], merged[0]), min(run[-1], merged[-1])
            common = [v for v in run if lo <= v <= hi]
            if common and common == [v for v in merged if lo <= v <= hi]:
                merged = sorted(set(run) | set(merged))
                first_at = index if first_at is None else first_at
            else:
                rest.append((index, run))
        if first_at is None:
            runs.append(merged)
        else:
            # The merged run takes the place of the first run it joined, so the runs stay in the
            # order of first use.
            runs = ([run for index, run in rest if index < first_at] + [merged] +
                    [run for index, run in rest if index > first_at])
    return runs


def generate(makers):
    owners = [s for _, t, s in walk(makers) if t.shares is None and s.owner is s]
    runs = position_runs(owners)

    def positions_ref(s):
        for index, run in enumerate(runs):
            if s.positions[0] in run:
                first = run.index(s.positions[0])
                if run[first:first + len(s.positions)] == s.positions:
                    return "kPositions%d" % index + ("" if first == 0 else " + %d" % first)
        raise AssertionError(s.name)

    out = []
    emit = out.append
    emit("// Generated from data/catalogue/builtin.csv by tools/gen_catalogue.py; never edited by hand.")
    emit("// No table here is checked against a data sheet: the sizes the data file marks given are")
    emit("// given by the catalogue's definition, the others are illustrative.")
    emit("")
    emit("#include <cstddef>")
    emit("#include <cstdint>")
    emit("")
    emit('#include "core/catalogue.h"')
    emit('#include "core/provenance.h"')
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
    emit("// Setting positions in hundredths. Sizes take stretches of these runs.")
    for index, run in enumerate(runs):
        emit("const std::uint16_t kPositions%d[] = {" % index)
        emit(wrap_values([str(v) for v in run]))
        emit("};")
    emit("")
    emit("// Kv values: hundredths, tenths and so on by the size's kvFormat, or floats for kvFormat 0.")
    kv_names = {}
    for maker, t, s in walk(makers):
        if t.shares is not None or s.owner is not s:
            continue
        ident = "kKv%03d" % len(kv_names)
        kv_names[id(s)] = ident
        emit("// %s %s %s" % (maker, comment_text(t.name), s.name))
        if s.kv_format == 0:
            emit("const float %s[] = {" % ident)
            emit(wrap_values([float_literal(v) for v in s.stored]))
        else:
            emit("const std::uint16_t %s[] = {" % ident)
            emit(wrap_values([str(v) for v in s.stored]))
        emit("};")
    emit("")
    emit("// Sizes of each type; a type with the same sizes as another points to that type's array.")
    size_arrays = {}
    for maker, types in makers:
        for t in types:
            if t.shares is not None:
                continue
            ident = "kSizes%02d" % len(size_arrays)
            size_arrays[id(t)] = ident
            emit("// %s %s" % (maker, comment_text(t.name)))
            emit("const ValveSize %s[] = {" % ident)
            for s in t.sizes:
                emit("    {%s, %s, %s, %d, %d}," % (c_string(s.name), positions_ref(s.owner),
                                                   kv_names[id(s.owner)], len(s.positions),
                                                   s.kv_format))
            emit("};")
    emit("")
    block_names = []
    for index, (maker, types) in enumerate(makers):
        ident = "kTypes%02d" % index
        block_names.append(ident)
        emit("const TypeBlock<%d> %s = {" % (len(types), ident))
        emit("    {")
        for t in types:
            target = t.shares or t
            emit("        {%s, %s, %s, %d}," % (c_string(t.name), c_string(t.short_name),
                                               size_arrays[id(target)], len(t.sizes)))
        emit("    },")
        emit("    %d," % len(types))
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
    emit("")
    emit("// The sizes whose values the data file marks given, by their indices in tree order.")
    given = []
    for m, (maker, types) in enumerate(makers):
        for t, type_ in enumerate(types):
            for s, size in enumerate(type_.sizes):
                if size.values == "given":
                    given.append("    {%d, %d, %d}," % (m, t, s))
    emit("const SizeIndex BuiltInGivenSizes[] = {")
    out.extend(given)
    emit("};")
    emit("const int BuiltInGivenSizeCount = %d;" % len(given))
    emit("// clang-format on")
    emit("")
    emit("}  // namespace core")
    return "\n".join(out) + "\n"


def display_path(path):
    path = os.path.abspath(path)
    return os.path.relpath(path, ROOT) if path.startswith(ROOT + os.sep) else path


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="compare with the committed file instead of writing it")
    parser.add_argument("--data", default=DEFAULT_DATA, help="the catalogue's data file")
    parser.add_argument("-o", "--output", default=DEFAULT_OUTPUT)
    args = parser.parse_args()

    try:
        with open(args.data, encoding="utf-8", newline="") as f:
            text = f.read()
    except (OSError, UnicodeDecodeError) as e:
        print("%s: %s" % (display_path(args.data), e), file=sys.stderr)
        return 1
    try:
        makers = read_catalogue(text)
    except DataError as e:
        print("%s:%d: %s" % (display_path(args.data), e.line, e.reason), file=sys.stderr)
        return 1
    output = generate(makers)
    if args.check:
        try:
            with open(args.output, encoding="ascii") as f:
                current = f.read()
        except (OSError, UnicodeDecodeError):
            current = None
        if current != output:
            print("%s is out of date; run tools/gen_catalogue.py" % display_path(args.output),
                  file=sys.stderr)
            return 1
        return 0
    # Written beside the target and renamed over it, so a failure leaves the old file whole.
    temporary = args.output + ".tmp"
    with open(temporary, "w", encoding="ascii", newline="\n") as f:
        f.write(output)
    os.replace(temporary, args.output)
    return 0


if __name__ == "__main__":
    sys.exit(main())
