#!/usr/bin/env python3
"""Writes the bundle's picture resources (PICT/<id>.png): small button faces of our own design.

Run from this folder; the PNGs are committed, so the build does not need Python."""

import struct
import zlib

SIZE = 24

# id: (face colour, border colour, what the face shows)
PICTURES = {
    1000: ((52, 112, 196), (20, 48, 96), "globe"),      # normal
    1001: ((168, 168, 168), (110, 110, 110), "globe"),  # disabled
    1002: ((30, 70, 140), (10, 24, 60), "globe"),       # pressed
    1003: ((96, 156, 236), (20, 48, 96), "globe"),      # mouse over
    1010: ((60, 150, 90), (20, 70, 40), "pin"),
    1011: ((168, 168, 168), (110, 110, 110), "pin"),
}


def pixel(x, y, face, border, shape):
    if x in (0, SIZE - 1) or y in (0, SIZE - 1):
        return border
    cx = cy = (SIZE - 1) / 2
    dx, dy = x - cx, y - cy
    if shape == "globe":
        r = (dx * dx + dy * dy) ** 0.5
        if 7.5 <= r <= 8.5 or (r < 8 and (abs(dx) < 0.6 or abs(dy) < 0.6)):
            return (255, 255, 255)
    else:
        if (dx * dx + (dy + 3) ** 2) ** 0.5 < 4 or (abs(dx) < 0.8 and -1 < dy < 8):
            return (255, 255, 255)
    return face


def png(face, border, shape):
    rows = b""
    for y in range(SIZE):
        rows += b"\0" + b"".join(bytes(pixel(x, y, face, border, shape)) for x in range(SIZE))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


for picture_id, (face, border, shape) in PICTURES.items():
    with open(f"PICT/{picture_id}.png", "wb") as out:
        out.write(png(face, border, shape))
