#!/usr/bin/env python3
"""Writes the seed corpus of the data packet reader into fuzz/corpus/packet/, following the
layout documented in src/data/DataPacket.h (format version 2):

alltypes.kdpk     one field of every type over two rows, nulls among them, a multi-line memo,
                  an empty text, a hidden field with a negative Tag, a calculated field
empty.kdpk        one text field and no rows
sysparams.kdpk    the shape of GetSysParams' answer: two text fields, a null parameter value
widecodes.kdpk    300 distinct texts, so the codes are two bytes wide
"""
import pathlib
import struct

OUT = pathlib.Path(__file__).resolve().parent.parent / "corpus" / "packet"

STRING, INTEGER, FLOAT, BOOLEAN, DATE, DATETIME, MEMO = range(1, 8)


def text(s: str) -> bytes:
    units = s.encode("utf-16-le")
    return struct.pack("<I", len(units) // 2) + units


def field(name, type_, label="", size=0, visible=True, tag=0, fmt="", calculated=False):
    flags = (1 if visible else 0) | (2 if calculated else 0)
    return (text(name) + text(label) + struct.pack("<BBii", type_, flags, size, tag) +
            text(fmt))


def null_bitmap(values) -> bytes:
    bits = bytearray((len(values) + 7) // 8)
    for r, v in enumerate(values):
        if v is None:
            bits[r >> 3] |= 1 << (r & 7)
    return bytes(bits)


def texts_column(values) -> bytes:
    """A string or memo column: the distinct texts in order of first use, then the codes."""
    distinct = []
    for v in values:
        if v is not None and v not in distinct:
            distinct.append(v)
    units = [s.encode("utf-16-le") for s in distinct]
    ends, end = [], 0
    for u in units:
        end += len(u) // 2
        ends.append(end)
    width = 1 if len(distinct) <= 0x100 else 2 if len(distinct) <= 0x10000 else 4
    code = {1: "B", 2: "H", 4: "I"}[width]
    codes = [0 if v is None else distinct.index(v) for v in values]
    return (null_bitmap(values) + struct.pack("<II", len(distinct), end) +
            struct.pack("<%dI" % len(ends), *ends) + b"".join(units) + bytes([width]) +
            struct.pack("<%d%s" % (len(codes), code), *codes))


def fixed_column(values, code) -> bytes:
    return null_bitmap(values) + b"".join(struct.pack("<" + code, 0 if v is None else v)
                                          for v in values)


def column(type_, values) -> bytes:
    if type_ in (STRING, MEMO):
        return texts_column(values)
    return fixed_column(values, {INTEGER: "q", DATE: "q", DATETIME: "q", FLOAT: "d",
                                 BOOLEAN: "B"}[type_])


def packet(fields, columns, rows) -> bytes:
    """fields: encoded definitions; columns: (type, values) per field, each of `rows` values."""
    return (b"KDPK" + struct.pack("<HHII", 2, 0, len(fields), rows) + b"".join(fields) +
            b"".join(column(t, v) for t, v in columns))


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    seeds = {
        "alltypes.kdpk": packet(
            [field("f_Text", STRING, "文本", size=20),
             field("f_Int", INTEGER, visible=False, tag=-1),
             field("f_Float", FLOAT, "金额", fmt="####0.00"),
             field("f_Bool", BOOLEAN),
             field("f_Date", DATE),
             field("f_Time", DATETIME),
             field("f_Memo", MEMO, calculated=True)],
            [(STRING, ["总店一部", None]),
             (INTEGER, [-5, 1 << 62]),
             (FLOAT, [None, 1234.5]),
             (BOOLEAN, [1, 0]),
             (DATE, [2453402, 2440588]),          # Julian days of 2005-01-31 and 1970-01-01
             (DATETIME, [1104537600000, None]),   # 2005-01-01 00:00:00
             (MEMO, ["第一行\r\n第二行", ""])],
            2),
        "empty.kdpk": packet([field("f_zymc", STRING)], [(STRING, [])], 0),
        "sysparams.kdpk": packet(
            [field("f_Csmc", STRING, size=30), field("f_Csz", STRING, size=100)],
            [(STRING, ["qyny", "ypthphkz", "qynyx"]), (STRING, ["200401", "1", None])],
            3),
        "widecodes.kdpk": packet(
            [field("f_Djh", STRING)], [(STRING, ["PO%05d" % i for i in range(300)])], 300),
    }
    for name, data in seeds.items():
        (OUT / name).write_bytes(data)


if __name__ == "__main__":
    main()
