# Reads a workbook back with xlrd and prints it as JSON: for every sheet its
# name, size and cells (["n", float.hex] numbers, ["t", text] texts, ["e", ""]
# empty), plus everything xlrd logged while reading (warnings about the file).
#
# Cells come as an object keyed by the row index. An optional second argument
# ("0-2,65535") names the rows to print; the others are left out, so a sheet
# that reaches its last row and column does not print millions of empty cells.
import io
import json
import sys

import xlrd


def wanted_rows(spec, nrows):
    if spec is None:
        return range(nrows)
    rows = set()
    for part in spec.split(","):
        if "-" in part:
            a, b = part.split("-")
            rows.update(range(int(a), int(b) + 1))
        elif part:
            rows.add(int(part))
    return sorted(r for r in rows if r < nrows)


log = io.StringIO()
book = xlrd.open_workbook(sys.argv[1], logfile=log, verbosity=0, formatting_info=True)
spec = sys.argv[2] if len(sys.argv) > 2 else None
out = {"sheets": [], "nfonts": len(book.font_list), "nxf": len(book.xf_list)}
for sheet in book.sheets():
    rows = {}
    for r in wanted_rows(spec, sheet.nrows):
        row = []
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            if cell.ctype == xlrd.XL_CELL_NUMBER:
                row.append(["n", float(cell.value).hex()])
            elif cell.ctype == xlrd.XL_CELL_TEXT:
                row.append(["t", cell.value])
            elif cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                row.append(["e", ""])
            else:
                row.append(["?", repr(cell.value)])
        while row and row[-1][0] == "e":
            row.pop()
        rows[str(r)] = row
    out["sheets"].append({"name": sheet.name, "nrows": sheet.nrows, "ncols": sheet.ncols,
                          "dimnrows": sheet._dimnrows, "dimncols": sheet._dimncols,
                          "cells": rows})
out["log"] = log.getvalue()
json.dump(out, sys.stdout)
