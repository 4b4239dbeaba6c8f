#!/usr/bin/python3
"""Reads exports of a report with outside readers and checks that they agree.

Usage: stock_check.py WORKDIR SOFFICE CSVFILE XLSFILE...

For every workbook: xlrd reads each sheet's cells and merged areas, LibreOffice converts
each sheet to CSV, and both must hold the same non-blank cells. For the delimited text:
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


def csv_cells(path, encoding, delimiter):
    with open(path, encoding=encoding, newline="") as f:
        rows = list(csv.reader(f, delimiter=delimiter))
    return rows, {(r, c): v for r, row in enumerate(rows) for c, v in enumerate(row) if v.strip()}


def check_workbook(exe, work, path):
    sheets = xlrd_sheets(path)
    base = os.path.splitext(os.path.basename(path))[0]
    for old in glob.glob(os.path.join(work, base + "-*.csv")):
        os.remove(old)
    soffice(exe, work, ["--convert-to",
                        "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,"
                        "false,-1", path])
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
    out = {"csv": check_csv(exe, work, csv_path),
           "workbooks": [check_workbook(exe, work, p) for p in sys.argv[4:]]}
    json.dump(out, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
