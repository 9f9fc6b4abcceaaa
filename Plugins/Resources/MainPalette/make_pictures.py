#!/usr/bin/env python3
"""Writes the main palette's picture resources (PICT/<id>.png) and the About picture (about.png):
our own plain designs.

Run from this folder; the PNGs are committed, so the build does not need Python."""

import struct
import zlib

BUTTON = 24

# Each button's faces from its first ID n: normal n, roll-over n + 1, disabled n + 2, selected n + 3.
FACES = (
    ((52, 112, 196), (20, 48, 96)),     # normal
    ((96, 156, 236), (20, 48, 96)),     # roll-over
    ((168, 168, 168), (110, 110, 110)), # disabled
    ((30, 70, 140), (10, 24, 60)),      # selected
)

# first ID: what the button shows
BUTTONS = {
    17020: "pin",       # GCP
    17030: "arrows",    # Transform
    17040: "tiles",     # Mosaic
    17050: "info",      # coordinate-system details
    17060: "grid",      # Tile
    17080: "crop",      # GeoCrop
}


def button_pixel(x, y, face, border, shape):
    if x in (0, BUTTON - 1) or y in (0, BUTTON - 1):
        return border
    white = (255, 255, 255)
    c = (BUTTON - 1) / 2
    dx, dy = x - c, y - c
    if shape == "pin" and ((dx * dx + (dy + 3) ** 2) ** 0.5 < 4 or (abs(dx) < 0.8 and -1 < dy < 8)):
        return white
    if shape == "arrows" and (abs(dy) < 1 and abs(dx) < 8 or abs(abs(dx) - 6) + abs(dy) < 3 and abs(dx) > 4):
        return white
    if shape == "tiles" and 4 <= x <= 19 and 4 <= y <= 19 and (x in (4, 11, 12, 19) or y in (4, 11, 12, 19)):
        return white
    if shape == "info" and (abs(dx) < 1.2 and -2 < dy < 7 or (dx * dx + (dy + 5) ** 2) < 2.5):
        return white
    if shape == "grid" and 3 <= x <= 20 and 3 <= y <= 20 and (x % 6 == 3 or y % 6 == 3):
        return white
    if shape == "crop" and ((x in (6, 7) and 3 <= y <= 17) or (y in (16, 17) and 6 <= x <= 20) or
                            (y in (6, 7) and 3 <= x <= 17) or (x in (16, 17) and 6 <= y <= 20)):
        return white
    return face


def header_pixel(x, y, width, height):
    # A band from deep to light blue with a thin line at the bottom.
    if y == height - 1:
        return (20, 48, 96)
    t = x / (width - 1)
    return (int(30 + 60 * t), int(70 + 90 * t), int(140 + 90 * t))


def about_pixel(x, y, width, height):
    # A globe of meridians and parallels on a blue field.
    cx, cy, r = width / 2, height / 2, min(width, height) * 0.36
    dx, dy = x - cx, y - cy
    d = (dx * dx + dy * dy) ** 0.5
    if d <= r:
        if abs(d - r) < 1.5 or abs(dy) % 24 < 1.2 or (r * r - dy * dy > 0 and abs(abs(dx) - (r * r - dy * dy) ** 0.5 * 0.5) < 1.2) or abs(dx) < 1.2:
            return (255, 255, 255)
        return (60, 130, 200)
    return (int(20 + 30 * y / height), int(48 + 40 * y / height), int(96 + 60 * y / height))


def png(width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows += b"\0"
        for x in range(width):
            rows += bytes(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")


def write(path, data):
    with open(path, "wb") as out:
        out.write(data)


write("PICT/17000.png", png(220, 40, lambda x, y: header_pixel(x, y, 220, 40)))
for first, shape in BUTTONS.items():
    for offset, (face, border) in enumerate(FACES):
        write(f"PICT/{first + offset}.png", png(BUTTON, BUTTON, lambda x, y: button_pixel(x, y, face, border, shape)))
write("about.png", png(400, 264, lambda x, y: about_pixel(x, y, 400, 264)))
