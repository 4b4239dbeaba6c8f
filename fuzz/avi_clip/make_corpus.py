#!/usr/bin/env python3
"""Writes the seed corpus of the AVI clip reader into fuzz/corpus/avi_clip/:

valid.avi         a 4 x 2 clip of two RLE8 frames, the second drawing over the first
nested.avi        lists nested 40 deep, past the reader's limit (a few hundred bytes
                  standing for the megabytes of nesting that overflowed a recursive walker)
huge_frame.avi    a 4096 x 4096 frame declared, then 20 empty frames: a file of a few
                  hundred bytes that a reader copying every frame would turn into gigabytes
"""
import pathlib
import struct

OUT = pathlib.Path(__file__).resolve().parent.parent / "corpus" / "avi_clip"


def chunk(fourcc: bytes, body: bytes) -> bytes:
    pad = b"\0" if len(body) % 2 else b""
    return fourcc + struct.pack("<I", len(body)) + body + pad


def lst(kind: bytes, body: bytes) -> bytes:
    return chunk(b"LIST", kind + body)


def rle8_format(width: int, height: int, palette: bytes = b"") -> bytes:
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 1, 0, 0, 0,
                       len(palette) // 4, 0) + palette


def avi(strf: bytes, frames: bytes) -> bytes:
    avih = struct.pack("<I", 200000) + bytes(52)  # 200 ms per frame
    strl = lst(b"strl", chunk(b"strh", bytes(56)) + chunk(b"strf", strf))
    return chunk(b"RIFF", b"AVI " + lst(b"hdrl", chunk(b"avih", avih) + strl) +
                 lst(b"movi", frames))


def valid() -> bytes:
    palette = struct.pack("<II", 0x000000FF, 0x00FF0000)  # blue, red (BGRA)
    frames = chunk(b"00dc", bytes([4, 0, 0, 0, 4, 1, 0, 1]))
    frames += chunk(b"00dc", bytes([2, 1, 0, 1]))
    return avi(rle8_format(4, 2, palette), frames)


def nested(depth: int = 40) -> bytes:
    out = b"RIFF" + struct.pack("<I", 4 + 12 * depth) + b"AVI "
    for level in range(depth):
        out += b"LIST" + struct.pack("<I", 4 + 12 * (depth - 1 - level)) + b"movi"
    return out


def huge_frame() -> bytes:
    return avi(rle8_format(4096, 4096), chunk(b"00dc", b"") * 20)


def main() -> None:
    OUT.mkdir(parents=True, exist_ok=True)
    for name, data in (("valid.avi", valid()), ("nested.avi", nested()),
                       ("huge_frame.avi", huge_frame())):
        (OUT / name).write_bytes(data)


if __name__ == "__main__":
    main()
