# Converts workbooks with LibreOffice (headless, a profile of its own, one run
# for all of them) into flat OpenDocument spreadsheets and prints them as JSON,
# each in the form of read_xls.py under its path in "books": for every sheet its
# name, size and cells keyed by row index (["n", float.hex] numbers, ["t", text]
# texts, ["e", ""] empty). Arguments: the rows to print ("0-2,65535", or "all"),
# then the workbooks.
import json
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

NS = {
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
}


def q(prefix, name):
    return "{%s}%s" % (NS[prefix], name)


def wanted(spec):
    if spec is None:
        return None
    rows = set()
    for part in spec.split(","):
        if "-" in part:
            a, b = part.split("-")
            rows.update(range(int(a), int(b) + 1))
        elif part:
            rows.add(int(part))
    return rows


def cell_value(cell):
    kind = cell.get(q("office", "value-type"))
    if kind == "float":
        return ["n", float(cell.get(q("office", "value"))).hex()]
    if kind == "string":
        return ["t", "\n".join("".join(p.itertext()) for p in cell.findall("text:p", NS))]
    if kind is None:
        return ["e", ""]
    return ["?", kind]


def rows_of(table):
    # Rows may sit directly in the table or in row groups.
    for child in table:
        if child.tag == q("table", "table-row"):
            yield child
        elif child.tag in (q("table", "table-header-rows"), q("table", "table-rows"),
                           q("table", "table-row-group")):
            yield from rows_of(child)


def read_sheets(path, keep):
    root = ET.parse(path).getroot()
    sheets = []
    for table in root.iter(q("table", "table")):
        cells = {}
        nrows = ncols = 0
        r = 0
        for row in rows_of(table):
            repeat = int(row.get(q("table", "number-rows-repeated"), "1"))
            values = []
            for cell in row:
                if cell.tag not in (q("table", "table-cell"), q("table", "covered-table-cell")):
                    continue
                n = int(cell.get(q("table", "number-columns-repeated"), "1"))
                v = cell_value(cell)
                values.extend([v] * min(n, 1024))  # a trailing run of empty cells can be huge
            while values and values[-1][0] == "e":
                values.pop()
            if values:
                nrows = r + repeat
                ncols = max(ncols, len(values))
            # A sheet of the workbook has at most 65,536 rows; the run of empty
            # rows after the last one can be a million long.
            for k in range(min(repeat, 65536)):
                if keep is None or r + k in keep:
                    cells[str(r + k)] = values
            r += repeat
        # Rows past the last one that holds a cell are no part of the sheet.
        cells = {k: v for k, v in cells.items() if int(k) < nrows}
        sheets.append({"name": table.get(q("table", "name")), "nrows": nrows, "ncols": ncols,
                       "cells": cells})
    return sheets


def main():
    keep = None if sys.argv[1] == "all" else wanted(sys.argv[1])
    sources = [os.path.abspath(p) for p in sys.argv[2:]]
    work = tempfile.mkdtemp(prefix="vqlo.")
    out = {"books": {}}
    try:
        subprocess.run(["soffice", "-env:UserInstallation=file://" + work + "/profile", "--headless",
                        "--norestore", "--convert-to", "fods", "--outdir", work + "/out"] + sources,
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=300)
        for src, arg in zip(sources, sys.argv[2:]):
            fods = os.path.join(work, "out", os.path.splitext(os.path.basename(src))[0] + ".fods")
            out["books"][arg] = {"sheets": read_sheets(fods, keep)}
    finally:
        shutil.rmtree(work, ignore_errors=True)
    json.dump(out, sys.stdout)


main()
