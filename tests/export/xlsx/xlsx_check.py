#!/usr/bin/python3
"""Reads an .xlsx workbook with openpyxl and Python's zipfile, and optionally an .xls workbook
with xlrd, and prints both in one shape as JSON, so that the C++ tests compare the two exports
of the same pages cell by cell.

Usage: xlsx_check.py XLSX [XLS]

For each sheet: its name, its non-blank cells ("row,column" -> value, numbers as numbers),
merged areas [first row, first column, last row, last column] (0-based, inclusive), page
breaks (rows before which a page starts), row heights in points and column widths in pixels
(xlsx only), the looks of the cells (font, borders, fill, alignment, wrap) and the pictures'
anchors [from column, from row, to column, to row] with their offsets, read from the drawing
XML itself. The zip must hold well-formed XML in every part.
"""
import json
import re
import sys
import zipfile
import xml.dom.minidom

import openpyxl

NS = "{http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing}"


def value_of(v):
    if isinstance(v, (int, float)):
        return float(v)
    return v


def colour(c):
    if c is None or c.rgb is None or not isinstance(c.rgb, str):
        return None
    return c.rgb[-6:].upper()


def look(cell):
    f, b, a = cell.font, cell.border, cell.alignment
    return {
        "font": [f.name, float(f.sz or 0), bool(f.b), bool(f.i), f.u or "", bool(f.strike),
                 colour(f.color)],
        "borders": [b.left.style, b.top.style, b.right.style, b.bottom.style],
        "fill": colour(cell.fill.fgColor) if cell.fill.fill_type == "solid" else None,
        # A cell without a vertical alignment sits at the bottom, the format's default.
        "align": [a.horizontal, a.vertical or "bottom", bool(a.wrap_text)],
    }


def drawing_anchors(path):
    """Pictures per drawing part, in the order of the parts' names (one part per sheet)."""
    out = {}
    with zipfile.ZipFile(path) as z:
        bad = z.testzip()
        if bad:
            raise SystemExit("damaged zip member " + bad)
        for name in z.namelist():
            if name.endswith(".xml") or name.endswith(".rels"):
                xml.dom.minidom.parseString(z.read(name))  # well-formed, or it raises
        for name in sorted(n for n in z.namelist() if re.match(r"xl/drawings/drawing\d+\.xml$", n)):
            import xml.etree.ElementTree as ET
            root = ET.fromstring(z.read(name))
            pics = []
            for anchor in root.findall(NS + "twoCellAnchor"):
                f, t = anchor.find(NS + "from"), anchor.find(NS + "to")
                get = lambda e, k: int(e.find(NS + k).text)
                pics.append([get(f, "col"), get(f, "row"), get(t, "col"), get(t, "row"),
                             get(f, "colOff"), get(f, "rowOff"), get(t, "colOff"), get(t, "rowOff")])
            out[int(re.findall(r"\d+", name)[-1])] = pics
    return out


def sheet_drawing_numbers(path):
    """Which drawing part each sheet uses, from the sheets' relationships."""
    out = {}
    with zipfile.ZipFile(path) as z:
        for name in z.namelist():
            m = re.match(r"xl/worksheets/_rels/sheet(\d+)\.xml\.rels$", name)
            if m:
                d = re.findall(r"drawings/drawing(\d+)\.xml", z.read(name).decode())
                if d:
                    out[int(m.group(1))] = int(d[0])
    return out


def xlsx_sheets(path):
    book = openpyxl.load_workbook(path)
    anchors = drawing_anchors(path)
    drawings = sheet_drawing_numbers(path)
    sheets = []
    for n, ws in enumerate(book.worksheets, start=1):
        cells, looks = {}, {}
        for row in ws.iter_rows():
            for c in row:
                key = "%d,%d" % (c.row - 1, c.column - 1)
                if c.value is not None and str(c.value).strip():
                    cells[key] = value_of(c.value)
                    looks[key] = look(c)
        merged = sorted([m.min_row - 1, m.min_col - 1, m.max_row - 1, m.max_col - 1]
                        for m in ws.merged_cells.ranges)
        breaks = sorted(b.id for b in ws.row_breaks.brk)
        heights = {str(r - 1): d.height for r, d in ws.row_dimensions.items() if d.height}
        widths = {str(openpyxl.utils.column_index_from_string(k) - 1): d.width
                  for k, d in ws.column_dimensions.items() if d.width}
        sheets.append({"name": ws.title, "cells": cells, "looks": looks, "merged": merged,
                       "pagebreaks": breaks, "heights": heights, "widths": widths,
                       "pictures": anchors.get(drawings.get(n), []),
                       "paper": ws.page_setup.paperSize,
                       "fit": bool(ws.sheet_properties.pageSetUpPr
                                   and ws.sheet_properties.pageSetUpPr.fitToPage),
                       "landscape": ws.page_setup.orientation == "landscape"})
    return sheets


def xls_sheets(path):
    import xlrd
    book = xlrd.open_workbook(path, formatting_info=True)
    sheets = []
    for sh in book.sheets():
        cells = {}
        for r in range(sh.nrows):
            for c in range(sh.row_len(r)):
                cell = sh.cell(r, c)
                if cell.ctype == xlrd.XL_CELL_NUMBER:
                    cells["%d,%d" % (r, c)] = float(cell.value)
                elif cell.ctype == xlrd.XL_CELL_TEXT and cell.value.strip():
                    cells["%d,%d" % (r, c)] = cell.value
        merged = sorted([m[0], m[2], m[1] - 1, m[3] - 1] for m in sh.merged_cells)
        sheets.append({"name": sh.name, "cells": cells, "merged": merged,
                       "pagebreaks": sorted(b[0] for b in sh.horizontal_page_breaks)})
    return sheets


def main():
    out = {"xlsx": xlsx_sheets(sys.argv[1])}
    if len(sys.argv) > 2:
        out["xls"] = xls_sheets(sys.argv[2])
    json.dump(out, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
