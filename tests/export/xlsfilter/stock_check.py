#!/usr/bin/python3
"""Reads exports of a report with outside readers and checks that they agree.

Usage: stock_check.py WORKDIR SOFFICE CSVFILE [TXTFILE] XLSFILE|XLSXFILE...

For every workbook: xlrd (.xls) or openpyxl (.xlsx, after zipfile found every XML part
well-formed) reads each sheet's cells and merged areas, LibreOffice converts each sheet to
CSV, and both must hold the same non-blank cells. The plain text must hold every text of the
delimited text, as often as it has it. For the delimited text:
Python's csv module reads it (GBK, ";"), LibreOffice imports it and converts it back, and
both must give the same rows; every line must end with CR LF. Numbers compare as numbers
(LibreOffice reads "12.50" as 12.5). Prints what was read as JSON; exits 1 with the first
difference on standard error.
"""
import csv
import glob
import json
import os
import subprocess
import sys

import xlrd
import xml.dom.minidom
import zipfile


def norm(value):
    if isinstance(value, float):
        return ("n", round(value, 6))
    try:
        return ("n", round(float(value), 6))
    except ValueError:
        return ("s", value)


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(1)


def soffice(exe, work, args):
    env = dict(os.environ, HOME=work)
    done = subprocess.run([exe, "--headless", "--norestore"] + args + ["--outdir", work],
                          env=env, capture_output=True, timeout=800)
    if done.returncode != 0:
        fail("LibreOffice failed: " + done.stderr.decode(errors="replace"))


def xlrd_sheets(path):
    book = xlrd.open_workbook(path, formatting_info=True)
    sheets = []
    for sh in book.sheets():
        cells = {}
        for r in range(sh.nrows):
            for c in range(sh.row_len(r)):
                cell = sh.cell(r, c)
                if cell.ctype == xlrd.XL_CELL_NUMBER:
                    cells[(r, c)] = cell.value
                elif cell.ctype == xlrd.XL_CELL_TEXT and cell.value.strip():
                    cells[(r, c)] = cell.value
        sheets.append({"name": sh.name, "cells": cells, "merged": len(sh.merged_cells),
                       "nrows": sh.nrows})
    return sheets


def openpyxl_sheets(path):
    import openpyxl
    with zipfile.ZipFile(path) as z:
        if z.testzip():
            fail(path + ": a damaged part")
        for name in z.namelist():
            if name.endswith(".xml") or name.endswith(".rels"):
                xml.dom.minidom.parseString(z.read(name))
    book = openpyxl.load_workbook(path)
    sheets = []
    for ws in book.worksheets:
        cells = {}
        for row in ws.iter_rows():
            for c in row:
                if isinstance(c.value, (int, float)):
                    cells[(c.row - 1, c.column - 1)] = float(c.value)
                elif isinstance(c.value, str) and c.value.strip():
                    cells[(c.row - 1, c.column - 1)] = c.value
        sheets.append({"name": ws.title, "cells": cells, "merged": len(ws.merged_cells.ranges),
                       "nrows": ws.max_row})
    return sheets


def check_text(txt_path, csv_path):
    raw = open(txt_path, "rb").read()
    if raw.startswith(b"\xef\xbb\xbf"):
        fail(txt_path + ": a byte-order mark")
    if raw.count(b"\n") != raw.count(b"\r\n"):
        fail(txt_path + ": a line does not end with CR LF")
    text = raw.decode("utf-8")
    rows, _ = csv_cells(csv_path, "gbk", ";")
    # Two texts the delimited text writes without a delimiter between them read as one field
    # with a quote inside; a quote inside a text splits it the same way.
    wanted = {}
    for row in rows:
        for field in row:
            for part in field.split('"'):
                if part.strip():
                    wanted[part] = wanted.get(part, 0) + 1
    for field, count in wanted.items():
        if text.count(field) < count:
            fail("%s holds %r %d times, the delimited text %d times"
                 % (txt_path, field, text.count(field), count))
    return {"pages": text.count("\f") + 1, "texts": len(wanted)}


def csv_cells(path, encoding, delimiter):
    with open(path, encoding=encoding, newline="") as f:
        rows = list(csv.reader(f, delimiter=delimiter))
    return rows, {(r, c): v for r, row in enumerate(rows) for c, v in enumerate(row) if v.strip()}


def convert_workbooks(exe, work, paths):
    """One LibreOffice run converts every sheet of every workbook to CSV (a start of the
    office is the slow part); the workbooks' base names must differ."""
    for path in paths:
        base = os.path.splitext(os.path.basename(path))[0]
        for old in glob.glob(os.path.join(work, base + "-*.csv")):
            os.remove(old)
    soffice(exe, work, ["--convert-to",
                        "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,"
                        "false,-1"] + paths)


def check_workbook(exe, work, path):
    sheets = openpyxl_sheets(path) if path.endswith(".xlsx") else xlrd_sheets(path)
    base = os.path.splitext(os.path.basename(path))[0]
    for sheet in sheets:
        converted = os.path.join(work, "%s-%s.csv" % (base, sheet["name"]))
        if not os.path.exists(converted):
            fail("LibreOffice wrote no sheet " + converted)
        _, office = csv_cells(converted, "utf-8", ",")
        ours = {k: norm(v) for k, v in sheet["cells"].items()}
        theirs = {k: norm(v) for k, v in office.items()}
        if ours != theirs:
            diff = sorted(set(ours.items()) ^ set(theirs.items()))[:6]
            fail("%s, sheet %s: xlrd and LibreOffice differ: %s" % (path, sheet["name"], diff))
    return [{"name": s["name"], "cells": len(s["cells"]), "merged": s["merged"],
             "nrows": s["nrows"],
             "texts": sorted({v for v in s["cells"].values() if isinstance(v, str)})}
            for s in sheets]


def check_csv(exe, work, path):
    raw = open(path, "rb").read()
    if raw and (not raw.endswith(b"\r\n") or raw.count(b"\n") != raw.count(b"\r\n")):
        fail(path + ": a line does not end with CR LF")
    rows, ours = csv_cells(path, "gbk", ";")
    soffice(exe, work, ["--infilter=CSV:59,34,67,1", "--convert-to",
                        "csv:Text - txt - csv (StarCalc):44,34,76", path])
    converted = os.path.join(work, os.path.splitext(os.path.basename(path))[0] + ".csv")
    if os.path.abspath(converted) == os.path.abspath(path):
        fail("the CSV file must not lie in the work folder")
    _, theirs = csv_cells(converted, "utf-8", ",")
    if {k: norm(v) for k, v in ours.items()} != {k: norm(v) for k, v in theirs.items()}:
        diff = sorted(set(ours.items()) ^ set(theirs.items()))[:6]
        fail("%s: csv module and LibreOffice differ: %s" % (path, diff))
    return {"rows": len(rows), "texts": sorted(set(ours.values()))}


def main():
    work, exe, csv_path = sys.argv[1:4]
    rest = sys.argv[4:]
    out = {"csv": check_csv(exe, work, csv_path)}
    if rest and rest[0].endswith(".txt"):
        out["text"] = check_text(rest.pop(0), csv_path)
    if rest:
        convert_workbooks(exe, work, rest)
    out["workbooks"] = [check_workbook(exe, work, p) for p in rest]
    json.dump(out, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
