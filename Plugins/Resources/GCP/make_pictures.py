#!/usr/bin/env python3
"""Writes the georeference dialog's canvas pictures: the four point markers and the four tool
cursors (our own plain designs). A cursor's hot spot is where the pointer acts:
curDrawPoint.png (1, 15), curPan.png (7, 7), curMagnifyIn.png and curMagnifyOut.png (6, 6).

Run from this folder; the PNGs are committed, so the build does not need Python."""

import struct
import zlib

CLEAR = (0, 0, 0, 0)
BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)


def write_png(path, width, height, pixel):
    rows = b""
    for y in range(height):
        rows += b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(rows, 9)))
        out.write(chunk(b"IEND", b""))


# Markers: 11 x 11, a ring around the point's pixel with a cross through it; the centre pixel (5, 5)
# stays clear so that the pixel under the point shows.
MARKER = 11
MARKERS = {
    "pointUsed.png": (255, 214, 0),
    "pointUnused.png": (150, 150, 150),
    "pointUsedSelected.png": (230, 30, 30),
    "pointUnusedSelected.png": (120, 60, 200),
}


def marker_pixel(colour):
    def pixel(x, y):
        c = MARKER // 2
        dx, dy = x - c, y - c
        d = (dx * dx + dy * dy) ** 0.5
        if dx == 0 and dy == 0:
            return CLEAR
        if 3.6 <= d <= 4.6:
            return colour + (255,)
        if 4.6 < d <= 5.5:
            return BLACK
        if (dx == 0 or dy == 0) and d <= 3.6 and d >= 2:
            return colour + (255,)
        return CLEAR
    return pixel


CURSOR = 16


def draw_point(x, y):
    # A pen whose tip is at (1, 15).
    if x + (15 - y) <= 1 and x >= 0 and y <= 15:
        return BLACK
    on_line = abs((x - 1) - (15 - y)) <= 1 and 2 <= x <= 13
    edge = abs((x - 1) - (15 - y)) == 2 and 2 <= x <= 13
    if on_line:
        return WHITE if abs((x - 1) - (15 - y)) == 0 and x > 3 else BLACK
    if edge:
        return BLACK
    return CLEAR


def pan(x, y):
    # Four arrows from (7, 7).
    dx, dy = x - 7, y - 7
    if (dx == 0 and abs(dy) <= 6) or (dy == 0 and abs(dx) <= 6):
        return BLACK
    if (abs(dy) >= 4 and abs(dx) <= 6 - abs(dy) + 0 and abs(dy) <= 6) or (abs(dx) >= 4 and abs(dy) <= 6 - abs(dx) and abs(dx) <= 6):
        return BLACK
    if (abs(dx) == 1 and abs(dy) <= 3) or (abs(dy) == 1 and abs(dx) <= 3):
        return WHITE
    return CLEAR


def magnify(sign):
    def pixel(x, y):
        # A lens around (6, 6) with its handle to the lower right.
        dx, dy = x - 6, y - 6
        d = (dx * dx + dy * dy) ** 0.5
        if 4.5 <= d <= 5.8:
            return BLACK
        if x >= 10 and y >= 10 and abs(x - y) <= 1 and x <= 15:
            return BLACK
        if d < 4.5:
            if dy == 0 and abs(dx) <= 2:
                return BLACK
            if sign == "+" and dx == 0 and abs(dy) <= 2:
                return BLACK
            return WHITE
        return CLEAR
    return pixel


def main():
    for name, colour in MARKERS.items():
        write_png(name, MARKER, MARKER, marker_pixel(colour))
    write_png("curDrawPoint.png", CURSOR, CURSOR, draw_point)
    write_png("curPan.png", CURSOR, CURSOR, pan)
    write_png("curMagnifyIn.png", CURSOR, CURSOR, magnify("+"))
    write_png("curMagnifyOut.png", CURSOR, CURSOR, magnify("-"))


if __name__ == "__main__":
    main()
